#pragma once

#include "engine/core/Callbacks.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A control that reports clicks: `onClick` runs its listeners when a press and release land on the
// button (or on an element below it without click handlers of its own) while it is interactable and
// enabled. Listeners are added, removed and cleared with the delegate's own operations
// (`onClick.Add(this, &T::OnStart)`, `onClick.Remove(...)`, `onClick.RemoveAll(this)`, `onClick.Clear()`).
class Button : public Selectable, public IPointerClickHandler {
public:
    ED_Void onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    // Clicks the button from code, subject to the same conditions as a pointer click.
    void Press();
};

}  // namespace engine
