#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

// Base of the controls (buttons, toggles, sliders): an `interactable` switch, combined with the UI
// groups above, and the pointer state a control's look can follow (pressed, pointer inside).
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool interactable = true;

    // Interactable itself and under no UI group that switches interaction off.
    bool IsInteractable() const;
    bool isPointerDown() const { return m_pointerDown; }
    bool isPointerInside() const { return m_pointerInside; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

    void Fields(FieldArchive& archive) override;

protected:
    void OnDisable() override;

private:
    bool m_pointerDown = false;
    bool m_pointerInside = false;
};

}  // namespace engine
