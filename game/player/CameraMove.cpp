/*
 * Places a camera around a target and makes the props in between see-through. FixedUpdate runs
 * Follow, which first restores the last step's props, then eases the orbit angle, position and
 * view direction, and sweeps towards the target for new props. Reach skips the easing and sets the
 * pose at once. f_AddAngle carries the orbit angle from call to call, and listLastRend the props
 * to restore.
 */
#include "game/player/CameraMove.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/enemies/PropController.h"

namespace game {

COLOSSUS_COMPONENT(CameraMove);

namespace {

glm::quat Yaw(float degrees) {
    return engine::Transform::EulerToQuat(glm::vec3(0, degrees, 0));
}

}  // namespace

void CameraMove::Fields(engine::FieldArchive& archive) {
    Component::Fields(archive);
    archive.Field("Transparency", Transparency);
    archive.Field("GameCamera", GameCamera);
    archive.Field("v3_Offset", v3_Offset);
    archive.Field("Height", Height);
    archive.Field("MinHeight", MinHeight);
    archive.Field("MaxHeight", MaxHeight);
    archive.Field("Distance", Distance);
    archive.Field("MinDistance", MinDistance);
    archive.Field("MaxDistance", MaxDistance);
    archive.Field("Angle", Angle);
    archive.Field("AngleFactor", AngleFactor);
    archive.Field("b_AngleSmooth", b_AngleSmooth);
    archive.Field("OpenSmooth", OpenSmooth);
    archive.Field("SmoothFactor", SmoothFactor);
    archive.Field("LookSmoothFactor", LookSmoothFactor);
}

void CameraMove::FixedUpdate() {
    Follow(engine::Time::Get().deltaTime());
}

void CameraMove::RestoreSeeThrough() {
    // Props may be gone since the last step, so the references are tested; the list is cleared so
    // that a prop isn't restored again later.
    for (const engine::Ref<PropController>& prop : listLastRend)
        if (prop) prop->RestTransparency();
    listLastRend.clear();
}

void CameraMove::Follow(float dt) {
    RestoreSeeThrough();
    engine::GameObject* target = Target.Get();
    if (!target) return;
    engine::Transform* t = target->transform();
    engine::Transform* self = transform();

    const glm::vec3 pivot = t->TransformPoint(v3_Offset);
    // The min and max calls let swapped limits still form a valid range for clamp. With limits 0
    // and 10, a Height of 12 is used as 10, while the field itself keeps 12.
    _heigth = std::clamp(Height, std::min(MinHeight, MaxHeight), std::max(MinHeight, MaxHeight));
    Distance = std::clamp(Distance, std::min(MinDistance, MaxDistance), std::max(MinDistance, MaxDistance));
    // Takes a share of the remaining angle: going from 180 to 0 with AngleFactor 3 and a 0.02 s
    // step, the first step removes 6 percent, or 10.8 degrees.
    if (b_AngleSmooth) f_AddAngle += (Angle - f_AddAngle) * std::clamp(dt * AngleFactor, 0.0f, 1.0f);

    // The 180 puts the rig on the opposite side: with target yaw and f_AddAngle at 0, (0, 0, 12)
    // turns into (0, 0, -12).
    const float yaw = f_AddAngle + t->eulerAngles().y + 180.0f;
    const glm::vec3 offset = Yaw(yaw) * glm::vec3(0, 0, Distance);
    float h = pivot.y + _heigth;
    if (h < 0) h = kLowestHeight;
    const glm::vec3 desired(pivot.x + offset.x, h + offset.y, pivot.z + offset.z);
    glm::vec3 position = self->position();
    if (OpenSmooth)
        position += (desired - position) * std::clamp(dt * SmoothFactor, 0.0f, 1.0f);
    else
        position = desired;
    self->SetPosition(position);

    const glm::vec3 ahead = t->position() + t->forward();
    const glm::quat from = self->rotation();
    // LookAt serves to work out the wanted rotation; the slerp below then sets a pose between the
    // old rotation and that one.
    self->LookAt(ahead, glm::vec3(0, 1, 0));
    const glm::quat look = self->rotation();
    self->SetRotation(glm::slerp(from, look, std::clamp(dt * LookSmoothFactor, 0.0f, 1.0f)));

    const glm::vec3 toTarget = t->position() - position;
    // A zero vector can't be normalised, so a camera sitting on the target does no sweep.
    if (glm::length(toTarget) < 1e-6f) return;
    // Equal end points make the capsule a sphere, swept kSweepLength units however far away the
    // target is.
    const std::vector<engine::RaycastHit> hits =
        engine::Physics::CapsuleCastAll(position, position, kSweepRadius, glm::normalize(toTarget), kSweepLength,
                                        engine::PhysicsLayers::Mask(kSeeThroughLayer));
    const std::shared_ptr<engine::Material> material = Transparency.Get();
    for (const engine::RaycastHit& hit : hits) {
        if (!hit.collider) continue;
        if (PropController* prop = hit.collider->gameObject()->GetComponent<PropController>()) {
            prop->AlphaTransparency(material);
            listLastRend.emplace_back(prop);
        }
    }
}

void CameraMove::Reach() {
    engine::GameObject* target = Target.Get();
    if (!target) {
        f_AddAngle = b_AngleSmooth ? 0.0f : Angle;
        return;
    }
    engine::Transform* t = target->transform();
    const glm::vec3 pivot = t->TransformPoint(v3_Offset);
    float yaw;
    if (b_AngleSmooth) {
        f_AddAngle = 0;
        yaw = t->eulerAngles().y + 180.0f;
    } else {
        f_AddAngle = Angle;
        yaw = Angle + t->eulerAngles().y + 180.0f;
    }
    const glm::vec3 position = pivot + glm::vec3(0, Height, 0) + Yaw(yaw) * glm::vec3(Distance, 0, 0);
    transform()->SetPosition(position);
    transform()->LookAt(pivot, glm::vec3(0, 1, 0));
}

}  // namespace game
