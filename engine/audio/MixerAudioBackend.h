#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Sound through SDL2_mixer on the default output device, for windowed runs. Each voice gets a mixer
// channel of its own (more are allocated as needed); clips are converted to the device's format once
// and kept while the clip lives.
class MixerAudioBackend final : public AudioBackend {
public:
    MixerAudioBackend();
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    // Opens the device; false (logged) when there is none, in which case the backend stays silent.
    bool Open();
    bool isOpen() const { return m_open; }

    const char* name() const override { return "sdl-mixer"; }
    void Start(VoiceId voice, const std::shared_ptr<AudioClip>& clip, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetGain(VoiceId voice, float gain, float pan) override;
    void SetPaused(bool paused) override;

private:
    struct Converted;
    Converted* ChunkFor(const std::shared_ptr<AudioClip>& clip);
    int FreeChannel();

    bool m_open = false;
    bool m_ownsSubsystem = false;
    int m_frequency = 0;
    unsigned short m_format = 0;
    int m_deviceChannels = 0;
    int m_channelCount = 0;
    std::map<VoiceId, int> m_channels;
    std::vector<bool> m_busy;
    std::map<const AudioClip*, std::unique_ptr<Converted>> m_chunks;
};

}  // namespace engine
