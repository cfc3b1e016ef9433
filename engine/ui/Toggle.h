#pragma once

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off control. A click flips it (while interactable); `onValueChanged` runs with the new value
// whenever the value changes, by click or by code. `graphic` (the check mark) is enabled while on.
// In a toggle group, turning one on turns the others off, and with the group's `allowSwitchOff` false
// the toggle that is on cannot be switched off by a click or by SetIsOn(false).
class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn = true;
    Ref<Graphic> graphic;
    ED_Void_B onValueChanged;

    bool GetIsOn() const { return isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    ToggleGroup* group() const { return m_group.Get(); }
    // Moves the toggle into another group (null for none).
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;

    void Fields(FieldArchive& archive) override;

protected:
    void Awake() override;
    // Brings the check mark in step once more, for a graphic wired after creation.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowState();

    Ref<ToggleGroup> m_group;
};

}  // namespace engine
