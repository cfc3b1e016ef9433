#pragma once

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing and opens no device: the default, for headless runs and tests. The audio system still
// keeps every voice's time, so sources report playing and ending exactly as with a device.
class SilentAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "silent"; }
    void Start(VoiceId, const std::shared_ptr<AudioClip>&, bool) override {}
    void Stop(VoiceId) override {}
    void SetGain(VoiceId, float, float) override {}
    void SetPaused(bool) override {}
};

}  // namespace engine
