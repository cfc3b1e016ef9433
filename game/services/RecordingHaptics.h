#pragma once

#include <vector>

#include "game/services/Haptics.h"

namespace game {

// The stand-in until the platform-services facade takes over: keeps every impact it would have made, in
// order. The vibration switch is the preference "is_vibrate_on" (int; 0 off, anything else or absent
// on), read on every call like the device implementation does.
class RecordingHaptics final : public Haptics {
public:
    static constexpr const char* kVibrateKey = "is_vibrate_on";

    void TapticImpact(TapticImpactType type) override;
    bool CanTapticImpact() override;
    void ChangeTapticImpact(bool enable) override;

    const std::vector<TapticImpactType>& impacts() const { return m_impacts; }
    void Clear() { m_impacts.clear(); }

private:
    std::vector<TapticImpactType> m_impacts;
};

}  // namespace game
