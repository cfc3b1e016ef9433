/*
 * Connects a scene component to the world's AudioSystem: the component keeps the clip and playback
 * settings, while the system owns the playing voice. The link is the id in m_voice, where 0 means
 * no voice. PlayDelayed replaces that id, Stop clears it, and the system clears it through
 * VoiceEnded when a voice runs out. Volume, blend and distance are read from here by the system
 * while the voice lives, but loop and clip are handed over when it starts.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"

namespace engine {

COLOSSUS_COMPONENT(AudioSource);

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
    if (m_voice)
        if (World* w = gameObject() ? &gameObject()->world() : nullptr)
            if (auto* audio = w->FindService<AudioSystem>()) audio->Stop(m_voice);
}

void AudioSource::Play() {
    PlayDelayed(0.0f);
}

void AudioSource::PlayDelayed(float delay) {
    if (!gameObject()) return;
    AudioSystem& audio = gameObject()->world().Service<AudioSystem>();
    // The old voice goes before the clip is looked at, so playing with no clip set still silences
    // what was playing.
    if (m_voice) audio.Stop(m_voice);
    m_voice = 0;
    auto clip = m_clip.Get();
    if (!clip) return;
    m_voice = audio.Play(*this, std::move(clip), m_loop, delay);
}

void AudioSource::Stop() {
    if (!m_voice || !gameObject()) return;
    if (auto* audio = gameObject()->world().FindService<AudioSystem>()) audio->Stop(m_voice);
    m_voice = 0;
}

void AudioSource::Pause() {
    if (m_voice && gameObject()) gameObject()->world().Service<AudioSystem>().SetVoicePaused(m_voice, true);
}

void AudioSource::UnPause() {
    if (m_voice && gameObject()) gameObject()->world().Service<AudioSystem>().SetVoicePaused(m_voice, false);
}

// A voice paused on its own reads as not playing, but the world-wide pause is not consulted, so
// under that pause this stays true.
bool AudioSource::isPlaying() const {
    if (!m_voice || !gameObject()) return false;
    auto* audio = gameObject()->world().FindService<AudioSystem>();
    return audio && audio->IsActive(m_voice) && !audio->IsPaused(m_voice);
}

float AudioSource::time() const {
    if (!m_voice || !gameObject()) return 0.0f;
    auto* audio = gameObject()->world().FindService<AudioSystem>();
    return audio ? audio->TimeOf(m_voice) : 0.0f;
}

void AudioSource::SetVolume(float volume) {
    // NaN would pass through clamp unchanged, so a non-finite value is dropped and the old volume
    // stays.
    if (std::isfinite(volume)) m_volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetSpatialBlend(float blend) {
    if (std::isfinite(blend)) m_spatialBlend = std::clamp(blend, 0.0f, 1.0f);
}

void AudioSource::SetMinDistance(float d) {
    if (std::isfinite(d)) m_minDistance = std::max(0.0f, d);
}

void AudioSource::SetMaxDistance(float d) {
    if (std::isfinite(d)) m_maxDistance = std::max(0.0f, d);
}

// With minDistance 1 and maxDistance 5, a distance of 3 gives 1 - 2/4 = 0.5 in linear mode and 1/3
// in logarithmic mode. At distance 10 both use d = 5, giving 0 and 0.2.
float AudioSource::Attenuation(float distance) const {
    const float maxD = std::max(m_maxDistance, m_minDistance);
    const float d = std::min(distance, maxD);
    // Besides full loudness up close, this keeps d above zero for the division at the end, even
    // when minDistance is 0.
    if (d <= m_minDistance) return 1.0f;
    if (m_rolloffMode == AudioRolloffMode::Linear) {
        return maxD > m_minDistance
                   ? std::clamp(1.0f - (d - m_minDistance) / (maxD - m_minDistance), 0.0f, 1.0f)
                   : 1.0f;
    }
    return m_minDistance / d;
}

void AudioSource::OnEnable() {
    if (m_playOnAwake && m_clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Fields(FieldArchive& a) {
    Component::Fields(a);
    a.Field("clip", m_clip);
    a.Field("playOnAwake", m_playOnAwake);
    a.Field("loop", m_loop);
    a.Field("mute", m_mute);
    a.Field("volume", m_volume);
    a.Field("spatialBlend", m_spatialBlend);
    a.Field("minDistance", m_minDistance);
    a.Field("maxDistance", m_maxDistance);
    a.Field("rolloffMode", m_rolloffMode);
}

}  // namespace engine
