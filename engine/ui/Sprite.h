#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Texture;

// A picture on a texture: a rectangle of it with a pivot and nine-slice borders. A sprite is a whole
// PNG ("UI/Sprite/icon" as a resource) or one named entry of a sprite atlas.
//
// Its `path` names it for data: a resource path for a whole image, or the atlas path and the sprite
// name joined by ':' ("UI/Game:icon_gold").
class Sprite {
public:
    static std::vector<std::string> Extensions() { return {".png"}; }
    // A sprite covering the whole image; the texture is shared with Resources' Texture cache.
    static std::shared_ptr<Sprite> LoadFile(const std::filesystem::path& file, const std::string& path,
                                            std::string& error);
    // The sprite a path names (see above); null when the image, the atlas or the name is missing.
    static std::shared_ptr<Sprite> Find(const std::string& path);

    std::string name;
    std::string path;
    std::shared_ptr<Texture> texture;
    // In texture pixels, from the image's top-left corner (x right, y down), as atlas files give them.
    glm::vec2 offset{0.0f};
    glm::vec2 pixelSize{0.0f};
    // Fraction of the sprite (0,0 = bottom-left).
    glm::vec2 pivot{0.5f, 0.5f};
    // Nine-slice borders in pixels: left, bottom, right, top.
    glm::vec4 border{0.0f};

    // Texture coordinates of the sprite's corners: top-left (u0, v0) and bottom-right (u1, v1), with v
    // counted from the image's top row down like the pixel data.
    glm::vec2 uvTopLeft() const;
    glm::vec2 uvBottomRight() const;
    float aspect() const { return pixelSize.y > 0 ? pixelSize.x / pixelSize.y : 1.0f; }
};

// A field holding a sprite: written as its path, resolved on first use.
class SpriteRef {
public:
    SpriteRef() = default;
    explicit SpriteRef(std::string path) : m_path(std::move(path)) {}

    std::string& ResourcePath() { return m_path; }
    const std::string& path() const { return m_path; }
    void Invalidate() {
        m_sprite.reset();
        m_resolved = false;
    }
    std::shared_ptr<Sprite> Get() const;
    // Holds the sprite itself (and its path, so that it is written).
    void Set(std::shared_ptr<Sprite> sprite);
    explicit operator bool() const { return static_cast<bool>(Get()); }

private:
    std::string m_path;
    mutable std::shared_ptr<Sprite> m_sprite;
    mutable bool m_resolved = false;
};

}  // namespace engine
