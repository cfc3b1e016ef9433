#pragma once

#include <memory>
#include <string>

namespace engine {
class Texture;
}

namespace game {

// Textures of the UI by name: the resource "UI/Texture/" + name; null when missing.
class UGUITexture {
public:
    static std::shared_ptr<engine::Texture> Getexture(const std::string& name);
};

}  // namespace game
