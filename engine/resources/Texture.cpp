/*
 * Moves pictures between PNG files and RGBA pixels in memory. LoadFile reads the whole file, lets
 * stb_image decode it and hands the result to FromPixels, which checks the sizes and fills in the
 * Texture. SavePng goes the other way through PngEncoder. Failures come back as null or false, and
 * the file paths also give a reason as text.
 */
#include "engine/resources/Texture.h"

#include <fstream>
#include <iterator>

#include <stb_image.h>

#include "engine/resources/PngEncoder.h"

namespace engine {

std::shared_ptr<Texture> Texture::LoadFile(const std::filesystem::path& file, const std::string& path,
                                           std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return nullptr;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        error = "is empty";
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb expand every image to RGBA, whatever the file holds; `channels`
    // receives the file's own count and is not used.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        const char* reason = stbi_failure_reason();
        error = std::string("is not a readable PNG image (") + (reason ? reason : "unknown reason") + ")";
        return nullptr;
    }
    // The decoded buffer belongs to stb, so the pixels are copied out before it is freed.
    std::vector<std::uint8_t> pixels(data,
                                     data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    return FromPixels(w, h, std::move(pixels), path);
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                             std::string path) {
    if (width <= 0 || height <= 0) return nullptr;
    // PixelAt relies on this match: any coordinate inside the sizes then indexes within m_pixels.
    if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) return nullptr;
    auto t = std::make_shared<Texture>();
    t->m_width = width;
    t->m_height = height;
    t->m_pixels = std::move(rgba);
    t->m_path = std::move(path);
    return t;
}

std::uint32_t Texture::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * 4;
    // Red lands in the top byte and alpha in the lowest, so opaque red is 0xFF0000FF. With a width
    // of 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    return static_cast<std::uint32_t>(m_pixels[i]) << 24 | static_cast<std::uint32_t>(m_pixels[i + 1]) << 16 |
           static_cast<std::uint32_t>(m_pixels[i + 2]) << 8 | static_cast<std::uint32_t>(m_pixels[i + 3]);
}

bool Texture::SavePng(const std::filesystem::path& file, std::string* error) const {
    if (m_pixels.empty()) {
        if (error) *error = "the texture has no pixels";
        return false;
    }
    const std::string bytes = PngEncoder::Encode(m_width, m_height, m_pixels);
    if (bytes.empty()) {
        if (error) *error = "cannot encode the picture for " + file.string();
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so the one check below catches a failed open, write or
    // flush.
    out.close();
    if (!out) {
        // A half-written picture would read as a broken file later: leave none.
        std::error_code ec;
        // The error code overload keeps a failed removal from throwing; the caller still gets the
        // write error.
        std::filesystem::remove(file, ec);
        if (error) *error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace engine
