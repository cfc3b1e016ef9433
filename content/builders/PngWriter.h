#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

// Encodes RGBA pixels (8 bits per channel, rows from the top) as PNG bytes for the content build:
// compressed by the engine's encoder, and byte-identical for the same pixels.
class PngWriter {
public:
    // Empty when the pixel count does not match width × height × 4 or a size is not positive.
    static std::string Encode(int width, int height, const std::vector<std::uint8_t>& rgba);
    static std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
};

}  // namespace content
