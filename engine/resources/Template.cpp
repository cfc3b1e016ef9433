/*
 * Turns JSON files into shared template and scene objects. Both loaders read through ReadJsonFile,
 * check the outer shape and move the parsed tree into the result; on failure they return null with
 * the reason in error. Objects inside the tree are not checked here.
 */
#include "engine/resources/Template.h"

#include "engine/resources/JsonDocument.h"

namespace engine {

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::string& error) {
    return JsonDocument::ReadFile(file, error);
}

std::shared_ptr<Template> Template::LoadFile(const std::filesystem::path& file, const std::string& path,
                                             std::string& error) {
    auto json = ReadJsonFile(file, error);
    if (!json) return nullptr;
    if (!json->is_object()) {
        error = "a template must hold one JSON object (the root of its tree)";
        return nullptr;
    }
    return FromJson(std::move(*json), path);
}

// Takes the tree as it is, with no check of its shape, so a caller with in-memory data may pass
// something other than an object.
std::shared_ptr<Template> Template::FromJson(nlohmann::json root, std::string path) {
    auto t = std::make_shared<Template>();
    t->m_root = std::move(root);
    t->m_path = std::move(path);
    return t;
}

// Falls back to "GameObject" when the root is not an object or its "name" is missing or not text.
std::string Template::name() const {
    if (m_root.is_object())
        if (auto it = m_root.find("name"); it != m_root.end() && it->is_string())
            return it->get<std::string>();
    return "GameObject";
}

std::shared_ptr<SceneAsset> SceneAsset::LoadFile(const std::filesystem::path& file, const std::string& path,
                                                 std::string& error) {
    auto json = ReadJsonFile(file, error);
    if (!json) return nullptr;
    // The order matters: indexing with a key throws on an array and would insert a null entry when
    // the key is missing.
    if (!json->is_object() || !json->contains("objects") || !(*json)["objects"].is_array()) {
        error = "a scene must be a JSON object with an \"objects\" array";
        return nullptr;
    }
    auto s = std::make_shared<SceneAsset>();
    s->document = std::move(*json);
    s->path = path;
    return s;
}

}  // namespace engine
