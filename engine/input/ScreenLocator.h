#pragma once

#include <optional>

#include <glm/vec2.hpp>

namespace engine {

class GameObject;

// Where an object appears on screen, for input that is scripted by object rather than by point
// (ScriptedInput::Click). Input deals in screen points only; the UI knows where its rectangles are
// drawn, so it implements this (UiScreenLocator) and installs it when its library is linked in.
class ScreenLocator {
public:
    virtual ~ScreenLocator() = default;
    // The centre of the object's on-screen rectangle, or nothing when it has none.
    virtual std::optional<glm::vec2> ScreenCentreOf(GameObject& object) const = 0;

    // The locator in use, or null when no UI is linked in. The one installed last wins; it must live for
    // the rest of the process (a stateless object with static storage).
    static const ScreenLocator* Installed();
    static void Install(const ScreenLocator* locator);
};

}  // namespace engine
