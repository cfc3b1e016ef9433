#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/data/Singleton.h"

namespace engine {
class AudioClip;
class AudioSource;
class Transform;
}  // namespace engine

namespace game {

// The game's own sound-effect player. A key names a row of the sound table (clip path, delay, volume,
// loop); a key without a row plays the clip "Audio/" + key with the defaults. 2D effects reuse the
// idle sources kept under this object, 3D effects get a source of their own under their parent.
//
// The switches, the reusable sources, the tracked effects, the clip cache and the play-id counter are
// shared by the type for the whole run (one set per world); the platform-services sound layer reads and
// writes the same switches through these functions, so both players always agree.
class SoundManager : public Singleton<SoundManager> {
public:
    static constexpr const char* kSoundEffectMuteKey = "IsSoundEffectMute";
    static constexpr const char* kBackgroundMuteKey = "IsBackgroundMute";
    // A finished effect with a play id above this is also taken off its parent by the sweep.
    static constexpr int kDetachAboveId = 4999;

    // What a key plays.
    struct AudioSourceTemp {
        std::string clipPath;
        bool isLoop = false;
        float delay = 0;
        float volume = 1;
    };

    // --- switches: read from the preference key on first use (1 = muted), then kept in memory; a
    // write stores the key at once.
    static bool IsSoundEffectMute();
    // Also mutes or unmutes every reusable 2D source of both players, playing ones included.
    static void SetIsSoundEffectMute(bool mute);
    static bool IsBackgroundMute();
    // Only stored: the game plays no music.
    static void SetIsBackgroundMute(bool mute);

    // A 2D effect. Null when effects are muted, the key is empty or its clip cannot be loaded.
    engine::AudioSource* PlayEffect(const std::string& key);
    // A 3D effect on a new child "_sound3D" of `parent` at its origin (a root object at the world origin
    // without a parent). Null as for 2D effects.
    engine::AudioSource* PlayEffect(engine::Transform* parent, const std::string& key, float minDistance);
    // A 3D effect on a new child "_sound3D" of this object, placed at the world point `pos`.
    engine::AudioSource* PlayEffect(const glm::vec3& pos, const std::string& key, float minDistance);

    // The clip, loop flag, delay and volume of a key; none (with a warning for an empty key) when
    // effects are muted or the key is empty.
    static std::optional<AudioSourceTemp> GetAudioSourceTemp(const std::string& key);

    // The clip at a resource path, loaded once for the run; null, with the error "未找到音效文件", when
    // it cannot be loaded.
    static std::shared_ptr<engine::AudioClip> LoadClip(const std::string& clipPath);

    // Sets the clip, loop flag, volume and the effects switch on the source and plays it, at once or
    // after `delay` when it is above 0. False when the clip cannot be loaded (nothing plays).
    static bool PlayClip(engine::AudioSource& source, const std::string& clipPath, bool isLoop, float delay,
                         float volume);

    // The reusable 2D sources made so far (live ones), and the effects being tracked.
    std::size_t BufferCount() const;
    std::size_t TrackedCount() const;
    // The last play id given.
    static int LastPlayId();

protected:
    // The sweep: tracked effects that stopped are forgotten.
    void Update() override;

private:
    struct Shared;
    static Shared& S();

    engine::AudioSource* Make3D(engine::Transform* parent, const glm::vec3& localPosition,
                                const AudioSourceTemp& temp, float minDistance);

    std::vector<int> mWaitRemoveList;
};

}  // namespace game
