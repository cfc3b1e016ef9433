/*
 * Casts a sphere along the line of a shot and turns what it meets into hits that say how the
 * bullet behaves there. Predict, Schedule and Nearest differ only in the mask and in whether they
 * want every hit; all go through Cast, which hands each raw hit to Classify. The hits carry plain
 * pointers to components, so they are good only as long as those objects live.
 */
#include "game/enemies/ShotTrace.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/enemies/BulletGrenade.h"
#include "game/enemies/CharacterController.h"
#include "game/enemies/PropController.h"
#include "game/enemies/PropGiantsBody.h"
#include "game/enemies/PropGiantsBodyTest.h"
#include "game/enemies/PropStatic.h"

namespace game {

ShotTrace::ShotTrace(const glm::vec3& origin, const glm::vec3& direction, float radius, float reach,
                     engine::LayerMask shotMask)
    : m_origin(origin), m_direction(direction), m_radius(radius), m_reach(reach), m_shotMask(shotMask) {}

bool ShotTrace::IsBodyLayer(int layer) {
    return layer == GameLayers::GiantPartsSecond || layer == GameLayers::GiantParts;
}

bool ShotTrace::IsOnTargetLayer(int layer) {
    return IsBodyLayer(layer) || layer == GameLayers::SeveredPieces || layer == GameLayers::BodyTarget;
}

int ShotTrace::Compare(const engine::RaycastHit& lhs, const engine::RaycastHit& rhs) {
    if (lhs.distance < rhs.distance) return -1;
    if (lhs.distance > rhs.distance) return 1;
    return 0;
}

void ShotTrace::Sort(std::vector<engine::RaycastHit>& hits) {
    // The comparison must be strictly less than 0: the sort requires that equal distances are not
    // ordered before each other.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const engine::RaycastHit& a, const engine::RaycastHit& b) { return Compare(a, b) < 0; });
}

// The tests run in order: character, thrown layer, prop. A body part without a character keeps its
// part pointer but goes on to the prop test, whereas a hit on the thrown layer never reaches it.
ShotTrace::Hit ShotTrace::Classify(const engine::RaycastHit& ray) {
    Hit hit;
    hit.ray = ray;
    if (!ray.collider) return hit;
    engine::GameObject* go = ray.collider->gameObject();
    hit.layer = go->layer();
    hit.onTarget = IsOnTargetLayer(hit.layer);
    if (engine::Transform* at = ray.transform()) hit.staticProp = at->gameObject()->GetComponent<PropStatic>() != nullptr;
    if (IsBodyLayer(hit.layer)) {
        hit.part = go->GetComponent<PropGiantsBody>();
        hit.character = hit.part ? hit.part->sPropCharacter.Get() : nullptr;
        // The cast of a null part gives null, so testPart stays false without a part.
        hit.testPart = dynamic_cast<PropGiantsBodyTest*>(hit.part) != nullptr;
    }
    if (hit.character) {
        hit.kind = Kind::Body;
    } else if (hit.layer == GameLayers::Thrown) {
        hit.grenade = go->GetComponent<BulletGrenade>();
        hit.kind = hit.grenade ? Kind::Grenade : Kind::Passes;
    } else if ((hit.prop = go->GetComponentInParent<PropController>())) {
        hit.kind = Kind::Prop;
    }
    return hit;
}

engine::LayerMask ShotTrace::PredictionMask(bool penetrating) const {
    return penetrating ? kPenetrateMask : m_shotMask;
}

std::vector<ShotTrace::Hit> ShotTrace::Cast(engine::LayerMask mask, bool everyHit) const {
    std::vector<Hit> out;
    if (everyHit) {
        std::vector<engine::RaycastHit> rays = engine::Physics::SphereCastAll(m_origin, m_radius, m_direction, m_reach, mask);
        // Sorting comes before classifying, so the result keeps the nearest-first order.
        Sort(rays);
        out.reserve(rays.size());
        for (const engine::RaycastHit& ray : rays)
            if (ray.collider) out.push_back(Classify(ray));
        return out;
    }
    engine::RaycastHit ray;
    if (engine::Physics::SphereCast(m_origin, m_radius, m_direction, ray, m_reach, mask) && ray.collider)
        out.push_back(Classify(ray));
    return out;
}

// The two flags are independent: Predict(true, false) looks through the penetrating mask yet
// returns at most one hit.
std::vector<ShotTrace::Hit> ShotTrace::Predict(bool penetrating, bool everyHit) const {
    return Cast(PredictionMask(penetrating), everyHit);
}

// Here penetration decides only how many hits come back; the mask is the shot mask either way.
std::vector<ShotTrace::Hit> ShotTrace::Schedule(bool penetrating) const {
    return Cast(m_shotMask, penetrating);
}

std::optional<ShotTrace::Hit> ShotTrace::Nearest() const {
    std::vector<Hit> hits = Cast(m_shotMask, false);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

}  // namespace game
