/*
 * Finds sprites by name through a cache held as a service of the current world, so without a world
 * every lookup gives null. GetSprite picks the slot of the atlas type, loads its atlas if that was
 * never tried, and asks the atlas only for names not cached yet.
 */
#include "game/ui/UGUIAtlas.h"

#include <map>

#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"

namespace game {

namespace {

struct AtlasCache {
    explicit AtlasCache(engine::World&) {}
    struct PerType {
        bool loaded = false;
        std::shared_ptr<engine::SpriteAtlas> atlas;
        std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>> sprites;
    };
    PerType types[2];
};

}  // namespace

const char* UGUIAtlas::TypeName(AtlasType type) {
    return type == AtlasType::Weapon ? "Weapon" : "Game";
}

std::shared_ptr<engine::Sprite> UGUIAtlas::GetSprite(AtlasType type, const std::string& name) {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return nullptr;
    AtlasCache::PerType& slot = world->Service<AtlasCache>().types[type == AtlasType::Weapon ? 1 : 0];
    if (!slot.loaded) {
        // Set before the load, so a missing atlas is tried once and not again on each lookup.
        slot.loaded = true;
        slot.atlas = world->resources().Load<engine::SpriteAtlas>(std::string("UI/") + TypeName(type));
    }
    if (auto it = slot.sprites.find(name); it != slot.sprites.end()) return it->second;
    if (!slot.atlas) return nullptr;
    std::shared_ptr<engine::Sprite> sprite = slot.atlas->GetSprite(name);
    // Only found sprites are kept; a missing name asks the atlas again each time.
    if (sprite) slot.sprites.emplace(name, sprite);
    return sprite;
}

}  // namespace game
