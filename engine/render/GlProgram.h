#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// One linked GLSL program. Shader bodies are written in the subset GLSL 3.30 core and GLSL ES 3.00
// share; the version line (and default precision for ES) is prepended here, then the program's defines,
// then its parts in order (shared blocks first, the stage's body last). Needs a current context.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with the compiler's or linker's message.
    bool Build(const std::string& name, const char* vertexBody, const char* fragmentBody, std::string* error);
    // The same from parts, with `defines` (names, each made a `#define NAME 1` line) before them.
    bool Build(const std::string& name, std::initializer_list<const char*> vertexParts,
               std::initializer_list<const char*> fragmentParts, const std::vector<std::string>& defines,
               std::string* error);
    void Use() const;
    unsigned id() const { return m_program; }

    // Uniforms by name (locations cached); unknown names are ignored.
    void Set(const char* name, int v);
    void Set(const char* name, float v);
    void Set(const char* name, const glm::vec2& v);
    void Set(const char* name, const glm::vec3& v);
    void Set(const char* name, const glm::vec4& v);
    void Set(const char* name, const glm::mat3& v);
    void Set(const char* name, const glm::mat4& v);
    void Set(const char* name, const glm::mat4* v, int count);

private:
    int Location(const char* name);
    unsigned m_program = 0;
    std::map<std::string, int, std::less<>> m_locations;
};

}  // namespace engine
