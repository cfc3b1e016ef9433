#pragma once

#include "engine/input/ScreenLocator.h"

namespace engine {

// Finds a UI object on screen by its RectTransform's screen rectangle. Installed for the process
// from this library (it holds no state), so scripted clicks by object work wherever the UI is linked.
class UiScreenLocator final : public ScreenLocator {
public:
    std::optional<glm::vec2> ScreenCentreOf(GameObject& object) const override;
};

}  // namespace engine
