/*
 * Keeps the list of toggles that exclude one another and switches them off. Toggles enter and
 * leave it themselves as they are enabled and disabled, and the list is not archived. Both methods
 * that switch toggles off write isOn directly rather than through SetIsOn, which would apply
 * allowSwitchOff and could refuse.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"
#include "engine/ui/Toggle.h"

namespace engine {

COLOSSUS_COMPONENT(ToggleGroup);

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    std::erase_if(m_toggles, [](const Ref<Toggle>& t) { return !t; });
    for (const Ref<Toggle>& t : m_toggles)
        if (t.Get() == toggle) return;
    m_toggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(m_toggles, [toggle](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // A listener may enable or disable toggles and so change m_toggles; the copy keeps the loop
    // valid, and each Ref is looked up only when its turn comes.
    const std::vector<Ref<Toggle>> all = m_toggles;
    for (const Ref<Toggle>& ref : all) {
        Toggle* t = ref.Get();
        if (!t || t == toggle || !t->isOn) continue;
        t->isOn = false;
        t->ShowState();
        if (sendCallback) t->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : m_toggles)
        if (t && t->isOn) out.push_back(t.Get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const std::vector<Ref<Toggle>> all = m_toggles;
    for (const Ref<Toggle>& ref : all) {
        Toggle* t = ref.Get();
        if (!t || !t->isOn) continue;
        t->isOn = false;
        t->ShowState();
        if (sendCallback) t->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::Fields(FieldArchive& a) {
    Component::Fields(a);
    a.Field("allowSwitchOff", allowSwitchOff);
}

}  // namespace engine
