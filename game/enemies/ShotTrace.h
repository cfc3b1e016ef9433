#pragma once

#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RaycastHit.h"
#include "game/data/GameLayers.h"

namespace game {

class BulletGrenade;
class CharacterController;
class PropController;
class PropGiantsBody;

// The thick ray of one shot and the rules by which its hits are read. A shot is cast twice: once to
// predict (what it hits, whether it kills, whether the camera follows) and once to schedule the hits at
// the bullet's arrival times. Both casts and both walks read their hits through Classify, so the
// prediction and the schedule always agree on what is a target, what lets the bullet through and what
// stops it.
class ShotTrace {
public:
    // What a hit is to the bullet.
    enum class Kind {
        // A body part of a living character: counted once per character and shot.
        Body,
        // A thrown object (the helicopter a giant carries): the shot sets it off and stops there.
        Grenade,
        // Something on the thrown layer that is not a grenade: the bullet passes it.
        Passes,
        // A prop (on the collider or a parent): hit, and the bullet stops unless the prop lets it through.
        Prop,
        // Anything else (the ground, a wall): the bullet stops.
        Stops,
    };

    struct Hit {
        engine::RaycastHit ray;
        int layer = 0;
        Kind kind = Kind::Stops;
        // The hit counts as on the target (a body part, a severed piece or a body target).
        bool onTarget = false;
        // A body part on a body layer, with or without a character.
        PropGiantsBody* part = nullptr;
        // The part's character; Kind::Body exactly when it is set.
        CharacterController* character = nullptr;
        // The part is a test dummy's: it counts its character without asking for the damage.
        bool testPart = false;
        BulletGrenade* grenade = nullptr;
        PropController* prop = nullptr;
        // The hit object is a static prop (the bullet is removed there instead of acting).
        bool staticProp = false;
    };

    // What the prediction of a penetrating bullet looks at.
    static constexpr engine::LayerMask kPenetrateMask = GameLayers::kPenetrateMask;

    // A ray of `radius` from `origin` along `direction` for `reach` units; `shotMask` is what the
    // schedule of every shot and the prediction of a bullet that does not penetrate look at.
    ShotTrace(const glm::vec3& origin, const glm::vec3& direction, float radius, float reach,
              engine::LayerMask shotMask);

    // The prediction's mask: the penetrating mask for a penetrating bullet, else the shot mask.
    engine::LayerMask PredictionMask(bool penetrating) const;
    // The prediction cast: every hit, nearest first, when `everyHit`; else the nearest one only.
    std::vector<Hit> Predict(bool penetrating, bool everyHit) const;
    // The schedule cast against the shot mask: every hit, nearest first, for a penetrating bullet;
    // else the nearest one only.
    std::vector<Hit> Schedule(bool penetrating) const;
    // The nearest hit of the shot mask, if any.
    std::optional<Hit> Nearest() const;

    // One hit read by the layer rules. A hit without a collider reads as Kind::Stops with nothing set.
    static Hit Classify(const engine::RaycastHit& ray);
    // Body parts are shot on these layers.
    static bool IsBodyLayer(int layer);
    // A hit on these layers puts the shot on target.
    static bool IsOnTargetLayer(int layer);
    // Orders hits by distance, nearest first; equal distances compare equal (0).
    static int Compare(const engine::RaycastHit& lhs, const engine::RaycastHit& rhs);
    // Sorts nearest first, keeping the order of equal distances.
    static void Sort(std::vector<engine::RaycastHit>& hits);

private:
    std::vector<Hit> Cast(engine::LayerMask mask, bool everyHit) const;

    glm::vec3 m_origin;
    glm::vec3 m_direction;
    float m_radius;
    float m_reach;
    engine::LayerMask m_shotMask;
};

}  // namespace game
