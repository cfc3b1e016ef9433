/*
 * Keeps a toggle's value, its graphic and its group in step. Clicks and both setters end in Set,
 * which applies the group's rule, stores the value, updates the graphic, lets the group turn the
 * others off, and only then calls the listeners. Group membership follows enabling: a toggle is
 * listed from OnEnable or SetGroup until OnDisable.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

COLOSSUS_COMPONENT(Toggle);

void Toggle::SetGroup(ToggleGroup* newGroup) {
    if (ToggleGroup* old = m_group.Get()) old->UnregisterToggle(this);
    m_group = newGroup;
    // A disabled toggle only stores the group; OnEnable registers it later.
    if (newGroup && isActiveAndEnabled()) {
        newGroup->RegisterToggle(this);
        if (isOn) newGroup->NotifyToggleOn(this);
    }
}

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}
void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
    ToggleGroup* g = m_group.Get();
    const bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    if (grouped && !value && isOn && !g->allowSwitchOff) {
        // The one that is on stays on unless another takes over.
        bool otherOn = false;
        for (Toggle* t : g->ActiveToggles())
            otherOn = otherOn || t != this;
        // With only this one on, the request is dropped without a callback.
        if (!otherOn) return;
    }
    if (isOn == value) return;
    isOn = value;
    ShowState();
    // isOn is already stored and the others go off first, so this toggle's own listeners run after
    // the group has been updated.
    if (grouped && isOn) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::ShowState() {
    if (Graphic* gr = graphic.Get()) gr->SetEnabled(isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn);
}

void Toggle::Awake() {
    ShowState();
}
void Toggle::Start() {
    ShowState();
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = m_group.Get()) {
        g->RegisterToggle(this);
        if (isOn && g->isActiveAndEnabled()) g->NotifyToggleOn(this);
    }
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = m_group.Get()) g->UnregisterToggle(this);
}

void Toggle::Fields(FieldArchive& a) {
    Selectable::Fields(a);
    a.Field("isOn", isOn);
    a.Field("graphic", graphic);
    a.Field("group", m_group);
}

}  // namespace engine
