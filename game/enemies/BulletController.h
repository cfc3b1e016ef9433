#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/CommonInheritTool.h"
#include "game/data/GameLayers.h"

namespace engine {
struct Collision;
}

namespace game {

// The base of the predicted projectiles: their effects are worked out in advance by shot resolution,
// which calls Shoot, OnBullHit, StopAndCharge and DestroyBullet at the right moments; the kind moves
// the object, shows its effects and, for the explosive kinds, explodes on its own contacts.
class BulletController : public CommonInheritTool {
public:
    static constexpr int kGrenadeLayer = GameLayers::Thrown;
    static constexpr int kBodyLayer = GameLayers::GiantParts;
    static constexpr int kShardLayer = GameLayers::Breakable;
    static constexpr int kWholePropLayer = GameLayers::BreakableWhole;
    static constexpr int kHumanLayer = GameLayers::SmallHumans;
    static constexpr float kHardContactImpulse = 25.0f;
    // A projectile that meets nothing is taken out of play after this many seconds of game time.
    static constexpr float kLifetime = 10.0f;
    static constexpr float kBlastEffectTime = 4.0f;
    static constexpr const char* kSpinId = "BulletRoat";
    static constexpr float kSpinTime = 0.6f;
    static constexpr float kRemoveAfter = 6.0f;
    static constexpr float kHitEffectTime = 3.0f;
    static constexpr const char* kStuckArrow = "bullet_arrow_vestigital";

    engine::Ref<engine::Rigidbody> srigidbody;
    // Raised once when the projectile is destroyed, then cleared.
    engine::ED_Void ED_OnDestroy;
    // Raised when the projectile stops to charge.
    engine::ED_Void ED_OnStopCharege;
    float f_Speed = 50;
    float f_Force = 6500;
    int f_Damage = 50;
    // Fuse after arrival, seconds; 0 for none.
    float f_delayExplosionTime = 0;
    // Critical-hit flag handed to the hit operations; always false in this game.
    bool b_Cirt = false;
    bool b_BulletDestroy = false;
    // The shot passes through targets.
    bool b_Penetrate = true;
    // Moving.
    bool b_Shoot = false;
    // Layers that explosions reach.
    engine::LayerMask HitLayer = 0;
    // The kind's hit or explosion effect (pool kind Effect) and sound.
    std::string str_EffectName;
    std::string str_SoundName;
    // Direction × f_Force, set by Shoot.
    glm::vec3 v3_Force{0.0f};
    // What the projectile flies at or sticks to.
    engine::Ref<engine::Transform> curHitTarget;
    // Where it flies when there is no target.
    glm::vec3 curHitPos{0.0f};
    // The hit the projectile acts on.
    engine::RaycastHit sRaycastHit;

    // A direction (the target point for thrown grenades).
    virtual void Shoot(const glm::vec3& v_Topoint);
    // The base only forgets its target.
    virtual void DestroyBullet();
    virtual void OnBullHit() {}
    virtual void StopAndCharge() {}

    void Fields(engine::FieldArchive& archive) override;

    // The area effect of the explosive kinds, at `position`, on the colliders of `layers` within
    // `radius`: shards fly off, whole breakable props explode (so explosions chain), and, unless
    // `humansInsteadOfBodies`, body parts explode; with it, small humans die instead.
    static void ExplodeArea(const glm::vec3& position, float force, float radius, engine::LayerMask layers,
                            bool humansInsteadOfBodies);
    // What every explosion shows at `at`: a light haptic, `sound`, and `effect` recycled after 4 s.
    static void Blast(const glm::vec3& at, const std::string& sound, const std::string& effect);
    // A contact with a breakable prop: a whole prop (layer 22) flies apart, a piece (layer 19) flies off
    // from `from` with force 20. Other objects are left alone. True when it was one of the two.
    static bool ShatterContact(engine::GameObject* other, const glm::vec3& from);

    // Leaves the stuck arrow "bullet_arrow_vestigital" at `position` and `rotation` as a child of
    // `in`, listed on the body part there (unless a stump). Null when it cannot be made.
    static engine::GameObject* LeaveStuckArrow(engine::GameObject& in, const glm::vec3& position,
                                               const glm::quat& rotation);

protected:
    // The contacts the explosive kinds share: a hard contact plays "hit_build", then ShatterContact.
    void SharedContact(const engine::Collision& collision);
    // A pooled object starts every use fresh: later steps scheduled by an earlier use do nothing.
    void BeginUse();
    int CurrentUse() const { return m_use; }
    // Runs `fn` after `seconds` of game time, unless the object is gone or has started another use.
    void Later(float seconds, std::function<void()> fn);
    // The explosion routine of the rockets and bombs: after `delay`, Blast with the kind's sound and
    // effect, the area effect with `force` and `radius` on HitLayer, then DestroyBullet. The caller
    // marks the projectile exploded first, so it runs once.
    void ExplodeLater(float delay, float force, float radius, bool humansInsteadOfBodies, std::string sound,
                      std::string effect);
    // Raises ED_OnDestroy once and clears it.
    void RaiseDestroyed();
    // The rigid body the kind drives: srigidbody, or the object's own.
    engine::Rigidbody* Body();
    // The endless spin of a bullet's model: `model` turns about its local `axis` (0 x, 2 z) from 0 to 360
    // degrees in 0.6 s, in whole degrees, `loops` times (-1 forever), under the tween id "BulletRoat".
    static void Spin(engine::Transform* model, int axis, int loops);
    // The end of the kinds that are not pooled again: stop, `sound`, `effect` at the stored hit point
    // (recycled after 3 s), hide the object, cancel its timers and remove it kRemoveAfter later.
    void FinishAndRemove(const std::string& sound, const std::string& effect);
    // Takes the projectile out of play after kLifetime unless it has been destroyed (or reused) by then.
    void ArmLifetime();

private:
    int m_use = 0;
};

}  // namespace game
