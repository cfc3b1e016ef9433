#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace content {

class BuildContext;

// The player's rig of "GameScene": the PlayerView with its yaw and pitch pivots, the camera-control
// group (intro and shakes), the scope-mode cameras, muzzle and weapon mount, the first-person rig with
// its camera, arms and WeaponController, the follow-camera rig, the post-processing volume, the three
// platforms (rooftop, car, aircraft). The player sits at kEyeHeight above the city
// origin looking along +z.
class PlayerRig {
public:
    static constexpr float kEyeHeight = 30.0f;
    // The render layer of the weapon models in hand, which the scope's shot camera does not draw.
    static constexpr int kWeaponLayer = 3;
    // The air strike template the scene's rig carries (built before the scenes).
    static constexpr const char* kAirStrike = "Entities/Prefabs/AirStrike";
    // The aim's rest direction: degrees down and to the right of the view's own facing.
    static constexpr float kRestPitch = 11.0f;
    static constexpr float kRestYaw = 5.0f;
    // Where the weapon in hand hangs below and right of the eye (camera space, +z ahead): so far out
    // that its stock leaves the picture at the lower right corner, its scope reads at a tenth of the
    // width and its muzzle ends short of the middle, clear of the street where the giants walk.
    static constexpr glm::vec3 kWeaponMount{0.24f, -0.42f, 0.75f};
    // The shot camera's place in the camera group, on the view's centre line ahead of the eye.
    static constexpr glm::vec3 kShotCameraPlace{0.0f, 0.0f, 0.35f};
    // The first-person weapon layer (the rig camera draws it with the arms).
    static constexpr int kFpsLayer = 8;

    // Builds the rig in `world` as objects under construction (World::EndBuild activates them) under
    // one root "PlayerRig"; when `ctx` is given, the controllers it uses are written too (the intro has
    // one clip per level index). Returns the root.
    static engine::GameObject* Build(engine::World& world, BuildContext* ctx, const std::vector<int>& levelIndices);
    // The rig of "GameScene", with an intro per level index of the shipped level table.
    static engine::GameObject* BuildForScene(BuildContext& ctx);
    // The level indices of the shipped level table that have an intro (not -1), sorted, unique.
    static std::vector<int> LevelIndicesOfTable(BuildContext& ctx);
};

}  // namespace content
