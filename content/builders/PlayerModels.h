#pragma once

#include <memory>
#include <string>

namespace engine {
class Mesh;
}

namespace content {

// Low-poly meshes of the player's things, made with the art kit: the weapon models (by WeaponPrefab;
// +z is the muzzle's direction, the grip at the origin), the first-person arm segments and the
// platforms the player stands on.
class PlayerModels {
public:
    enum class Kind { Sniper, GoldSniper, Rocket, Detonator, Rifle, DoubleBarrel, Bow, Crossbow, Spear, Tomahawk };
    static Kind KindOf(const std::string& prefab);

    static std::shared_ptr<engine::Mesh> Weapon(const std::string& prefab);
    // An arm segment `length` long along +z from its joint (sleeve or skin).
    static std::shared_ptr<engine::Mesh> ArmSegment(const std::string& name, float length, float radius, bool skin);
    static std::shared_ptr<engine::Mesh> Hand(const std::string& name);
    // The platforms for camera types 3 (rooftop), 2 (car roof) and 1 (helicopter floor). Each level's
    // set brings its own ground (the sea in the harbour), so the rig carries none.
    static std::shared_ptr<engine::Mesh> Rooftop();
    static std::shared_ptr<engine::Mesh> CarRoof();
    static std::shared_ptr<engine::Mesh> AircraftFloor();
};

}  // namespace content
