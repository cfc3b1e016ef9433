#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// An image in memory: RGBA, 8 bits per channel, rows stored from the image's top row down (the order
// of the file and of a GL upload, so texture coordinate v = 0 is the top row). Loaded from PNG files
// as a resource ("UI/Texture/bg" → "UI/Texture/bg.png"), or made from pixels at run time. Immutable
// once made, so a renderer may upload it once.
class Texture {
public:
    static std::vector<std::string> Extensions() { return {".png"}; }
    static std::shared_ptr<Texture> LoadFile(const std::filesystem::path& file, const std::string& path,
                                             std::string& error);
    // Null when the pixel count does not match width × height × 4 or a size is not positive.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                               std::string path = {});

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    // The resource path it was loaded from; empty for a texture made at run time.
    const std::string& path() const { return m_path; }
    // RGBA of the pixel in column x, row y counted from the top; zero outside the image.
    std::uint32_t PixelAt(int x, int y) const;

    // Writes the image as a PNG file; false with the reason when it cannot.
    bool SavePng(const std::filesystem::path& file, std::string* error = nullptr) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
    std::string m_path;
};

}  // namespace engine
