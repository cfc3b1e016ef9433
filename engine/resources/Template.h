#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// An object template ("prefab"): one object tree in the JSON form of ObjectSerializer, stored as
// "<path>.prefab". World::Instantiate makes live copies of it.
class Template {
public:
    static std::vector<std::string> Extensions() { return {".prefab"}; }
    static std::shared_ptr<Template> LoadFile(const std::filesystem::path& file, const std::string& path,
                                              std::string& error);
    // A template from an object tree in memory (content builders, tests).
    static std::shared_ptr<Template> FromJson(nlohmann::json root, std::string path);

    const nlohmann::json& root() const { return m_root; }
    const std::string& path() const { return m_path; }
    // The name of the template's root object.
    std::string name() const;

private:
    nlohmann::json m_root;
    std::string m_path;
};

// A scene file ("<path>.scene"): {"objects": [node, ...]}.
class SceneAsset {
public:
    static std::vector<std::string> Extensions() { return {".scene"}; }
    static std::shared_ptr<SceneAsset> LoadFile(const std::filesystem::path& file, const std::string& path,
                                                std::string& error);
    nlohmann::json document;
    std::string path;
};

// Reads a whole JSON file; null with the reason (including the parser's position) on failure.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::string& error);

}  // namespace engine
