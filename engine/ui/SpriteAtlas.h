#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Sprite;
class Texture;

// Named sprites cut from one texture. The resource is a JSON file "<path>.atlas":
//
//   { "texture": "UI/GameAtlas",
//     "sprites": [ { "name": "icon_gold", "rect": [x, y, w, h], "pivot": [0.5, 0.5],
//                    "border": [left, bottom, right, top] } ] }
//
// `texture` is a resource path; each rect is in pixels from the image's top-left corner and must lie
// inside the image; names are unique. `pivot` and `border` may be left out.
class SpriteAtlas {
public:
    static std::vector<std::string> Extensions() { return {".atlas"}; }
    static std::shared_ptr<SpriteAtlas> LoadFile(const std::filesystem::path& file, const std::string& path,
                                                 std::string& error);

    // Null for an unknown name.
    std::shared_ptr<Sprite> GetSprite(const std::string& name) const;
    std::vector<std::string> names() const;
    std::size_t spriteCount() const { return m_sprites.size(); }
    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    std::shared_ptr<Texture> m_texture;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> m_sprites;
};

}  // namespace engine
