#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/fx/AssetHandle.h"

namespace engine {

// How a 3D source fades with distance beyond `minDistance`: as minDistance / distance (logarithmic, the
// natural fall-off) or in a straight line to silence at `maxDistance`. Past `maxDistance` the loudness
// stays at its value there.
enum class AudioRolloffMode { Logarithmic = 0, Linear = 1 };

// Plays a clip from its object. `spatialBlend` 0 is plain 2D sound; 1 is fully 3D, fading with the
// distance to the listener and panned by the side it is on. Loudness is volume × (muted ? 0 : 1) × the
// listener volume × the 3D fade. Disabling the component or its object stops it; with `playOnAwake` it
// starts each time it is enabled.
class AudioSource final : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip() const { return m_clip.Get(); }
    // Takes effect at the next Play.
    void SetClip(std::shared_ptr<AudioClip> clip) { m_clip.Set(std::move(clip)); }

    // Starts the clip from its beginning (stopping what played); nothing without a clip.
    void Play();
    // The same after `delay` seconds; isPlaying is true while it waits.
    void PlayDelayed(float delay);
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;

    bool loop() const { return m_loop; }
    // Applies to the next Play.
    void SetLoop(bool loop) { m_loop = loop; }
    bool mute() const { return m_mute; }
    void SetMute(bool mute) { m_mute = mute; }
    float volume() const { return m_volume; }
    // Clamped to [0, 1].
    void SetVolume(float volume);
    bool playOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool on) { m_playOnAwake = on; }
    float spatialBlend() const { return m_spatialBlend; }
    void SetSpatialBlend(float blend);
    float minDistance() const { return m_minDistance; }
    void SetMinDistance(float d);
    float maxDistance() const { return m_maxDistance; }
    void SetMaxDistance(float d);
    AudioRolloffMode rolloffMode() const { return m_rolloffMode; }
    void SetRolloffMode(AudioRolloffMode mode) { m_rolloffMode = mode; }

    // The 3D fade (0..1) at a distance from the listener, by the roll-off settings.
    float Attenuation(float distance) const;

    void Fields(FieldArchive& archive) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    void VoiceEnded() { m_voice = 0; }

    AssetHandle<AudioClip> m_clip;
    bool m_playOnAwake = true;
    bool m_loop = false;
    bool m_mute = false;
    float m_volume = 1.0f;
    float m_spatialBlend = 0.0f;
    float m_minDistance = 1.0f;
    float m_maxDistance = 500.0f;
    AudioRolloffMode m_rolloffMode = AudioRolloffMode::Logarithmic;
    AudioBackend::VoiceId m_voice = 0;
};

}  // namespace engine
