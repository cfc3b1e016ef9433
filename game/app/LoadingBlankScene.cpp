/*
 * Frees the cached assets nothing references as the blank scene starts, keeping the count in
 * `unloaded`.
 */
#include "game/app/LoadingBlankScene.h"

#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"

namespace game {

COLOSSUS_COMPONENT(LoadingBlankScene);

void LoadingBlankScene::Start() {
    unloaded = gameObject()->world().resources().UnloadUnusedAssets();
}

}  // namespace game
