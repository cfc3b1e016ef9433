/*
 * Gives pointer clicks and presses from code one shared gate before the listeners run.
 */
#include "engine/ui/Button.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

COLOSSUS_COMPONENT(Button);

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
