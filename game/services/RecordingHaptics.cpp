/*
 * Appends impacts to memory while the stored vibration preference allows them, so requests made
 * with the switch off leave no trace in the record.
 */
#include "game/services/RecordingHaptics.h"

#include "game/data/GamePlayerPrefs.h"

namespace game {

void RecordingHaptics::TapticImpact(TapticImpactType type) {
    if (CanTapticImpact()) m_impacts.push_back(type);
}

bool RecordingHaptics::CanTapticImpact() {
    return GamePlayerPrefs::GetInt(kVibrateKey, 1) != 0;
}

void RecordingHaptics::ChangeTapticImpact(bool enable) {
    GamePlayerPrefs::SetInt(kVibrateKey, enable ? 1 : 0);
}

}  // namespace game
