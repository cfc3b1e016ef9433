/*
 * Loads a UI texture through the shared Resources object, adding the folder prefix to the name.
 */
#include "game/ui/UGUITexture.h"

#include "engine/resources/Resources.h"
#include "engine/resources/Texture.h"

namespace game {

std::shared_ptr<engine::Texture> UGUITexture::Getexture(const std::string& name) {
    return engine::Resources::Get().Load<engine::Texture>("UI/Texture/" + name);
}

}  // namespace game
