/*
 * Turns raw RGBA rows into the bytes of a PNG held in a string. The pointer overload of Encode
 * does the work, and the vector one only forwards to it. For each row, FilterRow produces five
 * candidates and Cost ranks them; the winner goes into one buffer behind its filter number. That
 * buffer is compressed in a single call, then Chunk frames the header, the data and the end marker
 * in the order PNG requires. Nothing is kept between calls, and an empty string signals failure.
 */
#include "engine/resources/PngEncoder.h"

#include <array>
#include <cstdlib>

#include <zlib.h>

namespace engine {

namespace {

void PutBE32(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>((v >> 24) & 0xFF));
    out.push_back(static_cast<char>((v >> 16) & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
    out.push_back(static_cast<char>(v & 0xFF));
}

// The length field counts only the data, while the checksum covers the type and the data. That is
// why `start` is taken after the length has been written.
void Chunk(std::string& out, const char type[4], const std::string& data) {
    PutBE32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.append(type, 4);
    out += data;
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(out.data() + start),
                            static_cast<uInt>(out.size() - start));
    PutBE32(out, static_cast<std::uint32_t>(crc));
}

// Picks whichever neighbour (left, above, above-left) lies nearest to a + b - c. Ties must go to
// a, then b, then c, because a decoder repeats the same choice to undo the filter. With a=10,
// b=20, c=15, p is 15 and c wins at distance 0.
int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Row `row` filtered with `type` into `out` (without the type byte). `prev` is the row above, or
// null for the first row.
void FilterRow(int type, const std::uint8_t* row, const std::uint8_t* prev, std::size_t stride,
               std::uint8_t* out) {
    // Filters predict a byte from the same channel of the neighbouring pixel, hence a step of one
    // whole RGBA pixel. Neighbours beyond the left or top edge count as 0.
    constexpr std::size_t bpp = 4;
    for (std::size_t i = 0; i < stride; ++i) {
        const int x = row[i];
        const int a = i >= bpp ? row[i - bpp] : 0;
        const int b = prev ? prev[i] : 0;
        const int c = prev && i >= bpp ? prev[i - bpp] : 0;
        int v = x;
        switch (type) {
            case 1: v = x - a; break;
            case 2: v = x - b; break;
            case 3: v = x - (a + b) / 2; break;
            case 4: v = x - Paeth(a, b, c); break;
            default: break;
        }
        // Differences wrap modulo 256, which a decoder reverses by adding. For type 3 with x=5,
        // a=10, b=20, v is 5 - 15 = -10, stored as 246; Cost counts that as 10.
        out[i] = static_cast<std::uint8_t>(v & 0xFF);
    }
}

// The usual heuristic: the filter whose output, read as signed bytes, sums to the least magnitude.
std::uint64_t Cost(const std::uint8_t* data, std::size_t size) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < size; ++i)
        sum += data[i] < 128 ? data[i] : 256u - data[i];
    return sum;
}

}  // namespace

std::string PngEncoder::Encode(int width, int height, const std::vector<std::uint8_t>& rgba) {
    return Encode(width, height, rgba.data(), rgba.size());
}

std::string PngEncoder::Encode(int width, int height, const std::uint8_t* rgba, std::size_t size) {
    if (width <= 0 || height <= 0 || !rgba ||
        size != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return {};
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // One extra byte per row holds the filter number: a 2×2 picture has a stride of 8 and needs 18
    // bytes.
    std::vector<std::uint8_t> raw((stride + 1) * static_cast<std::size_t>(height));
    std::array<std::vector<std::uint8_t>, 5> trial;
    for (auto& t : trial)
        t.resize(stride);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba + stride * static_cast<std::size_t>(y);
        // Prediction uses the original row above, not its filtered form, since a decoder has
        // already restored that row when it reaches this one.
        const std::uint8_t* prev = y > 0 ? row - stride : nullptr;
        int best = 0;
        std::uint64_t bestCost = 0;
        for (int type = 0; type < 5; ++type) {
            FilterRow(type, row, prev, stride, trial[static_cast<std::size_t>(type)].data());
            const std::uint64_t cost = Cost(trial[static_cast<std::size_t>(type)].data(), stride);
            // Type 0 sets the starting cost. The strict comparison leaves a tie with the lower
            // filter number, so the choice is deterministic.
            if (type == 0 || cost < bestCost) best = type, bestCost = cost;
        }
        std::uint8_t* out = raw.data() + (stride + 1) * static_cast<std::size_t>(y);
        out[0] = static_cast<std::uint8_t>(best);
        std::copy(trial[static_cast<std::size_t>(best)].begin(), trial[static_cast<std::size_t>(best)].end(),
                  out + 1);
    }

    // zsize goes in as the capacity and comes back as the length actually written, so the string
    // is trimmed afterwards.
    uLongf zsize = compressBound(static_cast<uLong>(raw.size()));
    std::string z(zsize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(z.data()), &zsize, raw.data(), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return {};
    z.resize(zsize);

    std::string ihdr;
    PutBE32(ihdr, static_cast<std::uint32_t>(width));
    PutBE32(ihdr, static_cast<std::uint32_t>(height));
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, adaptive filters, no interlace

    std::string png("\x89PNG\r\n\x1a\n", 8);
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

}  // namespace engine
