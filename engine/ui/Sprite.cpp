/*
 * Builds sprites from whole images and finds them by path, either as an image resource or as an
 * entry of an atlas. SpriteRef puts a lazy cache on top, looking its path up when the sprite is
 * first asked for.
 */
#include "engine/ui/Sprite.h"

#include "engine/resources/Resources.h"
#include "engine/resources/Texture.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::LoadFile(const std::filesystem::path&, const std::string& path,
                                         std::string& error) {
    std::shared_ptr<Texture> texture = Resources::Get().Load<Texture>(path);
    if (!texture) {
        error = "is not a readable image";
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    const auto slash = path.rfind('/');
    // "UI/Sprite/icon" is named "icon"; a path without a slash is used whole.
    s->name = slash == std::string::npos ? path : path.substr(slash + 1);
    s->path = path;
    s->texture = texture;
    s->pixelSize = glm::vec2(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    return s;
}

std::shared_ptr<Sprite> Sprite::Find(const std::string& path) {
    if (path.empty()) return nullptr;
    // Splits at the last colon: "UI/Game:icon_gold" loads the atlas "UI/Game" and asks it for
    // "icon_gold".
    const auto colon = path.rfind(':');
    if (colon == std::string::npos) return Resources::Get().Load<Sprite>(path);
    std::shared_ptr<SpriteAtlas> atlas = Resources::Get().Load<SpriteAtlas>(path.substr(0, colon));
    return atlas ? atlas->GetSprite(path.substr(colon + 1)) : nullptr;
}

glm::vec2 Sprite::uvTopLeft() const {
    if (!texture) return glm::vec2(0.0f);
    return offset / glm::vec2(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
}

glm::vec2 Sprite::uvBottomRight() const {
    if (!texture) return glm::vec2(1.0f);
    return (offset + pixelSize) /
           glm::vec2(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
}

std::shared_ptr<Sprite> SpriteRef::Get() const {
    if (!m_resolved) {
        // Set before the lookup, so a failed one is remembered too and not retried until
        // Invalidate.
        m_resolved = true;
        if (!m_sprite && !m_path.empty()) m_sprite = Sprite::Find(m_path);
    }
    return m_sprite;
}

void SpriteRef::Set(std::shared_ptr<Sprite> sprite) {
    // The path must be read before the pointer is moved from.
    m_path = sprite ? sprite->path : std::string();
    m_sprite = std::move(sprite);
    m_resolved = true;
}

}  // namespace engine
