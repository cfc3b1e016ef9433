/*
 * Forwards the static volume and pause calls to the AudioSystem from Get(), while each listener
 * enters and leaves the one belonging to its own object's world as it is enabled and disabled.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

COLOSSUS_COMPONENT(AudioListener);

float AudioListener::volume() {
    return AudioSystem::Get().listenerVolume();
}
void AudioListener::SetVolume(float volume) {
    AudioSystem::Get().SetListenerVolume(volume);
}
bool AudioListener::pause() {
    return AudioSystem::Get().paused();
}
void AudioListener::SetPause(bool paused) {
    AudioSystem::Get().SetPaused(paused);
}

void AudioListener::OnEnable() {
    gameObject()->world().Service<AudioSystem>().AddListener(this);
}

void AudioListener::OnDisable() {
    // The lookup can give null; then there is no list to leave.
    if (auto* audio = gameObject()->world().FindService<AudioSystem>()) audio->RemoveListener(this);
}

}  // namespace engine
