/*
 * Turns a pixel buffer into a complete PNG held in memory. Encode puts a filter byte before each
 * row, wraps the result in a zlib stream of stored blocks and packs it into chunks, with Adler32
 * closing the stream and Crc32 closing each chunk. The functions keep no state between calls apart
 * from a lookup table filled on first use.
 */
#include "content/builders/PngWriter.h"

#include <algorithm>
#include <array>

namespace content {

namespace {

// Entry n is the CRC remainder of byte n after its eight bit steps, so Crc32 needs one lookup per
// byte.
std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

// PNG and the zlib trailer store numbers with the high byte first, whatever the host's order.
void PutBE32(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>((v >> 24) & 0xFF));
    out.push_back(static_cast<char>((v >> 16) & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
    out.push_back(static_cast<char>(v & 0xFF));
}

// The length counts the data alone, but the checksum covers the type as well.
void Chunk(std::string& out, const char type[4], const std::string& data) {
    PutBE32(out, static_cast<std::uint32_t>(data.size()));
    std::string typed(type, 4);
    typed += data;
    out += typed;
    PutBE32(out, PngWriter::Crc32(reinterpret_cast<const std::uint8_t*>(typed.data()), typed.size()));
}

}  // namespace

// Inverting on entry and exit lets a caller pass an earlier result as crc and go on with the next
// piece.
std::uint32_t PngWriter::Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
    static const std::array<std::uint32_t, 256> table = MakeCrcTable();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// The single byte 97 gives a = 98 and b = 98, so 0x00620062. Empty input gives 1.
std::uint32_t PngWriter::Adler32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t a = 1, b = 0;
    for (std::size_t i = 0; i < size; ++i) {
        a = (a + data[i]) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

std::string PngWriter::Encode(int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return {};
    // Each row: filter type 0 (none), then the pixels.
    std::vector<std::uint8_t> raw;
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    raw.reserve((stride + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const auto row = rgba.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(y));
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(stride));
    }

    std::string z;
    z.push_back(static_cast<char>(0x78));
    z.push_back(static_cast<char>(0x01));
    std::size_t at = 0;
    do {
        // A stored block holds at most 65535 bytes, as its length has 16 bits. A 256 by 256
        // picture has 262400 raw bytes and takes five blocks, the last with 260.
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        z.push_back(static_cast<char>(last ? 1 : 0));
        z.push_back(static_cast<char>(n & 0xFF));
        z.push_back(static_cast<char>((n >> 8) & 0xFF));
        // The format repeats the length inverted, and decoders reject a block where the two
        // disagree.
        z.push_back(static_cast<char>(~n & 0xFF));
        z.push_back(static_cast<char>((~n >> 8) & 0xFF));
        z.append(reinterpret_cast<const char*>(raw.data() + at), n);
        at += n;
    } while (at < raw.size());
    // Taken over the raw rows, not over the block headers.
    PutBE32(z, Adler32(raw.data(), raw.size()));

    std::string ihdr;
    PutBE32(ihdr, static_cast<std::uint32_t>(width));
    PutBE32(ihdr, static_cast<std::uint32_t>(height));
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter set, no interlace

    std::string png("\x89PNG\r\n\x1a\n", 8);
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

}  // namespace content
