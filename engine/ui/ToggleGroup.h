#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Toggle;

// Makes its toggles exclusive: at most one is on. With `allowSwitchOff` false the last one on stays
// on (a group with toggles always has one on once any was turned on).
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns every toggle but `toggle` off (with their notifications).
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    const std::vector<Ref<Toggle>>& toggles() const { return m_toggles; }
    // Turns all off, even without `allowSwitchOff` (with notifications).
    void SetAllTogglesOff(bool sendCallback = true);

    void Fields(FieldArchive& archive) override;

private:
    std::vector<Ref<Toggle>> m_toggles;
};

}  // namespace engine
