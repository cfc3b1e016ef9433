/*
 * Parses an atlas's JSON into a map of sprites that share one texture. Loading goes in order: the
 * document, then the texture, whose size is needed to check the rectangles, then each entry. The
 * first problem stops the load with a message in `error` and a null result, so a half-filled atlas
 * is never handed out.
 */
#include "engine/ui/SpriteAtlas.h"

#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/resources/Texture.h"
#include "engine/ui/Sprite.h"

namespace engine {

namespace {
// Accepts an array of exactly `count` numbers. On failure `out` may already be partly written, so
// callers must not use it then.
bool ReadNumbers(const nlohmann::json& j, std::size_t count, float* out) {
    if (!j.is_array() || j.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}
}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::LoadFile(const std::filesystem::path& file, const std::string& path,
                                                   std::string& error) {
    std::optional<nlohmann::json> doc = ReadJsonFile(file, error);
    if (!doc) return nullptr;
    // The object check comes first because the keyed access here and value() further down need an
    // object.
    if (!doc->is_object() || !doc->contains("texture") || !(*doc)["texture"].is_string()) {
        error = "needs a \"texture\" path";
        return nullptr;
    }
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->m_path = path;
    const std::string texturePath = (*doc)["texture"].get<std::string>();
    atlas->m_texture = Resources::Get().Load<Texture>(texturePath);
    if (!atlas->m_texture) {
        error = "names the texture '" + texturePath + "', which cannot be loaded";
        return nullptr;
    }
    const float texW = static_cast<float>(atlas->m_texture->width());
    const float texH = static_cast<float>(atlas->m_texture->height());
    // A missing "sprites" key counts as an empty list and gives a valid atlas without sprites.
    const nlohmann::json sprites = doc->value("sprites", nlohmann::json::array());
    if (!sprites.is_array()) {
        error = "\"sprites\" should be an array";
        return nullptr;
    }
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const nlohmann::json& s = sprites[i];
        const std::string where = "sprite " + std::to_string(i);
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
            s["name"].get<std::string>().empty()) {
            error = where + " needs a name";
            return nullptr;
        }
        const std::string name = s["name"].get<std::string>();
        float rect[4];
        if (!s.contains("rect") || !ReadNumbers(s["rect"], 4, rect)) {
            error = "sprite '" + name + "' needs \"rect\": [x, y, w, h]";
            return nullptr;
        }
        // Touching the far edge is allowed: in a texture 256 wide, x 192 with w 64 ends at 256 and
        // passes, while x 193 fails. Zero-sized rectangles are refused.
        if (rect[0] < 0 || rect[1] < 0 || rect[2] <= 0 || rect[3] <= 0 || rect[0] + rect[2] > texW ||
            rect[1] + rect[3] > texH) {
            error = "sprite '" + name + "' lies outside its texture";
            return nullptr;
        }
        // emplace would silently keep the first entry of a repeated name, so duplicates are
        // reported here.
        if (atlas->m_sprites.count(name)) {
            error = "names the sprite '" + name + "' twice";
            return nullptr;
        }
        auto sprite = std::make_shared<Sprite>();
        sprite->name = name;
        // The same "atlas:name" form that Sprite::Find splits, so a stored path leads back to this
        // sprite.
        sprite->path = path + ":" + name;
        sprite->texture = atlas->m_texture;
        sprite->offset = {rect[0], rect[1]};
        sprite->pixelSize = {rect[2], rect[3]};
        float v[4];
        // Without this key the sprite keeps its default centred pivot; a key that is present but
        // malformed is an error.
        if (s.contains("pivot")) {
            if (!ReadNumbers(s["pivot"], 2, v)) {
                error = "sprite '" + name + "': \"pivot\" should be [x, y]";
                return nullptr;
            }
            sprite->pivot = {v[0], v[1]};
        }
        if (s.contains("border")) {
            if (!ReadNumbers(s["border"], 4, v)) {
                error = "sprite '" + name + "': \"border\" should be [left, bottom, right, top]";
                return nullptr;
            }
            sprite->border = {v[0], v[1], v[2], v[3]};
        }
        atlas->m_sprites.emplace(name, std::move(sprite));
    }
    return atlas;
}

// Callers share the atlas's own sprite object, so changing it affects everyone who holds it.
std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& name) const {
    auto it = m_sprites.find(name);
    return it == m_sprites.end() ? nullptr : it->second;
}

std::vector<std::string> SpriteAtlas::names() const {
    std::vector<std::string> out;
    // The map is ordered, so names come out sorted rather than in file order.
    for (const auto& [n, s] : m_sprites)
        out.push_back(n);
    return out;
}

}  // namespace engine
