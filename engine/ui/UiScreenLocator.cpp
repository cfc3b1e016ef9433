/*
 * Answers where a UI object is on screen with the centre of its RectTransform's rectangle, or
 * nothing without one.
 */
#include "engine/ui/UiScreenLocator.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::optional<glm::vec2> UiScreenLocator::ScreenCentreOf(GameObject& object) const {
    RectTransform* rt = object.GetComponent<RectTransform>();
    if (!rt) return std::nullopt;
    return rt->ScreenRect().center();
}

namespace {
const UiScreenLocator kLocator;
// Static initialisation runs the install; kLocator must stay declared above it.
[[maybe_unused]] const bool kInstalled = (ScreenLocator::Install(&kLocator), true);
}  // namespace

}  // namespace engine
