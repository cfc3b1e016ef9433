#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioClip;
class AudioListener;
class AudioSource;
class World;

// The world's sound: the voices of the playing sources, the listener's volume and pause, and the
// backend that makes them heard (silent unless a windowed run installs a device backend). Voices keep
// their own clock: real (unscaled) frame time, not advancing while the listener is paused; a voice
// started during a frame begins counting with the next frame. A non-looping voice ends when its delay
// plus the clip's length has passed; a looping one plays until stopped. Stepped once per frame after the
// LateUpdate hooks of lower order, when 3D voices also take their loudness from the listener's placement.
class AudioSystem {
public:
    static constexpr int kHookOrder = 600;
    using VoiceId = AudioBackend::VoiceId;

    explicit AudioSystem(World& world);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    static AudioSystem& Get();

    AudioBackend& backend() { return *m_backend; }
    // Voices already sounding restart on the new backend; null installs the silent one.
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    float listenerVolume() const { return m_volume; }
    // Clamped to [0, 1].
    void SetListenerVolume(float volume);
    bool paused() const { return m_paused; }
    void SetPaused(bool paused);

    // --- voices, for AudioSource
    VoiceId Play(AudioSource& source, std::shared_ptr<AudioClip> clip, bool loop, float delay);
    void Stop(VoiceId voice);
    void SetVoicePaused(VoiceId voice, bool paused);
    // Waiting for its delay, sounding or paused; false once ended or stopped.
    bool IsActive(VoiceId voice) const;
    bool IsPaused(VoiceId voice) const;
    // Seconds into the clip (0 during the delay).
    float TimeOf(VoiceId voice) const;
    std::size_t voiceCount() const { return m_voices.size(); }

    // --- listeners, for AudioListener
    void AddListener(AudioListener* listener);
    void RemoveListener(AudioListener* listener);
    // The listener in use: the first enabled one; null when none.
    AudioListener* listener() const;

    // Advances every voice by `seconds` (the frame hook passes the real frame time).
    void Tick(float seconds);

private:
    struct Voice {
        AudioSource* source = nullptr;
        std::shared_ptr<AudioClip> clip;
        bool loop = false;
        double delay = 0;
        double position = 0;
        bool sounding = false;  // handed to the backend
        bool paused = false;
        bool fresh = true;  // started in this frame: its time begins with the next
    };
    void UpdateGain(VoiceId id, Voice& v);

    World& m_world;
    std::unique_ptr<AudioBackend> m_backend;
    std::map<VoiceId, Voice> m_voices;
    std::vector<AudioListener*> m_listeners;
    VoiceId m_next = 1;
    std::uint64_t m_hook = 0;
    float m_volume = 1.0f;
    bool m_paused = false;
};

}  // namespace engine
