/*
 * Reads and flips the effect mute in SoundManager directly, so the switch has no state to keep in
 * step.
 */
#include "game/ui/BtnSound.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/services/SoundManager.h"

namespace game {

COLOSSUS_COMPONENT(BtnSound);

void BtnSound::Flip() {
    SoundManager::SetIsSoundEffectMute(!SoundManager::IsSoundEffectMute());
}

bool BtnSound::ShowsOpen() const {
    return !SoundManager::IsSoundEffectMute();
}

}  // namespace game
