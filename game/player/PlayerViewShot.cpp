// Firing of PlayerView. The shot here is the camera-and-touch sequence of a shot that follows
// nothing: the weapon fires, kicks and chambers, and the scope closes. The prediction of hits, the
// bullet, its scheduled hits and the bullet-follow camera are added here on top of this sequence.
#include <glm/vec3.hpp>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/app/GameSetting.h"
#include "game/player/PlayerView.h"
#include "game/services/PoolManager.h"
#include "game/services/SKUtils.h"
#include "game/services/SoundManager.h"

namespace game {

void PlayerView::CanKillGiants() {
    if (!temp_Weapon) {
        ChangeCameraState(CameraState::Main, nullptr, false);
        return;
    }
    if (ScopeMode()) SKUtils::TapticImpact(TapticImpactType::Heavy);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(temp_Weapon->ShotSound);
    SKUtils::TapticImpact(TapticImpactType::Light);
    if (pa_ShotEffect) pa_ShotEffect->Play();

    const SightType sight = temp_Weapon->en_SightType;
    if (ScopeMode()) {
        if (an_Weapon) an_Weapon->SetTrigger("t_shot");
        if (engine::Camera* main = MainCamera.Get()) {
            engine::Transform* camera = main->transform();
            const float y = camera->localPosition().y;
            engine::Sequence kick = engine::Tweens::NewSequence();
            kick.Append(engine::Tweens::To<float>([camera] { return camera->localPosition().y; },
                                                  [camera](float v) {
                                                      glm::vec3 p = camera->localPosition();
                                                      camera->SetLocalPosition(glm::vec3(p.x, v, p.z));
                                                  },
                                                  y + 0.1f, 0.05f)
                            .SetTarget(camera));
            kick.Append(engine::Tweens::To<float>([camera] { return camera->localPosition().y; },
                                                  [camera](float v) {
                                                      glm::vec3 p = camera->localPosition();
                                                      camera->SetLocalPosition(glm::vec3(p.x, v, p.z));
                                                  },
                                                  y, 0.1f)
                            .SetTarget(camera));
            kick.SetTarget(camera);
        }
    } else if (sight == SightType::Throw) {
        if (TouchPanel* panel = sTouchPanel.Get()) panel->DoJump(temp_Weapon->CameraJump);
    }

    switch (sight) {
        case SightType::unfollow:
            PlayChamberingAn();
            ChangeCameraState(CameraState::Main, nullptr, false);
            break;
        case SightType::Throw:
            if (an_CameraControl) an_CameraControl->SetTrigger("t_shootshake");
            PlayChamberingAn();
            b_CanShoting = true;
            b_CanTouch = true;
            ChangeCameraState(CameraState::Main, nullptr, false);
            break;
        case SightType::common:
            PlayChamberingAn();
            ChangeCameraState(CameraState::Main, nullptr, false);
            break;
        default:
            break;
    }
}

void PlayerView::DoShot(engine::GameObject* fpsBullet) {
    if (engine::Camera* fps = FpsCamera.Get()) {
        engine::Transform* camera = fps->transform();
        const float amplitude = GameSetting::Instance().f_VibrationAmplitude;
        const float y = camera->localPosition().y;
        engine::Sequence kick = engine::Tweens::NewSequence();
        kick.Append(engine::Tweens::To<float>([camera] { return camera->localPosition().y; },
                                              [camera](float v) {
                                                  glm::vec3 p = camera->localPosition();
                                                  camera->SetLocalPosition(glm::vec3(p.x, v, p.z));
                                              },
                                              y + amplitude, 0.05f)
                        .SetTarget(camera));
        kick.Append(engine::Tweens::To<float>([camera] { return camera->localPosition().y; },
                                              [camera](float v) {
                                                  glm::vec3 p = camera->localPosition();
                                                  camera->SetLocalPosition(glm::vec3(p.x, v, p.z));
                                              },
                                              0.0f, 0.1f)
                        .SetTarget(camera));
        kick.SetTarget(camera);
    }
    if (fpsBullet) {
        WeaponController* weapon = weaponController.Get();
        if (engine::Transform* fire = weapon ? weapon->FireEffect() : nullptr)
            fpsBullet->transform()->SetPositionAndRotation(fire->position(), fire->rotation());
        // A bullet that cannot be launched yet goes back to the pool after its flight time.
        if (PoolManager* pool = PoolManager::Instance()) pool->TimingRecycleObj(2.0f, fpsBullet);
    }
    if (TouchPanel* panel = sTouchPanel.Get()) panel->DoShot();
}

}  // namespace game
