#pragma once

#include <initializer_list>

#include "engine/physics/PhysicsLayers.h"

namespace game {

// The mask of the given layers, usable in constant expressions.
constexpr engine::LayerMask LayerMaskOf(std::initializer_list<int> layers) {
    engine::LayerMask mask = 0;
    for (int layer : layers) mask |= 1 << layer;
    return mask;
}

// The game's physics layers by name, as content/PhysicsLayers.json names them (a test holds the two
// together), and the layer masks the shots and projectiles look at.
struct GameLayers {
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int PlayerWeapon = 3;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int Thrown = 9;
    static constexpr int WeaponMount = 10;
    static constexpr int GiantPartsSecond = 11;
    static constexpr int GiantParts = 12;
    static constexpr int Target13 = 13;
    static constexpr int Target14 = 14;
    static constexpr int Target15 = 15;
    static constexpr int Target16 = 16;
    static constexpr int Target17 = 17;
    static constexpr int Ground = 18;
    static constexpr int Breakable = 19;
    static constexpr int SeveredPieces = 21;
    static constexpr int BreakableWhole = 22;
    static constexpr int BodyTarget = 23;
    static constexpr int SmallHumans = 25;

    // What a scoped shot looks at.
    static constexpr engine::LayerMask kShotMask =
        LayerMaskOf({Thrown, GiantPartsSecond, GiantParts, Target13, Target14, Target15, Target16, Target17, Ground,
                Breakable, SeveredPieces, BreakableWhole, BodyTarget});
    // What a penetrating bullet's prediction looks at.
    static constexpr engine::LayerMask kPenetrateMask =
        LayerMaskOf({Thrown, GiantPartsSecond, GiantParts, Ground, SeveredPieces, BodyTarget});
};

static_assert(GameLayers::kPenetrateMask == 10754560);

}  // namespace game
