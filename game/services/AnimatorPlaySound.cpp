/*
 * Turns the sound events of animation clips into SoundManager effects: OnMessage matches the event
 * name and forwards its argument as the sound key.
 */
#include "game/services/AnimatorPlaySound.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/services/SoundManager.h"

namespace game {

COLOSSUS_COMPONENT(AnimatorPlaySound);

void AnimatorPlaySound::PlaySound(const std::string& soundName) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(soundName);
}

void AnimatorPlaySound::PlaySound3D(const std::string& soundName) {
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayEffect(transform(), soundName, kMinDistance3D);
}

// A matched event returns true even when there is no SoundManager; the sound is then dropped
// without a message.
bool AnimatorPlaySound::OnMessage(std::string_view function, std::string_view argument) {
    if (function == "PlaySound") {
        PlaySound(std::string(argument));
        return true;
    }
    if (function == "PlaySound3D") {
        PlaySound3D(std::string(argument));
        return true;
    }
    return false;
}

}  // namespace game
