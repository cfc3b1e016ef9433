#pragma once

#include <glm/glm.hpp>

namespace engine {

// Draws a frame into the current OpenGL context. The only code that calls GL; headless runs make none.
class Renderer {
public:
    void BeginFrame(int width, int height, const glm::vec4& clearColour);
};

}  // namespace engine
