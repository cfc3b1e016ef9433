/*
 * Finds the current world's screen and stores the surface size, keeping width and height positive.
 */
#include "engine/ui/Screen.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

Screen& Screen::Get() {
    return World::Current().Service<Screen>();
}

void Screen::SetSize(int width, int height) {
    m_width = std::max(1, width);
    m_height = std::max(1, height);
}

}  // namespace engine
