/*
 * Gives each 3D effect its own child object, which PlayEffect places, configures and starts, then
 * tracks by id until Update finds the sound stopped and destroys the object. No source is reused.
 */
#include "game/services/Sound3D.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "game/services/SoundManager.h"

namespace game {

COLOSSUS_COMPONENT(Sound3D);

int Sound3D::PlayEffect(const glm::vec3& pos, const std::string& clipResName, float minDistance, bool isLoop,
                        float delay, float volume, const std::string& key) {
    // Drawn before the clip loads, so a failed call still uses up a number: if the call that drew
    // 3 fails, the next effect gets 4.
    const int id = ++m_automaticId;
    engine::World& world = gameObject()->world();
    engine::GameObject* go = world.CreateGameObject(key.empty() ? "Audio" : key);
    go->transform()->SetParent(transform(), false);
    go->transform()->SetLocalPosition(tran_Listener ? tran_Listener->InverseTransformPoint(pos) : pos);
    auto* source = go->AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetSpatialBlend(1.0f);
    source->SetRolloffMode(engine::AudioRolloffMode::Logarithmic);
    source->SetMinDistance(minDistance);
    if (!SoundManager::PlayClip(*source, clipResName, isLoop, delay, volume)) {
        world.Destroy(go);
        return kNone;
    }
    m_playing[id] = source;
    return id;
}

bool Sound3D::IsPlaying(int id) const {
    const auto it = m_playing.find(id);
    return it != m_playing.end() && it->second && it->second->isPlaying();
}

void Sound3D::Update() {
    for (auto it = m_playing.begin(); it != m_playing.end();) {
        engine::AudioSource* source = it->second.Get();
        if (source && source->isPlaying()) {
            ++it;
            continue;
        }
        // The source may already be gone along with its object; then only the map entry is left to
        // erase.
        if (source) gameObject()->world().Destroy(source->gameObject());
        it = m_playing.erase(it);
    }
}

}  // namespace game
