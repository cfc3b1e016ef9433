#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/data/CommonInheritTool.h"

namespace engine {
class AudioSource;
}

namespace game {

// The background music of the platform-services object: one looping track at a time on a source of
// its own (a child "_music"), so effects never take its place. Muted by the music switch
// (SoundManager::IsBackgroundMute), which reaches it at once when written; the effects switch leaves it
// alone. The tracks are "Audio/Music/" + a name: "Home" for the home screen, then one per scene style.
class MusicPlayer : public CommonInheritTool {
public:
    static constexpr const char* kFolder = "Audio/Music/";
    static constexpr const char* kHomeTrack = "Home";
    static constexpr float kVolume = 0.45f;
    // Every track the game plays; the content build synthesises each of them.
    static constexpr const char* kTracks[] = {"Home", "City", "Harbor", "Desert"};

    // The track of a level by the level table's `SceneType` (0 city, 1 harbour, 2 the test street,
    // 3 desert; anything else plays the city's).
    static const char* TrackForSceneType(int sceneType);

    // Plays the track `name` from its start, unless it is the one playing already. False when the clip
    // cannot be loaded (logged); the track that played stops then, so a level never keeps the previous
    // level's music.
    bool Play(const std::string& name);
    void Stop();
    // The track asked for last ("" after Stop).
    const std::string& track() const { return m_track; }
    bool isPlaying() const;
    bool isMuted() const;
    void ApplyMute(bool mute);

    // The player of the running world (its platform-services object), or null.
    static MusicPlayer* Find();

private:
    engine::AudioSource* Source();

    engine::Ref<engine::AudioSource> m_source;
    std::string m_track;
};

}  // namespace game
