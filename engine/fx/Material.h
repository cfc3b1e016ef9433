#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// How a surface is drawn: a shader by name, a main colour, a main texture by resource path, and named
// float and colour properties the shader reads ("_Opacity"). A resource ("<path>.mat", JSON:
// {"name": ..., "shader": "Standard", "color": [r,g,b,a], "texture": "UI/Texture/x",
//  "floats": {"_Opacity": 1}, "colors": {"_EmissionColor": [r,g,b,a]}}) shared by every renderer that
// names it; a copy (`Instantiate`) is a run-time material of its own.
class Material {
public:
    Material() = default;
    explicit Material(std::string shader) : m_shader(std::move(shader)) {}

    static std::vector<std::string> Extensions() { return {".mat"}; }
    static std::shared_ptr<Material> LoadFile(const std::filesystem::path& file, const std::string& path,
                                              std::string& error);

    // A run-time copy with every property, named "<name> (Instance)", without a resource path.
    std::shared_ptr<Material> Instantiate() const;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // The resource path it was loaded from; empty for run-time materials.
    const std::string& path() const { return m_path; }

    const std::string& shader() const { return m_shader; }
    void SetShader(std::string shader) { m_shader = std::move(shader); }

    const glm::vec4& color() const { return m_color; }
    void SetColor(const glm::vec4& c) { m_color = c; }
    // The main texture's resource path; empty for none.
    const std::string& mainTexture() const { return m_texture; }
    void SetMainTexture(std::string path) { m_texture = std::move(path); }

    bool HasProperty(std::string_view name) const;
    // 0 for a property never set.
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    // "_Color" is the main colour. White for a property never set.
    glm::vec4 GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const glm::vec4& value);
    const std::map<std::string, float, std::less<>>& floats() const { return m_floats; }
    const std::map<std::string, glm::vec4, std::less<>>& colors() const { return m_colors; }

private:
    std::string m_name;
    std::string m_path;
    std::string m_shader = "Standard";
    glm::vec4 m_color{1.0f};
    std::string m_texture;
    std::map<std::string, float, std::less<>> m_floats;
    std::map<std::string, glm::vec4, std::less<>> m_colors;
};

}  // namespace engine
