#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

// Finds UI objects the way a person sees them: on open canvases, by name, and only where a press
// would reach them. The script runner and the autoplayer click through it.
class UiFinder {
public:
    // The scene path of an object: its ancestors' names and its own, joined by '/'.
    static std::string PathOf(const engine::GameObject& object);
    // True when `name` is the object's name or its path ends with "/" + name.
    static bool Matches(const engine::GameObject& object, std::string_view name);

    // Every active, interactable control (a button, toggle or other object that takes presses) under an
    // enabled canvas whose name or path ends with `name`, top-most canvas first, then in hierarchy order.
    static std::vector<engine::GameObject*> FindControls(engine::World& world, std::string_view name);
    // The first of FindControls that a press at its centre would reach (nothing else lies on top of
    // it there, a screen mask for instance); nothing when there is none yet.
    static engine::GameObject* FindClickable(engine::World& world, std::string_view name);

    // The centre of the object's rectangle on screen (pixels, y up), when it has one.
    static std::optional<glm::vec2> CentreOf(engine::GameObject& object);
    // Whether a press at `point` would go to `object` (the top-most element there is the object or
    // lies inside it).
    static bool Reaches(engine::World& world, engine::GameObject& object, glm::vec2 point);
    // Whether the point lies on a UI element that takes touches other than the aim panel (a press there
    // would not aim).
    static bool OverUi(engine::World& world, glm::vec2 point);
};

}  // namespace game
