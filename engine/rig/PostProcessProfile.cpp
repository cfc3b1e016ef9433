/*
 * Loads named post-processing settings from JSON and reads them with type checks. LoadFile accepts
 * values of whatever type; a mismatch shows only when a getter returns its fallback.
 */
#include "engine/rig/PostProcessProfile.h"

#include "engine/resources/Template.h"

namespace engine {

std::shared_ptr<PostProcessProfile> PostProcessProfile::LoadFile(const std::filesystem::path& file,
                                                                 const std::string& path,
                                                                 std::string& error) {
    auto doc = ReadJsonFile(file, error);
    if (!doc) return nullptr;
    if (!doc->is_object()) {
        error = "a profile file holds one JSON object";
        return nullptr;
    }
    auto profile = std::make_shared<PostProcessProfile>();
    profile->m_path = path;
    // A file without "settings" is valid and leaves the default empty object, so lookups give
    // their fallbacks.
    if (doc->contains("settings")) {
        if (!(*doc)["settings"].is_object()) {
            error = "'settings' is not an object";
            return nullptr;
        }
        profile->m_settings = (*doc)["settings"];
    }
    return profile;
}

// Integers count as numbers, but true or a text such as "0.8" gives the fallback.
float PostProcessProfile::GetFloat(std::string_view name, float fallback) const {
    auto it = m_settings.find(std::string(name));
    return it != m_settings.end() && it->is_number() ? it->get<float>() : fallback;
}

// Only true and false count; the number 1 gives the fallback.
bool PostProcessProfile::GetBool(std::string_view name, bool fallback) const {
    auto it = m_settings.find(std::string(name));
    return it != m_settings.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

}  // namespace engine
