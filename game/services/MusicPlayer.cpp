/*
 * Drives one looping audio source on a child object that is made on the first Play and made again
 * if it has been destroyed. Play stops the old clip, loads the new one through SoundManager and
 * restarts the source with the current mute state. The other methods act on the source only if it
 * exists and do not create it.
 */
#include "game/services/MusicPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "game/services/SoundManager.h"

namespace game {

COLOSSUS_COMPONENT(MusicPlayer);

engine::AudioSource* MusicPlayer::Source() {
    if (m_source && !m_source->IsDestroying()) return m_source.Get();
    engine::GameObject* go = gameObject()->world().CreateGameObject("_music");
    go->transform()->SetParent(transform(), false);
    auto* source = go->AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetLoop(true);
    source->SetVolume(kVolume);
    m_source = source;
    return source;
}

bool MusicPlayer::Play(const std::string& name) {
    if (name == m_track && isPlaying()) return true;
    engine::AudioSource* source = Source();
    source->Stop();
    // Recorded before the load, so after a failure track() names the missing clip; as nothing
    // plays then, asking for the same name tries again.
    m_track = name;
    auto clip = SoundManager::LoadClip(kFolder + name);
    if (!clip) return false;
    source->SetClip(std::move(clip));
    source->SetLoop(true);
    source->SetVolume(kVolume);
    // Read afresh here because ApplyMute has no effect while there is no source.
    source->SetMute(SoundManager::IsBackgroundMute());
    source->Play();
    return true;
}

void MusicPlayer::Stop() {
    m_track.clear();
    if (m_source) m_source->Stop();
}

bool MusicPlayer::isPlaying() const {
    return m_source && m_source->isPlaying();
}

bool MusicPlayer::isMuted() const {
    return !m_source || m_source->mute();
}

void MusicPlayer::ApplyMute(bool mute) {
    if (m_source) m_source->SetMute(mute);
}

const char* MusicPlayer::TrackForSceneType(int sceneType) {
    switch (sceneType) {
        case 1: return "Harbor";
        case 3: return "Desert";
        default: return "City";
    }
}

MusicPlayer* MusicPlayer::Find() {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return nullptr;
    for (MusicPlayer* player : world->FindObjectsOfType<MusicPlayer>(true))
        if (!player->IsDestroying()) return player;
    return nullptr;
}

}  // namespace game
