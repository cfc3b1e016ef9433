/*
 * Keeps a clock for each voice and drives an AudioBackend from it, so the end of a clip is decided
 * here and not by the device. Play adds a voice to the map and starts it at once or leaves it
 * waiting for its delay. The frame hook then calls Tick, which advances the clocks, starts voices
 * whose delay is over, refreshes gain and pan, and removes the finished ones. The sounding flag
 * marks voices the backend has been told to start, and backend calls for a voice are made only
 * while it is set.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

AudioSystem::AudioSystem(World& world) : m_world(world), m_backend(std::make_unique<SilentAudioBackend>()) {
    m_hook = m_world.AddHook(FramePhase::LateUpdate, kHookOrder,
                             [this] { Tick(m_world.time().unscaledDeltaTime()); });
}

AudioSystem::~AudioSystem() {
    m_world.RemoveHook(m_hook);
    // Sources are gone by now (objects are freed before services); only the backend is told.
    for (auto& [id, v] : m_voices)
        if (v.sounding) m_backend->Stop(id);
}

AudioSystem& AudioSystem::Get() {
    return World::Current().Service<AudioSystem>();
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    for (auto& [id, v] : m_voices)
        if (v.sounding) m_backend->Stop(id);
    // A null argument becomes the silent backend, so m_backend always points at something and is
    // used without checks.
    m_backend = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    m_backend->SetPaused(m_paused);
    for (auto& [id, v] : m_voices)
        if (v.sounding) {
            m_backend->Start(id, v.clip, v.loop);
            UpdateGain(id, v);
        }
}

void AudioSystem::SetListenerVolume(float volume) {
    m_volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : m_volume;
    // Voices still in their delay are left out because the backend does not know them yet; Tick
    // sets their gain once it starts them.
    for (auto& [id, v] : m_voices)
        if (v.sounding) UpdateGain(id, v);
}

void AudioSystem::SetPaused(bool paused) {
    m_paused = paused;
    m_backend->SetPaused(paused);
}

AudioSystem::VoiceId AudioSystem::Play(AudioSource& source, std::shared_ptr<AudioClip> clip, bool loop,
                                       float delay) {
    // Ids count up from 1, which leaves 0 free for AudioSource to mean that it has no voice.
    const VoiceId id = m_next++;
    Voice v;
    v.source = &source;
    v.clip = std::move(clip);
    v.loop = loop;
    // A negative or non-finite delay counts as no delay.
    v.delay = std::isfinite(delay) ? std::max(0.0f, delay) : 0.0;
    if (v.delay <= 0.0) {
        v.sounding = true;
        m_backend->Start(id, v.clip, v.loop);
    }
    auto [it, inserted] = m_voices.emplace(id, std::move(v));
    // The gain follows Start because a backend may ignore ids it has not started, as the mixer one
    // does.
    if (it->second.sounding) UpdateGain(id, it->second);
    return id;
}

void AudioSystem::Stop(VoiceId voice) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end()) return;
    if (it->second.sounding) m_backend->Stop(voice);
    m_voices.erase(it);
}

void AudioSystem::SetVoicePaused(VoiceId voice, bool paused) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end()) return;
    it->second.paused = paused;
    if (it->second.sounding) UpdateGain(voice, it->second);
}

bool AudioSystem::IsActive(VoiceId voice) const {
    return m_voices.count(voice) != 0;
}

bool AudioSystem::IsPaused(VoiceId voice) const {
    auto it = m_voices.find(voice);
    return it != m_voices.end() && it->second.paused;
}

float AudioSystem::TimeOf(VoiceId voice) const {
    auto it = m_voices.find(voice);
    return it == m_voices.end() ? 0.0f : static_cast<float>(it->second.position);
}

void AudioSystem::AddListener(AudioListener* listener) {
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void AudioSystem::RemoveListener(AudioListener* listener) {
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

// Listeners stay in the order they were added, so when the front one is removed the next takes
// over.
AudioListener* AudioSystem::listener() const {
    return m_listeners.empty() ? nullptr : m_listeners.front();
}

void AudioSystem::UpdateGain(VoiceId id, Voice& v) {
    float gain = 0.0f, pan = 0.0f;
    if (v.source && !v.paused && !v.source->mute()) {
        gain = v.source->volume() * m_volume;
        const float blend = v.source->spatialBlend();
        const AudioListener* ear = listener();
        if (blend > 0.0f && ear) {
            const glm::vec3 local =
                ear->transform()->InverseTransformPoint(v.source->transform()->position());
            const float distance = glm::length(local);
            gain *= 1.0f + (v.source->Attenuation(distance) - 1.0f) * blend;
            // Pan is the sideways share of the direction: a local position of (3, 0, 4) is 5 away
            // and gives 0.6 at full blend. Almost on top of the listener there is no usable
            // direction, so the pan stays centred.
            if (distance > 1e-4f) pan = std::clamp(local.x / distance, -1.0f, 1.0f) * blend;
        }
    }
    m_backend->SetGain(id, gain, pan);
}

void AudioSystem::Tick(float seconds) {
    // Written as a negated comparison so that NaN is turned away along with negative time.
    if (m_paused || !(seconds >= 0.0f)) return;
    std::vector<VoiceId> ended;
    for (auto& [id, v] : m_voices) {
        if (v.fresh) {
            v.fresh = false;
            continue;
        }
        if (v.paused) continue;
        double dt = seconds;
        if (v.delay > 0.0) {
            if (dt < v.delay) {
                v.delay -= dt;
                continue;
            }
            // What is left of the frame after the delay counts as playing time: a delay of 0.05 in
            // a step of 0.08 puts the position at 0.03.
            dt -= v.delay;
            v.delay = 0.0;
            v.sounding = true;
            m_backend->Start(id, v.clip, v.loop);
        }
        v.position += dt;
        const double length = v.clip ? v.clip->length() : 0.0;
        if (v.loop && length > 0.0) {
            // Keeps the overshoot, so a 2 second clip at 2.3 continues from 0.3. A looping clip of
            // zero length does not come here and ends through the branch below.
            v.position = std::fmod(v.position, length);
        } else if (v.position >= length) {
            ended.push_back(id);
            continue;
        }
        UpdateGain(id, v);
    }
    // Finished voices are erased in a second pass because erasing inside the loop above would
    // invalidate its iterator. The source forgets its id first, so it holds no id of a removed
    // voice.
    for (VoiceId id : ended) {
        auto it = m_voices.find(id);
        if (it->second.source) it->second.source->VoiceEnded();
        if (it->second.sounding) m_backend->Stop(id);
        m_voices.erase(it);
    }
}

}  // namespace engine
