#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/data/CommonInheritTool.h"

namespace engine {
class AudioSource;
}

namespace game {

// The 2D effect player of the platform-services object: plays clips by resource path on reusable
// sources kept under its own object, with play ids of its own. Muted by the same effects switch as
// SoundManager (SoundManager::IsSoundEffectMute), whose writes also reach these sources.
class Sound2D : public CommonInheritTool {
public:
    // The id of nothing played.
    static constexpr int kNone = -1;

    // Plays the clip at `clipResName`; its play id, or kNone when effects are muted or the clip cannot
    // be loaded.
    int PlayEffect(const std::string& clipResName, bool isLoop = false, float delay = 0, float volume = 1);

    // Whether the effect with this id is still playing (false for ids already forgotten).
    bool IsPlaying(int id) const;
    // Sets mute on every reusable source.
    void ApplyMute(bool mute);

    std::size_t BufferCount() const;
    std::size_t TrackedCount() const { return m_playing.size(); }

protected:
    // The sweep: tracked effects that stopped are forgotten; their sources stay for reuse.
    void Update() override;

private:
    std::vector<engine::Ref<engine::AudioSource>> m_buffer;
    std::map<int, engine::Ref<engine::AudioSource>> m_playing;
    int m_automaticId = 0;
};

}  // namespace game
