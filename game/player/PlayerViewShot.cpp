// Firing of PlayerView. The shot here is the camera-and-touch sequence of a shot that follows
// nothing: the weapon fires, kicks and chambers, and the scope closes. The prediction of hits, the
// bullet, its scheduled hits and the bullet-follow camera are added here on top of this sequence.
#include <algorithm>

#include <glm/vec3.hpp>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/app/GameSetting.h"
#include "game/data/Archives.h"
#include "game/data/GameManager.h"
#include "game/services/TimerManager.h"
#include "game/player/PlayerView.h"
#include "game/services/PoolManager.h"
#include "game/services/SKUtils.h"
#include "game/services/SoundManager.h"

namespace game {

void PlayerView::ShotSchedule::Add(float key, std::function<void()> callback) {
    if (callback) m_moments[key].Add(std::move(callback));
}

void PlayerView::ShotSchedule::Launch() {
    TimerManager* timers = TimerManager::Instance();
    if (timers)
        for (auto& [key, calls] : m_moments) timers->DoTime(key, calls);
    m_moments.clear();
}

int PlayerView::RaycastHitComparer(const engine::RaycastHit& lhs, const engine::RaycastHit& rhs) {
    if (lhs.distance < rhs.distance) return -1;
    if (lhs.distance > rhs.distance) return 1;
    return 0;
}

void PlayerView::SortHits(std::vector<engine::RaycastHit>& hits) {
    std::stable_sort(hits.begin(), hits.end(), [](const engine::RaycastHit& a, const engine::RaycastHit& b) {
        return RaycastHitComparer(a, b) < 0;
    });
}

int PlayerView::ShotDamage(const WeaponTemplate& weapon, int rangeLevel, int chapter) {
    return std::max(weapon.BaseDamage + 4 * rangeLevel - 7 * chapter, weapon.MinDamage);
}

int PlayerView::ShotDamage() const {
    if (!temp_Weapon) return 0;
    return ShotDamage(*temp_Weapon, Archives::GetArchiveCount(ArchivesType::RangeLevel, 0), GameManager::Inst().Chapter());
}

glm::vec3 PlayerView::SpreadDirection(const glm::vec3& n, float aimJump, float aimJumpY, engine::Random& random) {
    const float a = std::max(0.0f, aimJump);
    auto draw = [&] { return a > 0 ? random.Range(-a, a) : 0.0f; };
    const float r1 = draw(), r2 = draw(), r3 = draw();
    return {n.x + 0.02f * r1, n.y + 0.5f * aimJumpY * a + 0.01f * r2, n.z + 0.02f * r3};
}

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
        engine::Transform* bullet = fpsBullet->transform();
        if (engine::Transform* fire = weapon ? weapon->FireEffect() : nullptr)
            bullet->SetPositionAndRotation(fire->position(), fire->rotation());
        engine::Camera* camera = FpsCamera.Get();
        const SightType sight = temp_Weapon ? temp_Weapon->en_SightType : SightType::None;
        if (camera && (sight == SightType::HipShot || sight == SightType::Holographic)) {
            const glm::vec3 eye = camera->transform()->position();
            engine::Transform* bead = weapon ? weapon->tran_sight_bead.Get() : nullptr;
            glm::vec3 n = bead ? bead->position() - eye : camera->transform()->forward();
            n = glm::length(n) > 1e-6f ? glm::normalize(n) : camera->transform()->forward();
            const glm::vec3 direction =
                SpreadDirection(n, f_aim_jump, temp_Weapon->AimJumpY, gameObject()->world().random());
            bullet->LookAt(bullet->position() + 10.0f * direction);
        } else if (camera && sight == SightType::Throw) {
            start = camera->transform()->position();
            end = start + 100.0f * camera->transform()->forward();
        }
        // A bullet that cannot be launched yet goes back to the pool after its flight time.
        if (PoolManager* pool = PoolManager::Instance()) pool->TimingRecycleObj(2.0f, fpsBullet);
    }
    if (TouchPanel* panel = sTouchPanel.Get()) panel->DoShot();
}

}  // namespace game
