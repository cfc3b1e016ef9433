#pragma once

#include <string>

#include <glm/vec2.hpp>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace content {

// Assembles the UI root every scene with screens carries: "UICanva" with the main canvas "Canvas"
// (the cut screen "CutScreen" inside it), the top layer "Canvas_Top" with "TipsParent" and
// "TopParent", the health-bar layer "2DHUDCanvas" and the full-screen "ScreenMask" above everything,
// inactive until a transition raises it. Portrait reference 1080 × 1920, matched on the width.
class UiRoot {
public:
    static constexpr int kHudOrder = -1;
    static constexpr int kCanvasOrder = 0;
    static constexpr int kTopOrder = 10;
    static constexpr int kMaskOrder = 100;

    static engine::GameObject* Build(engine::World& world);

    // A UI element under `parent` with its rectangle (pivot centred).
    static engine::GameObject* Element(engine::World& world, const std::string& name,
                                       engine::GameObject* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                                       glm::vec2 position, glm::vec2 size);
    // An element filling its parent.
    static engine::GameObject* Stretch(engine::World& world, const std::string& name,
                                       engine::GameObject* parent);
};

}  // namespace content
