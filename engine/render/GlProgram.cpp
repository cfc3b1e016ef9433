/*
 * Turns GLSL source fragments into one linked program and sets its uniforms by name. A build
 * assembles each stage's text, compiles both stages, links them, and only then replaces the
 * program already held, so a failed build leaves the old one usable. The setters share a cache of
 * uniform locations that belongs to the current program and is emptied when a new one takes over.
 * They write to whichever program is bound in GL, so Use must come before them.
 */
#include "engine/render/GlProgram.h"

#include <epoxy/gl.h>

#include <vector>

#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {

// GLSL ES gives fragment shaders no default float precision and sampler2DShadow none in either
// stage, so the ES header has to declare them.
const char* VersionLine() {
    return epoxy_is_desktop_gl() ? "#version 330 core\n"
                                 : "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
}

GLuint Compile(GLenum type, const std::vector<const char*>& parts, std::string* error, const std::string& name) {
    const GLuint shader = glCreateShader(type);
    // The null length array makes GL read each part up to its terminator and join them with
    // nothing between, so a part needs its own final newline if the next starts with a directive.
    glShaderSource(shader, static_cast<GLsizei>(parts.size()), parts.data(), nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
        // Holds at least one zero byte, so an empty log still reads as an empty string.
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1), '\0');
        glGetShaderInfoLog(shader, len, nullptr, log.data());
        if (error)
            *error = "shader '" + name + "' (" + (type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                     ") does not compile: " + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (m_program) glDeleteProgram(m_program);
}

bool GlProgram::Build(const std::string& name, const char* vertexBody, const char* fragmentBody,
                      std::string* error) {
    return Build(name, {vertexBody}, {fragmentBody}, {}, error);
}

bool GlProgram::Build(const std::string& name, std::initializer_list<const char*> vertexParts,
                      std::initializer_list<const char*> fragmentParts, const std::vector<std::string>& defines,
                      std::string* error) {
    std::string defineLines;
    for (const std::string& d : defines)
        defineLines += "#define " + d + " 1\n";
    // The version line goes first because GLSL allows only comments and white space before it. The
    // list holds bare pointers, so defineLines must stay alive and unchanged until both stages are
    // compiled.
    const auto stage = [&](std::initializer_list<const char*> parts) {
        std::vector<const char*> all{VersionLine(), defineLines.c_str()};
        all.insert(all.end(), parts.begin(), parts.end());
        return all;
    };
    const GLuint vs = Compile(GL_VERTEX_SHADER, stage(vertexParts), error, name);
    if (!vs) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, stage(fragmentParts), error, name);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Shaders still attached are only marked here; GL frees them when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1), '\0');
        glGetProgramInfoLog(p, len, nullptr, log.data());
        if (error) *error = "shader '" + name + "' does not link: " + log.data();
        glDeleteProgram(p);
        return false;
    }
    if (m_program) glDeleteProgram(m_program);
    m_program = p;
    // Locations may differ between links, even for the same names.
    m_locations.clear();
    return true;
}

void GlProgram::Use() const {
    glUseProgram(m_program);
}

int GlProgram::Location(const char* name) {
    if (auto it = m_locations.find(name); it != m_locations.end()) return it->second;
    const int loc = glGetUniformLocation(m_program, name);
    // A result of -1 is cached too, so an absent uniform is looked up once per build.
    m_locations.emplace(name, loc);
    return loc;
}

void GlProgram::Set(const char* name, int v) {
    if (int l = Location(name); l >= 0) glUniform1i(l, v);
}
void GlProgram::Set(const char* name, float v) {
    if (int l = Location(name); l >= 0) glUniform1f(l, v);
}
void GlProgram::Set(const char* name, const glm::vec2& v) {
    if (int l = Location(name); l >= 0) glUniform2fv(l, 1, glm::value_ptr(v));
}
void GlProgram::Set(const char* name, const glm::vec3& v) {
    if (int l = Location(name); l >= 0) glUniform3fv(l, 1, glm::value_ptr(v));
}
void GlProgram::Set(const char* name, const glm::vec4& v) {
    if (int l = Location(name); l >= 0) glUniform4fv(l, 1, glm::value_ptr(v));
}
void GlProgram::Set(const char* name, const glm::mat3& v) {
    if (int l = Location(name); l >= 0) glUniformMatrix3fv(l, 1, GL_FALSE, glm::value_ptr(v));
}
void GlProgram::Set(const char* name, const glm::mat4& v) {
    if (int l = Location(name); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(v));
}

void GlProgram::Set(const char* name, const glm::mat4* v, int count) {
    // A count of zero leaves the uniform's earlier matrices in place and never touches v[0].
    if (int l = Location(name); l >= 0 && count > 0) glUniformMatrix4fv(l, count, GL_FALSE, glm::value_ptr(v[0]));
}

}  // namespace engine
