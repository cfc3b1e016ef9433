#include "engine/render/Renderer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

namespace engine {

void Renderer::BeginFrame(int width, int height, const glm::vec4& c) {
    glViewport(0, 0, width, height);
    glClearColor(c.x, c.y, c.z, c.w);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace engine
