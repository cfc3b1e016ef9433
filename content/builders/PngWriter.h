#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

// Encodes RGBA pixels (8 bits per channel, rows from the top) as PNG bytes. The image data is stored
// without compression (zlib "stored" blocks): the content build makes small generated pictures, and
// the bytes stay exactly reproducible.
class PngWriter {
public:
    // Empty when the pixel count does not match width × height × 4 or a size is not positive.
    static std::string Encode(int width, int height, const std::vector<std::uint8_t>& rgba);
    static std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
    static std::uint32_t Adler32(const std::uint8_t* data, std::size_t size);
};

}  // namespace content
