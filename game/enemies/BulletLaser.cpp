/*
 * A laser beam is taken through three states: ready, shooting and fading. ReadyShot resets its
 * points and ties it to the eye, StartShot lets Update refresh the beam and strike at intervals,
 * and StopShot shrinks it away, while StopNow hides it at once. The line runs in local space from
 * tran_start to tran_attackPos, whereas tran_end marks where a ray along it meets something, and
 * Strike works around that mark. Shooting has no effect until the beam is ready, because Update
 * returns first.
 */
#include "game/enemies/BulletLaser.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/EnemyFx.h"
#include "game/enemies/PropAircraft.h"
#include "game/enemies/PropShatter.h"
#include "game/enemies/PropShatterMain.h"
#include "game/enemies/SmallHumanCollision.h"
#include "game/enemies/SmallHumanController.h"

namespace game {

COLOSSUS_COMPONENT(BulletLaser);

void BulletLaser::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("tran_start", tran_start);
    archive.Field("tran_end", tran_end);
    archive.Field("tran_attackPos", tran_attackPos);
    archive.Field("line", line);
    archive.Field("trail", trail);
    archive.Field("hitParticles", hitParticles);
    archive.Field("shotParticles", shotParticles);
    archive.Field("HitLayer", HitLayer);
    archive.Field("f_Radius", f_Radius);
    archive.Field("f_ExplosionForce", f_ExplosionForce);
}

void BulletLaser::ReadyShot(engine::Transform* eye) {
    gameObject()->SetActive(true);
    // A fade from an earlier StopShot may still be running; left alive, it would go on moving
    // tran_start and then put tran_end back under the beam during the new shot.
    engine::Tweens::KillTarget(this);
    if (line) {
        line->SetPositionCount(2);
        line->SetPosition(0, glm::vec3(0.0f));
        line->SetPosition(1, glm::vec3(0.0f));
    }
    if (tran_end) {
        // The mark is moved out to the beam's parent, so it is no longer carried along as the beam
        // follows the eye. The end of the fade in StopShot puts it back.
        tran_end->SetParent(transform()->parent(), true);
        tran_end->SetLocalPosition(glm::vec3(0.0f));
    }
    if (tran_start) tran_start->SetLocalPosition(glm::vec3(0.0f));
    // This point sets both the direction and the reach of the beam: 50 units along the negative
    // local x axis.
    if (tran_attackPos) tran_attackPos->SetLocalPosition(glm::vec3(-50.0f, 0.0f, 0.0f));
    m_eye = eye;
    b_Ready = true;
    b_Shooting = false;
    shotTime = 0;
    EnemyFx::Sound("laser_start");
    EnemyFx::Sound("laser_in");
}

void BulletLaser::StartShot() {
    if (b_Shooting) return;
    b_Shooting = true;
    // Zero makes the first shooting Update strike at once: after a frame of 0.02 s the value is
    // -0.02, so Strike runs and the next wait is 0.5 s.
    shotTime = 0;
    if (shotParticles) shotParticles->Play();
}

void BulletLaser::StopShot() {
    engine::Tweens::KillTarget(this);
    if (trail) trail->SetEmitting(false);
    if (hitParticles) hitParticles->Stop();
    if (shotParticles) shotParticles->Stop();
    b_Shooting = false;
    b_Ready = false;
    if (!tran_start || !tran_attackPos) return;
    // The tween may outlive this object, so its functions go through a reference and check it
    // before they touch anything.
    engine::Ref<BulletLaser> self(this);
    const glm::vec3 from = tran_start->localPosition();
    const glm::vec3 to = tran_attackPos->localPosition();
    auto progress = std::make_shared<float>(0.0f);
    engine::Tweens::To<float>([progress] { return *progress; },
                              [self, progress, from, to](float t) {
                                  *progress = t;
                                  if (!self || !self->tran_start) return;
                                  // The start moves towards the attack point, so the beam shortens
                                  // from the eye outwards. From 0 to -50 it stands at -25 halfway,
                                  // after 0.15 s. Update no longer draws by then, hence the
                                  // DrawLine call here.
                                  self->tran_start->SetLocalPosition(from + (to - from) * t);
                                  self->DrawLine();
                              },
                              1.0f, 0.3f)
        .SetEase(engine::Ease::Linear)
        .SetTarget(this)
        .OnComplete([self] {
            if (self && self->tran_end) self->tran_end->SetParent(self->transform(), true);
        });
}

void BulletLaser::StopNow() {
    b_Shooting = false;
    b_Ready = false;
    gameObject()->SetActive(false);
}

void BulletLaser::Update() {
    if (!b_Ready) return;
    if (engine::Transform* eye = m_eye.Get()) transform()->SetPositionAndRotation(eye->position(), eye->rotation());
    if (!b_Shooting) return;
    shotTime -= engine::Time::Get().deltaTime();
    // The beam is refreshed before the strike, because Strike reads the position of tran_end that
    // is set here.
    UpdateBeam();
    if (shotTime <= 0) {
        // The wait is set, not added to, so a frame longer than 0.5 s still gives a single strike.
        shotTime = kStrikeInterval;
        Strike();
    }
}

void BulletLaser::UpdateBeam() {
    if (!tran_start || !tran_attackPos || !tran_end) return;
    const glm::vec3 from = tran_start->position();
    const glm::vec3 to = tran_attackPos->position();
    engine::RaycastHit hit;
    // The ray ends at the attack point, so nothing beyond it is hit. A hit moves tran_end and
    // turns the trail on, but the drawn line keeps its full length.
    if (engine::Physics::Raycast(from, to - from, hit, glm::length(to - from), HitLayer)) {
        tran_end->SetPosition(hit.point);
        if (trail) trail->SetEmitting(true);
    } else {
        tran_end->SetPosition(to);
        if (trail) trail->SetEmitting(false);
    }
    DrawLine();
}

void BulletLaser::DrawLine() {
    if (!line || !tran_start || !tran_attackPos) return;
    line->SetPositionCount(2);
    line->SetPosition(0, tran_start->localPosition());
    line->SetPosition(1, tran_attackPos->localPosition());
}

void BulletLaser::Strike() {
    if (hitParticles) hitParticles->Play();
    if (!tran_end) return;
    // When the ray met nothing, this is the attack point itself, and the sphere is tested there
    // all the same.
    const glm::vec3 at = tran_end->position();
    std::vector<engine::Ref<engine::Collider>> found;
    for (engine::Collider* c : engine::Physics::OverlapSphere(at, f_Radius, HitLayer)) found.emplace_back(c);
    for (const auto& ref : found) {
        engine::Collider* c = ref.Get();
        if (!c) continue;
        engine::GameObject* go = c->gameObject();
        if (go->layer() == kPropLayer) {
            if (auto* shard = go->GetComponent<PropShatter>()) {
                if (!shard->b_Broken)
                    shard->DoShatterExplosionFly(at, f_ExplosionForce, engine::ForceMode::VelocityChange);
            } else if (auto* main = go->GetComponentInParent<PropShatterMain>(true)) {
                if (!main->b_Broken) main->DoExplode(f_ExplosionForce, at, f_Radius, engine::ForceMode::Force);
            }
        } else if (go->layer() == kHumanLayer) {
            if (auto* human = go->GetComponentInParent<SmallHumanCollision>(true)) {
                // One human may have several colliders in the sphere, and strikes repeat, so a
                // human already marked dead is left alone.
                if (SmallHumanController* owner = human->smallHumanController.Get(); owner && !owner->b_die)
                    owner->DoDie(f_ExplosionForce, at, f_Radius, engine::ForceMode::VelocityChange);
            } else if (auto* aircraft = go->GetComponentInParent<PropAircraft>(true)) {
                // Aircraft are looked for on the same layer as humans, and only when no
                // SmallHumanCollision is found above the collider.
                aircraft->DoDie();
            }
        }
    }
}

}  // namespace game
