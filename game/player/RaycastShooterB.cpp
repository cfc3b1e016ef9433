/*
 * Turns a pointer press into a push on a giant's body part. Update works through a chain of early
 * exits (no press, no camera, no hit, no PropGiantsBody), so time is slowed only when a part was
 * really pushed.
 */
#include "game/player/RaycastShooterB.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/data/GameSetting.h"
#include "game/enemies/PropGiantsBody.h"
#include "game/services/SKUtils.h"

namespace game {

COLOSSUS_COMPONENT(RaycastShooterB);

void RaycastShooterB::Fields(engine::FieldArchive& archive) {
    engine::Component::Fields(archive);
    archive.Field("layers", layers);
    archive.Field("unpin", unpin);
    archive.Field("force", force);
}

void RaycastShooterB::Update() {
    engine::Input& input = engine::Input::Get();
    if (!input.GetMouseButtonDown()) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const glm::vec2 pointer = input.mousePosition();
    const engine::Ray ray = camera->ScreenPointToRay(glm::vec3(pointer, 0.0f));
    engine::RaycastHit hit;
    // The ray tests only `layers` and ends at kReach, so anything farther than 100 units is
    // ignored.
    if (!engine::Physics::Raycast(ray, hit, kReach, layers) || !hit.collider) return;
    // The component is looked up on the object that owns the collider hit.
    auto* part = hit.collider->gameObject()->GetComponent<PropGiantsBody>();
    if (!part) return;
    // The push follows the view ray, not the surface normal, and is applied at the hit point.
    part->DoImpactForce(ray.direction * force, hit.point, 0, true, false);
    SKUtils::TimeSlow(GameSetting::Instance().f_BulletFollowTimeScale, 0.01f, 0, true);
    SKUtils::TimeSlow(1, 2, 1, false);
}

}  // namespace game
