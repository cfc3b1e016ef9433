/*
 * Reads a material from a JSON file and looks up its named properties. LoadFile fills a fresh
 * object and returns it only after the keys it knows have passed their type checks, so a malformed
 * entry yields null and an error text, not a half-read material. The main colour is held apart
 * from the colour map, and the by-name colour calls route "_Color" to it.
 */
#include "engine/fx/Material.h"

#include <nlohmann/json.hpp>

#include "engine/resources/Template.h"

namespace engine {

namespace {

// `out` is written only after the entries have passed, so a failure leaves it untouched. Three
// numbers get alpha 1: [1, 0, 0] becomes (1, 0, 0, 1).
bool ReadColour(const nlohmann::json& v, glm::vec4& out) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
    for (const auto& c : v)
        if (!c.is_number()) return false;
    out = glm::vec4(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                    v.size() == 4 ? v[3].get<float>() : 1.0f);
    return true;
}

}  // namespace

std::shared_ptr<Material> Material::LoadFile(const std::filesystem::path& file, const std::string& path,
                                             std::string& error) {
    auto doc = ReadJsonFile(file, error);
    if (!doc) return nullptr;
    if (!doc->is_object()) {
        error = "a material file holds one JSON object";
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    m->m_path = path;
    // The fallback name is the last part of the resource path: "Props/Crate" gives "Crate". A
    // "name" key replaces it below.
    m->m_name = std::filesystem::path(path).filename().string();
    // get<std::string> throws on a value that is not a text; catching it here turns that into an
    // ordinary load error.
    try {
        if (doc->contains("name")) m->m_name = (*doc)["name"].get<std::string>();
        if (doc->contains("shader")) m->m_shader = (*doc)["shader"].get<std::string>();
        if (doc->contains("texture")) m->m_texture = (*doc)["texture"].get<std::string>();
    } catch (const nlohmann::json::exception&) {
        error = "'name', 'shader' and 'texture' must be texts";
        return nullptr;
    }
    if (doc->contains("color") && !ReadColour((*doc)["color"], m->m_color)) {
        error = "'color' is not three or four numbers";
        return nullptr;
    }
    if (doc->contains("floats")) {
        const auto& floats = (*doc)["floats"];
        if (!floats.is_object()) {
            error = "'floats' is not an object";
            return nullptr;
        }
        for (const auto& [key, value] : floats.items()) {
            if (!value.is_number()) {
                error = "float property '" + key + "' is not a number";
                return nullptr;
            }
            m->m_floats[key] = value.get<float>();
        }
    }
    if (doc->contains("colors")) {
        const auto& colours = (*doc)["colors"];
        if (!colours.is_object()) {
            error = "'colors' is not an object";
            return nullptr;
        }
        for (const auto& [key, value] : colours.items()) {
            glm::vec4 c;
            if (!ReadColour(value, c)) {
                error = "colour property '" + key + "' is not three or four numbers";
                return nullptr;
            }
            // Stored through SetColor, so a "_Color" entry in this map lands in the main colour
            // and overrides "color" read above.
            m->SetColor(key, c);
        }
    }
    return m;
}

std::shared_ptr<Material> Material::Instantiate() const {
    auto copy = std::make_shared<Material>(*this);
    // An empty path marks the copy as a run-time material, so an AssetHandle names it separately
    // and does not write the original's path.
    copy->m_path.clear();
    copy->m_name = m_name + " (Instance)";
    return copy;
}

bool Material::HasProperty(std::string_view name) const {
    return name == "_Color" || m_floats.find(name) != m_floats.end() || m_colors.find(name) != m_colors.end();
}

float Material::GetFloat(std::string_view name) const {
    auto it = m_floats.find(name);
    return it == m_floats.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view name, float value) {
    // The map's transparent comparison lets a string_view be looked up directly; a std::string is
    // built only when the property is new.
    auto it = m_floats.find(name);
    if (it == m_floats.end())
        m_floats.emplace(std::string(name), value);
    else
        it->second = value;
}

glm::vec4 Material::GetColor(std::string_view name) const {
    if (name == "_Color") return m_color;
    auto it = m_colors.find(name);
    return it == m_colors.end() ? glm::vec4(1.0f) : it->second;
}

void Material::SetColor(std::string_view name, const glm::vec4& value) {
    if (name == "_Color") {
        m_color = value;
        return;
    }
    auto it = m_colors.find(name);
    if (it == m_colors.end())
        m_colors.emplace(std::string(name), value);
    else
        it->second = value;
}

}  // namespace engine
