/*
 * Runs one strike pass as a small state machine kept in flags. Attack clears b_Finish and restarts
 * the cart at position 0; Update then compares the cart's position with the path distances to
 * release the camera, open fire and notice the end; Finish resets the cart, cameras and target and
 * reports through ED_End. SetTarget has to come before Attack, since DoShoting fires nothing
 * without a target. CameraMove is a separate step whose callback is the point from which an attack
 * can begin.
 */
#include "game/enemies/AIPlane.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/BulletController.h"
#include "game/enemies/EnemyFx.h"
#include "game/services/PoolManager.h"

namespace game {

COLOSSUS_COMPONENT(AIPlane);

void AIPlane::Fields(engine::FieldArchive& archive) {
    Component::Fields(archive);
    archive.Field("tran_BulletMuzzle", tran_BulletMuzzle);
    archive.Field("tran_RocketMuzzleR", tran_RocketMuzzleR);
    archive.Field("tran_RocketMuzzleL", tran_RocketMuzzleL);
    archive.Field("path", path);
    archive.Field("dolly", dolly);
    archive.Field("go_model", go_model);
    archive.Field("go_Camera", go_Camera);
    archive.Field("go_MainCamera", go_MainCamera);
    archive.Field("f_Dshot", f_Dshot);
    archive.Field("f_Dlook", f_Dlook);
    archive.Field("f_Dend", f_Dend);
    archive.Field("b_NeedLooak", b_NeedLooak);
    archive.Field("b_left", b_left);
}

void AIPlane::SetTarget(engine::Transform* target) {
    if (go_model) go_model->SetActive(true);
    tran_ShotTagert = target;
    if (target) transform()->SetPosition(target->position());
}

void AIPlane::CameraMove(engine::ED_Void callback) {
    engine::GameObject* main = go_MainCamera.Get();
    engine::GameObject* cam = go_Camera.Get();
    // Without both cameras there is nothing to move, so the callback runs at once and whatever
    // waits for it still goes on.
    if (!main || !cam) {
        callback.Invoke();
        return;
    }
    // Starting from the main camera's exact pose hides the switch between the two; the tweens then
    // work in the parent's local space. Only the move tween reports completion, as both last one
    // second.
    cam->transform()->SetPositionAndRotation(main->transform()->position(), main->transform()->rotation());
    engine::Tweens::DOLocalMove(cam->transform(), glm::vec3(0, 5, -17), 1.0f)
        .OnComplete([callback] { callback.Invoke(); });
    engine::Tweens::DOLocalRotate(cam->transform(), glm::vec3(2, 0, 0), 1.0f);
    main->SetActive(false);
    cam->SetActive(true);
}

void AIPlane::Attack(bool lookat) {
    EnemyFx::Sound("plane_fly");
    b_LookAt = lookat;
    b_Finish = false;
    b_StartShot = false;
    m_cameraLeft = false;
    // Zero makes the first frame inside the firing range shoot without waiting an interval.
    f_shotTime = 0;
    b_left = true;
    engine::PathCart* cart = dolly.Get();
    // b_Finish is already false here, so with no cart the next Update goes straight to Finish and
    // ED_End is still invoked.
    if (!cart) return;
    cart->SetEnabled(true);
    cart->SetPosition(0);
    if (lookat) {
        cart->SetSpeed(20);
        // The tween outlives this call, so its lambdas check a Ref in case the cart goes away.
        // SetTarget ties the tween to the cart, which is how Finish can kill it. The speed climbs
        // from 20 to 50 in three seconds.
        engine::Ref<engine::PathCart> ref(cart);
        engine::Tweens::To<float>([ref] { return ref ? ref->speed() : 0.0f; },
                                  [ref](float v) {
                                      if (ref) ref->SetSpeed(v);
                                  },
                                  50.0f, 3.0f)
            .SetTarget(cart);
    } else {
        cart->SetSpeed(static_cast<float>(gameObject()->world().random().Range(45, 50)));
    }
}

void AIPlane::Update() {
    if (b_Finish) return;
    engine::PathCart* cart = dolly.Get();
    if (!cart) {
        Finish();
        return;
    }
    const float pos = cart->position();
    // m_cameraLeft makes the detachment happen once per attack, and b_LookAt limits it to an
    // attack started with the camera.
    if (b_LookAt && !m_cameraLeft && pos > f_Dlook) {
        m_cameraLeft = true;
        if (go_Camera) go_Camera->transform()->SetParent(nullptr, true);
    }
    // Once set, the flag stays set until the next Attack; the upper limit f_Dend is tested
    // separately below.
    if (pos > f_Dshot) b_StartShot = true;
    if (b_StartShot && pos <= f_Dend) {
        f_shotTime -= engine::Time::Get().deltaTime();
        if (f_shotTime <= 0) {
            // The timer is reset rather than topped up, so a frame fires at most one rocket. With
            // 0.03 s frames it runs 0.08, 0.05, 0.02, -0.01 and fires on the third frame.
            f_shotTime = kShotInterval;
            // Right muzzle first, then alternating.
            DoShoting(b_left ? tran_RocketMuzzleR.Get() : tran_RocketMuzzleL.Get());
            b_left = !b_left;
        }
    }
    if (cart->AtEnd() || (cart->path() && pos >= cart->path()->MaxUnit(cart->positionUnits()))) Finish();
}

void AIPlane::Finish() {
    b_Finish = true;
    if (engine::PathCart* cart = dolly.Get()) {
        // The speed tween must die first, or it would overwrite the zero speed on its next step.
        engine::Tweens::KillTarget(cart);
        cart->SetSpeed(0);
        cart->SetPosition(0);
    }
    tran_ShotTagert.Reset();
    if (go_MainCamera) go_MainCamera->SetActive(true);
    if (engine::GameObject* cam = go_Camera.Get()) {
        // Update may have detached the camera, so it goes back under the muzzle's parent, ready
        // for the next strike.
        if (tran_RocketMuzzleL && tran_RocketMuzzleL->parent())
            cam->transform()->SetParent(tran_RocketMuzzleL->parent(), true);
        cam->SetActive(false);
    }
    // The handlers are copied and cleared before they run, so each serves one strike and a handler
    // added during the call is kept.
    engine::ED_Void end = ED_End;
    ED_End.Clear();
    end.Invoke();
    if (go_model) go_model->SetActive(false);
}

void AIPlane::DoShoting(engine::Transform* muzzle) {
    if (!muzzle || !tran_ShotTagert) return;
    PoolManager* pool = PoolManager::Instance();
    engine::GameObject* rocket = pool ? pool->CreatePool(kRocket, PoolType::Bullet) : nullptr;
    if (!rocket) return;
    rocket->SetActive(true);
    rocket->transform()->SetPositionAndRotation(muzzle->position(), muzzle->rotation());
    auto* bullet = rocket->GetComponent<BulletController>();
    if (!bullet) return;
    bullet->f_Damage = kRocketDamage;
    engine::Random& rng = gameObject()->world().random();
    // Each axis is scattered by up to 7 units around the target. With the target at height 10, an
    // offset of 3 and the muzzle at 60, the vertical part passed to Shoot is 13 - 60 = -47.
    const glm::vec3 aim = tran_ShotTagert->position() +
                          glm::vec3(rng.Range(-7.0f, 7.0f), rng.Range(-7.0f, 7.0f), rng.Range(-7.0f, 7.0f));
    bullet->Shoot(aim - muzzle->position());
}

}  // namespace game
