/*
 * Turns WAVE bytes into interleaved 16-bit samples, or makes a silent clip of a given shape.
 * LoadFile reads the whole file and hands it to FromWave, which walks the chunks first, noting the
 * format and where the sample data lies, and checks and converts only afterwards. The two chunks
 * may therefore come in either order, and others are skipped. Failures return null with the reason
 * in the error string.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

// Builds the value from single bytes, lowest first, so neither host byte order nor alignment
// matters: 44 AC 00 00 in hex gives 44100.
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

// Divides in double, since a float cannot hold every frame count above 2^24; 22050 frames at 44100
// Hz give 0.5 s.
float AudioClip::length() const {
    return m_frequency > 0 ? static_cast<float>(static_cast<double>(samples()) / m_frequency) : 0.0f;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::size_t frames, int channels,
                                             int frequency) {
    if (channels <= 0 || frequency <= 0) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->m_name = std::move(name);
    clip->m_channels = channels;
    clip->m_frequency = frequency;
    clip->m_data.assign(frames * static_cast<std::size_t>(channels), 0);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file, const std::string& path,
                                               std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The clip is named after the last path component, extension included: "sfx/hit.wav" becomes
    // "hit.wav".
    auto clip = FromWave(bytes, std::filesystem::path(path).filename().string(), error);
    if (clip) clip->m_path = path;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromWave(const std::vector<std::uint8_t>& bytes, std::string name,
                                               std::string& error) {
    const std::size_t size = bytes.size();
    if (size < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return nullptr;
    }
    bool haveFormat = false;
    std::uint16_t channels = 0, bits = 0, blockAlign = 0;
    std::uint32_t rate = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t at = 12;
    // Each chunk has an 8-byte header, a four-character tag and a body size; fewer bytes left over
    // end the walk.
    while (at + 8 <= size) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::uint32_t chunkSize = U32(chunk + 4);
        const std::size_t bodyAt = at + 8;
        // Writers that stream often leave the data size unset: take what the file holds.
        const std::size_t available = std::min<std::size_t>(chunkSize, size - bodyAt);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (available < 16) {
                error = "the format chunk is too short";
                return nullptr;
            }
            const std::uint8_t* f = bytes.data() + bodyAt;
            std::uint16_t format = U16(f);
            channels = U16(f + 2);
            rate = U32(f + 4);
            blockAlign = U16(f + 12);
            bits = U16(f + 14);
            if (format == kFormatExtensible) {
                // The sub-format sits at bytes 24 and 25 of the body, so 26 bytes must be present.
                if (available < 26) {
                    error = "the extensible format chunk is too short";
                    return nullptr;
                }
                format = U16(f + 24);  // the first two bytes of the sub-format GUID
            }
            if (format != kFormatPcm) {
                error = "format " + std::to_string(format) + " is not plain PCM";
                return nullptr;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Points into the caller's bytes, so the samples must be copied out before returning.
            // If there are several data chunks, the last one wins.
            data = bytes.data() + bodyAt;
            dataSize = available;
        }
        // A chunk that claims more than the file holds has no successor to step to.
        if (chunkSize > size - bodyAt) break;
        // A 5-byte body starting at 20 puts the next header at 26.
        at = bodyAt + chunkSize + (chunkSize & 1u);  // chunks are padded to even sizes
    }
    if (!haveFormat) {
        error = "no format chunk";
        return nullptr;
    }
    if (!data) {
        error = "no data chunk";
        return nullptr;
    }
    if (channels == 0 || rate == 0) {
        error = "zero channels or a zero sample rate";
        return nullptr;
    }
    if (bits != 8 && bits != 16) {
        error = std::to_string(bits) + "-bit samples are not supported (8 or 16)";
        return nullptr;
    }
    // The checks above leave at least one channel and 1 or 2 bytes per sample, so this is never
    // zero and can divide below.
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * (bits / 8);
    // A block size of 0 counts as unset and is accepted.
    if (blockAlign != 0 && blockAlign != frameBytes) {
        error = "the block size does not match the channels and sample size";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->m_name = std::move(name);
    clip->m_channels = channels;
    clip->m_frequency = static_cast<int>(rate);
    // For 16-bit stereo a frame is 4 bytes, so 10 bytes give 2 frames and 4 samples.
    const std::size_t frames = dataSize / frameBytes;  // a torn last frame is dropped
    const std::size_t count = frames * channels;
    clip->m_data.resize(count);
    if (bits == 16) {
        for (std::size_t i = 0; i < count; ++i)
            clip->m_data[i] = static_cast<std::int16_t>(U16(data + 2 * i));
    } else {
        // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        for (std::size_t i = 0; i < count; ++i)
            clip->m_data[i] = static_cast<std::int16_t>((static_cast<int>(data[i]) - 128) * 256);
    }
    return clip;
}

}  // namespace engine
