#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Clips its subtree to its own rectangle: elements below it are hit by touches only inside it, and a
// renderer clips their drawing to it (scroll view viewports carry one).
class RectMask2D : public Component {
public:
    // Whether the screen point lies inside every enabled mask above the object (the object's own
    // mask included).
    static bool PassesMasks(const GameObject& go, glm::vec2 screenPoint);
};

}  // namespace engine
