/*
 * Plays 2D effects on a pool of child sources: PlayEffect takes the first idle one or makes
 * another, starts the clip through SoundManager::PlayClip, and only then files the source under a
 * new id. Update drops ids whose source has stopped, while m_buffer keeps the source for reuse.
 */
#include "game/services/Sound2D.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "game/services/SoundManager.h"

namespace game {

COLOSSUS_COMPONENT(Sound2D);

int Sound2D::PlayEffect(const std::string& clipResName, bool isLoop, float delay, float volume) {
    if (SoundManager::IsSoundEffectMute()) return kNone;
    engine::AudioSource* source = nullptr;
    for (const auto& candidate : m_buffer)
        if (candidate && !candidate->IsDestroying() && !candidate->isPlaying()) {
            source = candidate.Get();
            break;
        }
    if (!source) {
        engine::GameObject* go = gameObject()->world().CreateGameObject("_sound2D");
        go->transform()->SetParent(transform(), false);
        source = go->AddComponent<engine::AudioSource>();
        source->SetPlayOnAwake(false);
        // Dead references are dropped only when the list is about to grow, so the loops over
        // m_buffer test each one before use.
        std::erase_if(m_buffer, [](const auto& ref) { return !ref; });
        m_buffer.emplace_back(source);
    }
    // A failed load returns before an id is drawn, so the counter does not move, and the idle
    // source waits in m_buffer for a later call.
    if (!SoundManager::PlayClip(*source, clipResName, isLoop, delay, volume)) return kNone;
    // A reused source no longer plays the effect it was tracked for.
    std::erase_if(m_playing, [source](const auto& entry) { return entry.second.Get() == source; });
    const int id = ++m_automaticId;
    m_playing[id] = source;
    return id;
}

bool Sound2D::IsPlaying(int id) const {
    const auto it = m_playing.find(id);
    return it != m_playing.end() && it->second && it->second->isPlaying();
}

void Sound2D::ApplyMute(bool mute) {
    for (const auto& source : m_buffer)
        if (source) source->SetMute(mute);
}

std::size_t Sound2D::BufferCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_buffer.begin(), m_buffer.end(), [](const auto& r) { return !!r; }));
}

void Sound2D::Update() {
    std::erase_if(m_playing, [](const auto& entry) { return !entry.second || !entry.second->isPlaying(); });
}

}  // namespace game
