#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// A set of post-processing settings by name, as the renderer reads them ("bloom.intensity": 0.8). A
// resource ("<path>.profile", JSON: {"settings": {name: number | bool | text, ...}}).
class PostProcessProfile {
public:
    static std::vector<std::string> Extensions() { return {".profile"}; }
    static std::shared_ptr<PostProcessProfile> LoadFile(const std::filesystem::path& file,
                                                        const std::string& path, std::string& error);

    const std::string& path() const { return m_path; }
    const nlohmann::json& settings() const { return m_settings; }
    void Set(std::string_view name, nlohmann::json value) {
        m_settings[std::string(name)] = std::move(value);
    }
    bool Has(std::string_view name) const { return m_settings.contains(std::string(name)); }
    // The number of that name, or `fallback` when missing or not a number.
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    bool GetBool(std::string_view name, bool fallback = false) const;

private:
    std::string m_path;
    nlohmann::json m_settings = nlohmann::json::object();
};

}  // namespace engine
