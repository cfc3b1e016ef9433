/*
 * Tracks whether a control is pressed or hovered for its look to follow; a press counts while the
 * control is interactable.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/FieldArchive.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && gameObject() && CanvasGroup::IsInteractable(*gameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
    m_pointerDown = IsInteractable();
}
void Selectable::OnPointerUp(PointerEventData&) {
    m_pointerDown = false;
}
void Selectable::OnPointerEnter(PointerEventData&) {
    m_pointerInside = true;
}
void Selectable::OnPointerExit(PointerEventData&) {
    m_pointerInside = false;
}

// Both flags are dropped so that a control disabled mid-press does not still read as pressed or
// hovered when enabled again.
void Selectable::OnDisable() {
    m_pointerDown = false;
    m_pointerInside = false;
}

void Selectable::Fields(FieldArchive& a) {
    Component::Fields(a);
    a.Field("interactable", interactable);
}

}  // namespace engine
