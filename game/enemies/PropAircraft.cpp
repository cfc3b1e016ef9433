/*
 * Turns the first hard collision of an aircraft into its crash. LoadState gathers the parts,
 * OnCollisionEnter filters out light contacts, and DoDie hands the body to physics, stops the
 * running effect, throws the passengers and blackens the model. DoDie may be called again: b_die
 * guards the crash itself, while the hit callbacks and the sound come before that guard.
 */
#include "game/enemies/PropAircraft.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/enemies/EnemyFx.h"
#include "game/enemies/SmallHumanController.h"

namespace game {

COLOSSUS_COMPONENT(PropAircraft);

void PropAircraft::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("b_LoseHp", b_LoseHp);
    archive.Field("go_Effect", go_Effect);
    archive.Field("rig_Rigidbody", rig_Rigidbody);
    archive.Field("render_Model", render_Model);
    archive.Field("skin_MaterialBlack", skin_MaterialBlack);
    archive.Field("smallHumanController", smallHumanController);
    archive.Field("str_EffectName", str_EffectName);
    archive.Field("str_SoundName", str_SoundName);
    archive.Field("b_die", b_die);
}

void PropAircraft::LoadState() {
    CommonInheritTool::LoadState();
    if (engine::Transform* effect = transform()->FindDeep("effect")) go_Effect = effect->gameObject();
    rig_Rigidbody = GetComponent<engine::Rigidbody>();
    if (engine::Transform* model = transform()->FindDeep("zhishengji02"))
        render_Model = model->gameObject()->GetComponent<engine::MeshRenderer>();
    smallHumanController = GetComponentInParent<SmallHumanController>(true);
}

// The comparison is strict: an impulse of length 6 is still a light contact, 6.1 brings the crash.
void PropAircraft::OnCollisionEnter(const engine::Collision& collision) {
    if (glm::length(collision.impulse) > kCrashImpulse) DoDie();
}

// The callbacks are copied and cleared before they run, so a callback that leads back into DoDie
// does not fire the same list again, and one that subscribes anew is kept for the next hit.
void PropAircraft::DoDie() {
    engine::ED_Void onHit = ED_OnHit;
    ED_OnHit.Clear();
    onHit.Invoke();
    EnemyFx::Sound(str_SoundName);
    if (b_die) return;
    b_die = true;
    engine::Random& rng = gameObject()->world().random();
    auto jitter = [&rng] {
        return glm::vec3(rng.Range(-3.0f, 3.0f), rng.Range(-3.0f, 3.0f), rng.Range(-3.0f, 3.0f));
    };
    const glm::vec3 at = transform()->position();
    // A kinematic body ignores forces, so it is released first. The blast centre is off by at most
    // 3 on each axis, about 5.2 in all, which keeps the aircraft's position inside the radius of
    // 6.
    if (engine::Rigidbody* body = rig_Rigidbody.Get()) {
        body->SetIsKinematic(false);
        body->AddExplosionForce(2.0f, at + jitter(), 6.0f, 1.0f, engine::ForceMode::VelocityChange);
    }
    if (go_Effect) go_Effect->SetActive(false);
    if (SmallHumanController* people = smallHumanController.Get())
        people->DoDie(10.0f, people->transform()->position() + jitter(), 6.0f, engine::ForceMode::Force);
    if (engine::MeshRenderer* model = render_Model.Get())
        if (auto black = skin_MaterialBlack.Get()) model->SetSharedMaterial(black);
    EnemyFx::Effect(str_EffectName, at, transform(), 5.0f);
}

}  // namespace game
