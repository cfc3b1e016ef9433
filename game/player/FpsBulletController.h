#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/GameLayers.h"

namespace engine {
class Collider;
struct Collision;
}  // namespace engine

namespace game {

// The base of the first-person bullets: physical projectiles that fly with a velocity and apply their
// hit when they touch something. A body part takes a hip-fire hit pushed by the bullet's velocity, a
// grenade in flight is set off, any other prop takes the damage; then the bullet is done (DoDestroy).
// Fire arms the lifetime: a bullet that meets nothing is done after f_DestroyTime. Once spent
// (b_BulletFailure) it ignores every contact.
class FpsBulletController : public engine::Component {
public:
    static constexpr int kGrenadeLayer = GameLayers::Thrown;
    static constexpr int kBodyLayer = GameLayers::GiantParts;
    static constexpr float kHitEffectTime = 3.0f;
    // A body part is pushed by the bullet's velocity times this.
    static constexpr float kBodyPush = 8.0f;
    // Trigger contacts with objects of this name are ignored.
    static constexpr const char* kIgnoredTrigger = "Cube";

    engine::Ref<engine::Rigidbody> srigidbody;
    // Not raised by the game.
    engine::ED_Void ED_OnHitTarget;
    // Raised by DoDestroy.
    engine::ED_Void ED_OnDestroy;
    // The visible model, shown by Fire.
    engine::Ref<engine::Transform> tran_Model;
    float f_Speed = 50;
    // Template value only: hits push with the bullet's velocity instead.
    float f_ImpactForce = 20;
    float f_DestroyTime = 3;
    int i_Damage = 50;
    bool b_BulletFailure = false;
    // Done by itself f_DestroyTime after Fire.
    bool b_Destroy = true;
    // Critical-hit flag handed to the hit operations; always false in this game.
    bool b_Cirt = false;
    engine::LayerMask HitLayer = 0;
    std::string str_EffectName;
    std::string str_SoundName;
    // The hit count handed to a body part.
    int hitTimes = 1;

    // `v_Topoint` is the direction of flight.
    virtual void Fire(const glm::vec3& v_Topoint);
    // The hit on `other` (the touched object) at `pos`.
    virtual void CollisionEnter(engine::GameObject* other, const glm::vec3& pos);
    virtual void DoDestroy();

    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    // Set-up before the first frame; nothing in the base.
    virtual void Init() {}
    void Start() override { Init(); }
    // The rigid body the bullet flies with: srigidbody, or the object's own.
    engine::Rigidbody* Body();
    // The bullet's velocity at the start of this physics step (before a contact slowed it; zero
    // without a rigid body).
    glm::vec3 Velocity() const { return m_velocity; }
    // The hit on `other`: a body part (not a stump) takes a hip-fire hit pushed by the velocity, a
    // grenade is set off, any other prop (on the object or a parent) takes the damage, pushed by
    // `propForce`.
    void ApplyHit(engine::GameObject& other, const glm::vec3& propForce);
    // Flies along `direction` at f_Speed.
    void Launch(const glm::vec3& direction, bool gravity);
    // Stops dead.
    void Halt();
    // Back to the pool, detached.
    void Recycle();
    // Runs `fn` after `seconds` of game time unless the bullet has been fired again since. Only the
    // lifetime runs under the object's timer id: a one-shot timer that fires cancels its whole id group.
    void Later(float seconds, std::function<void()> fn, bool underObjectId = false);
    int m_use = 0;

private:
    glm::vec3 m_velocity{0.0f};
};

}  // namespace game
