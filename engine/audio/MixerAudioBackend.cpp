/*
 * Plays voices through SDL_mixer, giving each sounding voice a mixer channel of its own. Open has
 * to succeed first; until then the playback calls return without effect. Start converts the clip
 * to the device format through a cache, takes a free channel and records the pairing, which
 * SetGain and Stop later look up by voice id. A channel counts as busy until Stop releases it,
 * even if its sound has already run out.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

// A clip's samples in the device format. The chunk plays straight out of `bytes` without owning
// them, so both must live together and `bytes` must not be resized once the chunk exists. The weak
// pointer lets the cache notice a dead clip without keeping it alive.
struct MixerAudioBackend::Converted {
    std::weak_ptr<AudioClip> clip;
    std::vector<Uint8> bytes;
    Mix_Chunk* chunk = nullptr;
    ~Converted() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

MixerAudioBackend::MixerAudioBackend() = default;

MixerAudioBackend::~MixerAudioBackend() {
    if (!m_open) return;
    // Channels stop before their chunks are freed, and the chunks go before the mixer closes.
    Mix_HaltChannel(-1);
    m_chunks.clear();
    Mix_CloseAudio();
    if (m_ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {

// Keeps what the sound libraries print on their own (ALSA's "cannot find card" lines and the like) off
// the terminal while the device is looked for: a missing device is reported in one line of ours.
class QuietStderr {
public:
    QuietStderr() {
        // Flushed on both sides of the switch, so buffered text goes where stderr pointed when it
        // was written.
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        // Without a saved descriptor stderr stays as it is, since it could not be restored.
        if (m_saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (m_saved >= 0) {
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int m_saved = -1;
};

constexpr const char* kNoDevice = "no audio device: sound is silent";

}  // namespace

bool MixerAudioBackend::Open() {
    if (m_open) return true;
    bool opened = false;
    {
        // The inner scope gives stderr back before the warning below is logged.
        QuietStderr quiet;
        if (!SDL_WasInit(SDL_INIT_AUDIO)) {
            // Ownership is noted only when the subsystem was started here, so one already running
            // is left up.
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) m_ownsSubsystem = true;
        }
        if (SDL_WasInit(SDL_INIT_AUDIO)) {
            opened = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
            if (!opened && m_ownsSubsystem) {
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
                m_ownsSubsystem = false;
            }
        }
    }
    if (!opened) {
        Log::Warning(kNoDevice);
        return false;
    }
    // Conversions target the format the mixer reports, which can differ from the one requested.
    Mix_QuerySpec(&m_frequency, &m_format, &m_deviceChannels);
    m_channelCount = Mix_AllocateChannels(32);
    m_busy.assign(static_cast<std::size_t>(m_channelCount), false);
    m_open = true;
    return true;
}

MixerAudioBackend::Converted* MixerAudioBackend::ChunkFor(const std::shared_ptr<AudioClip>& clip) {
    // Forget conversions of clips that are gone (their address may come back for a new clip).
    for (auto it = m_chunks.begin(); it != m_chunks.end();)
        it = it->second->clip.expired() ? m_chunks.erase(it) : std::next(it);
    if (auto it = m_chunks.find(clip.get()); it != m_chunks.end()) return it->second.get();

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()), clip->frequency(),
                          m_format, static_cast<Uint8>(m_deviceChannels), m_frequency) < 0) {
        Log::Warning("audio: clip '" + clip->name() + "' cannot be converted: " + SDL_GetError());
        return nullptr;
    }
    auto conv = std::make_unique<Converted>();
    conv->clip = clip;
    const std::size_t srcBytes = clip->data().size() * sizeof(std::int16_t);
    // SDL converts in place, so the buffer needs room for the largest intermediate size: 2000
    // source bytes with a len_mult of 4 take 8000.
    conv->bytes.resize(
        std::max<std::size_t>(1, srcBytes * static_cast<std::size_t>(std::max(1, cvt.len_mult))));
    std::memcpy(conv->bytes.data(), clip->data().data(), srcBytes);
    cvt.buf = conv->bytes.data();
    cvt.len = static_cast<int>(srcBytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Warning("audio: clip '" + clip->name() + "' cannot be converted: " + SDL_GetError());
        return nullptr;
    }
    conv->bytes.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    conv->chunk = Mix_QuickLoad_RAW(conv->bytes.data(), static_cast<Uint32>(conv->bytes.size()));
    if (!conv->chunk) return nullptr;
    Converted* raw = conv.get();
    m_chunks.emplace(clip.get(), std::move(conv));
    return raw;
}

int MixerAudioBackend::FreeChannel() {
    for (int i = 0; i < m_channelCount; ++i)
        if (!m_busy[static_cast<std::size_t>(i)]) return i;
    // With all 32 channels busy this grows to 64, and the repeated search returns channel 32. No
    // growth means -1, which also ends the recursion.
    const int grown = Mix_AllocateChannels(m_channelCount * 2);
    if (grown <= m_channelCount) return -1;
    m_channelCount = grown;
    m_busy.resize(static_cast<std::size_t>(grown), false);
    return FreeChannel();
}

void MixerAudioBackend::Start(VoiceId voice, const std::shared_ptr<AudioClip>& clip, bool loop) {
    if (!m_open || !clip || clip->data().empty()) return;
    // Restarting a voice id first releases the channel it held.
    Stop(voice);
    Converted* conv = ChunkFor(clip);
    if (!conv) return;
    const int channel = FreeChannel();
    if (channel < 0) return;
    // Silent until the audio system sets the voice's gain (next call): a muted voice must not sound
    // for the device's first buffer at the channel's last volume.
    Mix_Volume(channel, 0);
    if (Mix_PlayChannel(channel, conv->chunk, loop ? -1 : 0) < 0) return;
    // Recorded only once playback has begun, so a failed start leaves the channel free.
    m_busy[static_cast<std::size_t>(channel)] = true;
    m_channels[voice] = channel;
}

void MixerAudioBackend::Stop(VoiceId voice) {
    auto it = m_channels.find(voice);
    if (it == m_channels.end()) return;
    Mix_HaltChannel(it->second);
    m_busy[static_cast<std::size_t>(it->second)] = false;
    m_channels.erase(it);
}

void MixerAudioBackend::SetGain(VoiceId voice, float gain, float pan) {
    auto it = m_channels.find(voice);
    if (it == m_channels.end()) return;
    Mix_Volume(it->second, static_cast<int>(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
    pan = std::clamp(pan, -1.0f, 1.0f);
    // Panning only lowers the far side: pan 0.5 gives left 127 and right 255, and the centre keeps
    // both at 255.
    const auto left = static_cast<Uint8>(std::clamp(1.0f - pan, 0.0f, 1.0f) * 255.0f);
    const auto right = static_cast<Uint8>(std::clamp(1.0f + pan, 0.0f, 1.0f) * 255.0f);
    Mix_SetPanning(it->second, left, right);
}

void MixerAudioBackend::SetPaused(bool paused) {
    if (!m_open) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace engine
