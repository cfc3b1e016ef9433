#pragma once

#include <memory>
#include <string>

namespace engine {
class Sprite;
}

namespace game {

// The game's two sprite atlases, by resource name "UI/" + the type's name.
enum class AtlasType { Game = 0, Weapon = 1 };

// Sprite lookup in the game's atlases. The atlas of a type is loaded on the first lookup of that type;
// each sprite is cached by name after its first lookup (one cache per world). A missing atlas or name
// yields null.
class UGUIAtlas {
public:
    static std::shared_ptr<engine::Sprite> GetSprite(AtlasType type, const std::string& name);
    // "Game", "Weapon".
    static const char* TypeName(AtlasType type);
};

}  // namespace game
