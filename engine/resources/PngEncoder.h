#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Encodes RGBA pictures (8 bits a channel, rows from the top) as compressed PNG bytes: each row gets
// the PNG filter that leaves the smallest residue, and the rows are deflated by zlib at its strongest
// level. The same pixels always give the same bytes (no time stamps or text chunks), so generated
// content stays byte-identical from build to build.
class PngEncoder {
public:
    // Empty when a size is not positive or the pixel count is not width × height × 4.
    static std::string Encode(int width, int height, const std::vector<std::uint8_t>& rgba);
    static std::string Encode(int width, int height, const std::uint8_t* rgba, std::size_t size);
};

}  // namespace engine
