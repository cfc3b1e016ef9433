#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Sound data in memory: 16-bit signed PCM samples, channels interleaved. A resource loaded from an
// uncompressed RIFF/WAVE file ("<path>.wav", PCM, 8- or 16-bit, any rate and channel count), or made at
// run time.
class AudioClip {
public:
    static std::vector<std::string> Extensions() { return {".wav"}; }
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file, const std::string& path,
                                               std::string& error);
    // Parses the bytes of a WAVE file; null with the reason on a malformed or unsupported one.
    static std::shared_ptr<AudioClip> FromWave(const std::vector<std::uint8_t>& bytes, std::string name,
                                               std::string& error);
    // A run-time clip of silence with the given shape; null for a non-positive channel count or rate.
    static std::shared_ptr<AudioClip> Create(std::string name, std::size_t frames, int channels,
                                             int frequency);

    const std::string& name() const { return m_name; }
    // The resource path, empty for run-time clips.
    const std::string& path() const { return m_path; }
    int channels() const { return m_channels; }
    int frequency() const { return m_frequency; }
    // Sample frames (one sample per channel each).
    std::size_t samples() const {
        return m_channels > 0 ? m_data.size() / static_cast<std::size_t>(m_channels) : 0;
    }
    // Seconds.
    float length() const;
    const std::vector<std::int16_t>& data() const { return m_data; }
    std::vector<std::int16_t>& data() { return m_data; }

private:
    std::string m_name;
    std::string m_path;
    int m_channels = 1;
    int m_frequency = 44100;
    std::vector<std::int16_t> m_data;
};

}  // namespace engine
