/*
 * Forwards PNG encoding to the engine's encoder and CRC-32 to zlib.
 */
#include "content/builders/PngWriter.h"

#include <zlib.h>

#include "engine/resources/PngEncoder.h"

namespace content {

std::uint32_t PngWriter::Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
    // Passing the result for one block as crc continues the checksum over the next.
    return static_cast<std::uint32_t>(crc32(crc, data, static_cast<uInt>(size)));
}

std::string PngWriter::Encode(int width, int height, const std::vector<std::uint8_t>& rgba) {
    return engine::PngEncoder::Encode(width, height, rgba);
}

}  // namespace content
