#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

// Where sound goes. The audio system keeps the time of every voice itself (so playing, ending and
// looping behave the same with every backend) and tells the backend only when a voice starts or stops
// and how loud it is.
class AudioBackend {
public:
    using VoiceId = std::uint64_t;
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    virtual void Start(VoiceId voice, const std::shared_ptr<AudioClip>& clip, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // gain 0..1; pan -1 (left) .. 1 (right).
    virtual void SetGain(VoiceId voice, float gain, float pan) = 0;
    virtual void SetPaused(bool paused) = 0;
};

}  // namespace engine
