// Firing of PlayerView: a shot's effects are not left to physics contacts. The view casts a thick ray
// along the muzzle, works out when the bullet reaches each target (distance ÷ speed) and schedules the
// hits for those moments on the timer service; the bullet flies for show and for the follow camera.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/data/Archives.h"
#include "game/data/GameManager.h"
#include "game/data/GameSetting.h"
#include "game/enemies/BulletController.h"
#include "game/enemies/BulletGrenade.h"
#include "game/enemies/CharacterController.h"
#include "game/enemies/PropController.h"
#include "game/enemies/PropGiantsBody.h"
#include "game/enemies/ShotTrace.h"
#include "game/player/FpsBulletController.h"
#include "game/player/PlayerView.h"
#include "game/services/PoolManager.h"
#include "game/services/SKUtils.h"
#include "game/services/SoundManager.h"
#include "game/services/TimerManager.h"
#include "game/ui/UGUITipsPanel.h"

namespace game {

// A null callback is dropped before the map is touched, so it leaves no empty moment behind. Two
// callbacks share a moment only when their keys are the same float, which is why DoShot passes on
// the computed key instead of working it out again.
void PlayerView::ShotSchedule::Add(float key, std::function<void()> callback) {
    if (callback) m_moments[key].Add(std::move(callback));
}

// The moments are handed over in ascending order, since the map is sorted by key. Without a timer
// service nothing is scheduled, yet the schedule is still emptied, so those callbacks are dropped
// and not kept for a later launch.
void PlayerView::ShotSchedule::Launch() {
    TimerManager* timers = TimerManager::Instance();
    if (timers)
        for (auto& [key, calls] : m_moments) timers->DoTime(key, calls);
    m_moments.clear();
}

int PlayerView::RaycastHitComparer(const engine::RaycastHit& lhs, const engine::RaycastHit& rhs) {
    return ShotTrace::Compare(lhs, rhs);
}

void PlayerView::SortHits(std::vector<engine::RaycastHit>& hits) {
    ShotTrace::Sort(hits);
}

// With BaseDamage 100, damage level 3 and chapter 2 the result is 100 + 12 − 14 = 98. With
// BaseDamage 40, level 0 and chapter 5 the sum is 5, and a MinDamage of 20 lifts it to 20.
int PlayerView::ShotDamage(const WeaponTemplate& weapon, int rangeLevel, int chapter) {
    // In 64 bits: stored levels and chapters are bounded, designer values are not.
    const std::int64_t damage = static_cast<std::int64_t>(weapon.BaseDamage) + 4 * static_cast<std::int64_t>(rangeLevel) -
                                7 * static_cast<std::int64_t>(chapter);
    // The minimum is applied first and the int range last, so the narrowing cast gets a value that
    // an int can hold.
    return static_cast<int>(std::clamp<std::int64_t>(std::max<std::int64_t>(damage, weapon.MinDamage),
                                                     std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Reads the stored level and the chapter anew at each call, so an upgrade counts from the next
// bullet. Without a weapon the damage is 0.
int PlayerView::ShotDamage() const {
    if (!temp_Weapon) return 0;
    return ShotDamage(*temp_Weapon, Archives::GetArchiveCount(ArchivesType::RangeLevel, 0), GameManager::Inst().Chapter());
}

// The result is not normalised. With aimJump 0.4 and aimJumpY 0.5 the lift is 0.5 × 0.5 × 0.4 =
// 0.1, while the draws move x and z by at most 0.008 and y by at most 0.004, so recoil mainly
// raises the shot.
glm::vec3 PlayerView::SpreadDirection(const glm::vec3& n, float aimJump, float aimJumpY, engine::Random& random) {
    const float a = std::max(0.0f, aimJump);
    // A negative recoil counts as 0, and at 0 the generator is not asked, so a steady shot uses up
    // no random numbers and returns `n` unchanged.
    auto draw = [&] { return a > 0 ? random.Range(-a, a) : 0.0f; };
    // The three draws run in this order, so a given generator state yields the same spread for x,
    // y and z.
    const float r1 = draw(), r2 = draw(), r3 = draw();
    return {n.x + 0.02f * r1, n.y + 0.5f * aimJumpY * a + 0.01f * r2, n.z + 0.02f * r3};
}

namespace {

// Kicks a camera's local y up by `lift` in 0.05 s, then to `back` in 0.1 s.
void Kick(engine::Transform* camera, float lift, float back) {
    auto y = [camera] { return camera->localPosition().y; };
    auto setY = [camera](float v) {
        // The position is read again at each step and only y is replaced, so x and z movement by
        // other code during the kick is kept.
        const glm::vec3 p = camera->localPosition();
        camera->SetLocalPosition(glm::vec3(p.x, v, p.z));
    };
    engine::Sequence kick = engine::Tweens::NewSequence();
    // The top of the kick is worked out here, from the height at the time of the call. `back` is
    // an absolute height, not an offset, so the second part ends there whatever the lift was.
    kick.Append(engine::Tweens::To<float>(y, setY, camera->localPosition().y + lift, 0.05f).SetTarget(camera));
    kick.Append(engine::Tweens::To<float>(y, setY, back, 0.1f).SetTarget(camera));
    kick.SetTarget(camera);
}

}  // namespace

// Serves both the scope shot and the throw, which differ in the source of the template key, the
// haptic, the fire point and the flash. The caller must handle null: it comes back without a
// weapon, a pool, a pooled object or a BulletController on it. The bullet is placed and given its
// damage but not launched.
BulletController* PlayerView::DoShoting() {
    if (!temp_Weapon) return nullptr;
    std::string key;
    if (b_Fps) {
        key = temp_Weapon->BulletPrefab;
    } else {
        SKUtils::TapticImpact(TapticImpactType::Heavy);
        // An `unfollow` weapon has its own round and ignores the ammunition the player has in use;
        // other scope weapons take the stored item, or the default when none is stored.
        key = temp_Weapon->en_SightType == SightType::unfollow
                  ? std::string("bullet_rpg")
                  : Archives::GetUseingArchiveItem(ArchivesType::Bullet, kDefaultAmmunition);
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(temp_Weapon->ShotSound);
    PoolManager* pool = PoolManager::Instance();
    // An ammunition in use that has no template (a renamed or hand-edited key) would make every shot
    // fail for good: this shot fires the standard round. The stored item stays as it is; the armoury
    // reads it with its own rules.
    if (pool && !b_Fps && temp_Weapon->en_SightType != SightType::unfollow && key != kDefaultAmmunition &&
        !pool->CanCreate(key, PoolType::Bullet)) {
        // Remembering the key keeps a player who goes on firing from filling the log with the same
        // warning at each shot.
        if (m_reportedAmmunition != key) {
            m_reportedAmmunition = key;
            engine::Log::Warning("the ammunition in use '" + key + "' has no template; firing " +
                                 kDefaultAmmunition + " instead");
        }
        key = kDefaultAmmunition;
    }
    engine::GameObject* go = pool ? pool->CreatePool(key, PoolType::Bullet, nullptr) : nullptr;
    if (!go) return nullptr;
    go->SetActive(true);
    BulletController* bullet = go->GetComponent<BulletController>();
    if (!bullet) return nullptr;
    // Only the position depends on the mode: the rotation comes from tran_Muzzle in both. If there
    // is no fire point, the bullet stays where the pool put it.
    engine::Transform* from = b_Fps && weaponController ? weaponController->FireEffect() : tran_Muzzle.Get();
    if (from) go->transform()->SetPosition(from->position());
    if (tran_Muzzle) go->transform()->SetRotation(tran_Muzzle->rotation());
    // A throw from the first-person rig; scope shots play the flash with pa_ShotEffect.
    if (b_Fps) PlayMuzzleFlash(from);
    // Both values are written for each shot, so whatever a pooled bullet held from an earlier
    // flight does not carry over.
    bullet->f_Damage = ShotDamage();
    bullet->b_Cirt = false;
    return bullet;
}

// Applies no damage itself. It makes the bullet, traces the shot once to predict the outcome, and
// uses that to pick the speed and camera state; DoShot then traces again and schedules the real
// hits. The rocket is the exception, as it is launched directly from here.
void PlayerView::CanKillGiants() {
    BulletController* bullet = DoShoting();
    if (!bullet) {
        engine::Log::Error("空子弹");
        // Nothing else would give touch back after a scope release.
        ChangeCameraState(CameraState::Main, nullptr, false);
        return;
    }
    SKUtils::TapticImpact(TapticImpactType::Light);
    // Raised before the prediction, so what a listener changes on the bullet, such as b_Penetrate,
    // still counts for this shot.
    ED_OnShotGetBullet.Invoke(bullet);
    if (pa_ShotEffect) pa_ShotEffect->Play();

    // DoShoting hands out a bullet only when temp_Weapon is set, which is why the weapon is read
    // here without a test.
    const SightType sight = temp_Weapon->en_SightType;
    if (ScopeMode()) {
        if (an_Weapon) an_Weapon->SetTrigger("t_shot");
        if (MainCamera) {
            engine::Transform* camera = MainCamera->transform();
            // The current height is passed as the return height, so the scope camera settles where
            // it was before the shot and not at a fixed value.
            Kick(camera, 0.1f, camera->localPosition().y);
        }
    } else if (sight == SightType::Throw) {
        if (TouchPanel* panel = sTouchPanel.Get()) panel->DoJump(temp_Weapon->CameraJump);
    }

    // The prediction: what the shot hits and whether it finishes the last enemy.
    const glm::vec3 origin = tran_Muzzle ? tran_Muzzle->position() : transform()->position();
    const glm::vec3 forward = tran_Muzzle ? tran_Muzzle->forward() : transform()->forward();
    // DoShot builds its trace from the same muzzle, radius, reach and layers. Keep the two alike:
    // hitCount from this trace is compared there with the characters met on the second one.
    const ShotTrace trace(origin, forward, f_LethalRadius, kShotReach, lm_Layer);
    const bool newLevel = Level() && Level()->NewLevelTest();
    // Without a level the count is 0, so the last-enemy test below cannot choose the followed
    // finisher.
    const int enemies = Level() ? Level()->EnemyCount() : 0;
    int hitCount = 0;
    bool onTarget = false;
    bool kill = false;
    bool follow = false;
    engine::RaycastHit reported;
    // Counts different characters, using b_HitOnShoting as a visited mark. A ray through two parts
    // of one giant and then one part of another gives hitCount 2: the second part is skipped
    // because its character is already marked.
    if (bullet->b_Penetrate && newLevel) {
        const std::vector<ShotTrace::Hit> hits = trace.Predict(true, true);
        lis_TestShot.clear();
        for (const ShotTrace::Hit& hit : hits) {
            // Tested ahead of the skip below, so a hit that is not counted as a character can
            // still mark the shot as on target.
            if (hit.onTarget) onTarget = true;
            if (hit.kind != ShotTrace::Kind::Body || hit.character->b_HitOnShoting) continue;
            // A test part counts its character without asking.
            if (!hit.testPart && hit.part->CanKillGiants(bullet->f_Damage)) kill = true;
            hit.character->b_HitOnShoting = true;
            lis_TestShot.emplace_back(hit.character);
            ++hitCount;
        }
        if (onTarget && !hits.empty()) reported = hits.front().ray;
        // The marks must be gone before DoShot runs. It uses the same flag for its own pass and
        // would otherwise take these characters as already counted and schedule no hit for them.
        for (const auto& c : lis_TestShot)
            if (c) c->b_HitOnShoting = false;
        lis_TestShot.clear();
        // Two or more characters in line earn the follow camera even if none of them dies; a
        // single one earns it only when it is the last enemy and the shot kills it.
        follow = hitCount > 1 || (enemies == 1 && kill);
    } else {
        // Each hit overwrites the one before, so onTarget and `reported` describe the last hit
        // returned. `kill` changes only on hits that have a part.
        for (const ShotTrace::Hit& hit : trace.Predict(bullet->b_Penetrate, false)) {
            onTarget = hit.onTarget;
            if (hit.part) kill = hit.part->CanKillGiants(bullet->f_Damage);
            reported = hit.ray;
        }
        follow = enemies == 1 && kill;
        hitCount = 0;
    }

    const GameSetting& setting = GameSetting::Instance();
    // The order matters: the level's bullet time starts and the bullet's events are subscribed
    // before DoShot launches it, so the end of the flight finds its handlers in place.
    auto bulletTime = [&] {
        if (PlayerLevel* level = Level()) level->AnimatorBulletTimeStart(setting.f_FollowTimeScale);
        if (bullet->f_delayExplosionTime > 0) bullet->ED_OnStopCharege.Add([] { SKUtils::TimeSlow(1, 1.5f, 0, true); });
        if (Level()) {
            engine::Ref<PlayerView> self(this);
            bullet->ED_OnDestroy.Add([self] {
                if (self) self->EndBulletTimeAfterNearStop();
            });
        }
        DoShot(bullet, true, CameraState::Follow, hitCount);
    };
    // The speed must be set before DoShot, which turns it into arrival times. A target 200 units
    // away is reached after 0.5 s at 400 but 2 s at 100, which leaves the follow camera time to
    // show the flight.
    switch (sight) {
        case SightType::unfollow: {
            // The rocket finds its target itself: no schedule.
            if (onTarget && reported.collider) {
                engine::GameObject* mark = gameObject()->world().CreateGameObject("RPG_Target");
                // As a child of the object that was hit, the mark moves along with it, so the
                // rocket's target stays on the same spot of a moving enemy. The world position is
                // set after parenting, which puts the mark on the hit point.
                mark->transform()->SetParent(reported.transform(), false);
                mark->transform()->SetPosition(reported.point);
                bullet->curHitTarget = mark->transform();
            } else {
                // Off target, the rocket gets a fixed point instead of a transform. If the trace
                // meets nothing, curHitPos is left as it was.
                if (std::optional<ShotTrace::Hit> hit = trace.Nearest()) bullet->curHitPos = hit->ray.point;
            }
            PlayChamberingAn();
            bullet->Shoot(forward);
            ChangeCameraState(CameraState::Main, bullet->gameObject(), false);
            break;
        }
        case SightType::Throw:
            if (an_CameraControl) an_CameraControl->SetTrigger("t_shootshake");
            bullet->f_Speed = 100;
            if (follow) {
                bulletTime();
            } else {
                PlayChamberingAn();
                // A plain throw gives shooting and touch back at once; in the followed case these
                // flags are not set here.
                b_CanShoting = true;
                b_CanTouch = true;
                DoShot(bullet, false, CameraState::Main, hitCount);
            }
            break;
        case SightType::common:
            if (follow) {
                bullet->f_Speed = 100;
                bulletTime();
            } else {
                bullet->f_Speed = 400;
                PlayChamberingAn();
                DoShot(bullet, false, CameraState::Main, hitCount);
            }
            break;
        default:
            break;
    }
}

// A hit falls due at distance ÷ speed − f_HitDelayed + fuse. For a target at 80 units, speed 400,
// f_HitDelayed 0.05 and a fuse of 1, the bullet stops to charge at 0.15 s and the hit follows at
// 1.15 s. Bullet, parts and view are captured as Refs and tested when a callback runs, because any
// of them may be gone by then.
void PlayerView::DoShot(BulletController* bullet, bool b_follwBullet, CameraState follow, int hitCount) {
    if (!bullet) return;
    const GameSetting& setting = GameSetting::Instance();
    const float timeScale = b_follwBullet ? setting.f_FollowTimeScale : 1.0f;
    const float bulletStop = setting.f_BulletFollowTimeScale;
    engine::Ref<PlayerView> self(this);
    // Time almost stops at the hit and returns to the follow scale one real second later; the end of
    // bullet time waits for that second (EndBulletTimeAfterNearStop).
    auto accent = [self, b_follwBullet, timeScale, bulletStop] {
        if (!b_follwBullet) return;
        SKUtils::TimeSlow(bulletStop, 0.01f, 0, true);
        SKUtils::TimeSlow(timeScale, 0.01f, kNearStopSeconds, false);
        // Kept in unscaled time because the game clock barely advances during the near-stop.
        if (self) self->m_nearStopUntil = engine::Time::Get().unscaledTime() + kNearStopSeconds;
    };
    const bool newLevel = Level() && Level()->NewLevelTest();
    // A bullet without a speed counts as 1 unit per second, which keeps the divisions below from
    // dividing by zero.
    const float speed = bullet->f_Speed != 0 ? bullet->f_Speed : 1.0f;
    const float fuse = bullet->f_delayExplosionTime;
    const glm::vec3 origin = tran_Muzzle ? tran_Muzzle->position() : transform()->position();
    const glm::vec3 forward = tran_Muzzle ? tran_Muzzle->forward() : transform()->forward();
    engine::Ref<BulletController> shot(bullet);
    auto restore = [self] {
        if (self) self->CameraRestoration();
    };
    auto destroy = [shot] {
        if (shot) shot->DestroyBullet();
    };
    auto storeOnBullet = [bullet](const engine::RaycastHit& hit, engine::Transform* target) {
        bullet->sRaycastHit = hit;
        bullet->curHitTarget = target;
        bullet->curHitPos = hit.point;
    };
    ShotSchedule schedule;
    lis_TestShot.clear();

    const ShotTrace trace(origin, forward, f_LethalRadius, kShotReach, lm_Layer);
    // In a new level the bullet passes through everything on the trace and ends at the last
    // counted character. Otherwise the first hit that sets `stopped` ends it, and nothing behind
    // that hit is scheduled.
    if (bullet->b_Penetrate) {
        bool stopped = false;
        bool anyHit = false;
        for (const ShotTrace::Hit& traced : trace.Schedule(true)) {
            const engine::RaycastHit& hit = traced.ray;
            const float d = hit.distance;
            const float key = d / speed - setting.f_HitDelayed + fuse;
            engine::ED_Void calls;
            switch (traced.kind) {
                case ShotTrace::Kind::Body: {
                    CharacterController* character = traced.character;
                    if (character->b_HitOnShoting) {
                        // An already counted character: a test dummy's part stops the bullet, a
                        // giant's other part lets it through.
                        if (traced.testPart) stopped = true;
                        // Leaves the switch, not the loop. With `stopped` set by a test part, the
                        // block after the switch still schedules the bullet's end at this hit.
                        break;
                    }
                    PropGiantsBody* body = traced.part;
                    // f_dicTime keeps the first arrival, without the fuse, while f_dicHitGTime is
                    // overwritten by each counted character and ends as the time of the last one.
                    if (!anyHit) f_dicTime = key - fuse;
                    f_dicHitGTime = key;
                    // DoBulletHit takes no arguments, so the bullet and the ray hit are left on
                    // the part now for the callback that runs later.
                    body->sHitBullet = bullet;
                    body->sRaycastHit = hit;
                    character->b_HitOnShoting = true;
                    lis_TestShot.emplace_back(character);
                    // In a new level each further character replaces the hit stored on the bullet,
                    // so it ends up holding the last one.
                    if (newLevel)
                        storeOnBullet(hit, hit.transform());
                    else
                        stopped = true;
                    engine::Ref<PropGiantsBody> part(body);
                    engine::Ref<engine::Animator> shake = an_CameraControl;
                    calls.Add([shot, part, accent, shake] {
                        if (shot) shot->OnBullHit();
                        if (part) part->DoBulletHit();
                        accent();
                        if (shake) shake->SetTrigger("t_hitshake");
                    });
                    anyHit = true;
                    break;
                }
                case ShotTrace::Kind::Grenade: {
                    BulletGrenade* grenade = traced.grenade;
                    // The hit is timed for the place where the ray met the grenade. Stopping it
                    // now keeps it there until the bullet arrives; with a fuse it is left moving.
                    if (fuse <= 0)
                        if (engine::Rigidbody* thrown = grenade->srigidbody.Get()) {
                            thrown->SetVelocity(glm::vec3(0.0f));
                            thrown->SetIsKinematic(true);
                        }
                    engine::Ref<BulletGrenade> bomb(grenade);
                    calls.Add([bomb, accent] {
                        if (bomb) bomb->DoBomm();
                        accent();
                    });
                    storeOnBullet(hit, grenade->transform());
                    stopped = true;
                    break;
                }
                case ShotTrace::Kind::Passes:
                    break;
                case ShotTrace::Kind::Prop: {
                    PropController* prop = traced.prop;
                    if (!anyHit) f_dicTime = key;
                    prop->sHitBullet = bullet;
                    prop->sRaycastHit = hit;
                    // No near-stop for a prop once all the predicted characters have been met.
                    // With hitCount 2 and two characters in front of the prop, the prop breaks
                    // without it; with hitCount 0 this holds from the start.
                    if (prop->b_TimeScale && !(newLevel && static_cast<int>(lis_TestShot.size()) >= hitCount))
                        calls.Add(accent);
                    engine::Ref<PropController> target(prop);
                    calls.Add([target] {
                        if (target) target->DoBulletHit();
                    });
                    if (!prop->b_CanPenetrate) stopped = true;
                    anyHit = true;
                    break;
                }
                case ShotTrace::Kind::Stops:
                    stopped = true;
                    break;
            }
            // The hit's own callbacks are already in `calls`, so at this moment the target reacts
            // first, then the camera returns, and the bullet is destroyed last.
            if (!newLevel && stopped) {
                if (b_follwBullet) calls.Add(restore);
                calls.Add(destroy);
                storeOnBullet(hit, hit.transform());
                if (fuse > 0)
                    schedule.Add(d / speed - setting.f_HitDelayed, [shot] {
                        if (shot) shot->StopAndCharge();
                    });
            }
            // Hits without callbacks, such as those the bullet merely passes, add no moment and so
            // cost no timer.
            if (!calls.Empty()) schedule.Add(key, [calls] { calls.Invoke(); });
            if (!newLevel && stopped) break;
        }
        if (newLevel) {
            engine::ED_Void calls;
            if (b_follwBullet) calls.Add(restore);
            calls.Add(destroy);
            if (hitCount > 1) {
                if (PlayerLevel* level = Level()) level->AddPenetrateTimes();
                calls.Add([] { UGUITipsPanel::PopupShotTips("@Penetrate", true, false, true); });
            }
            // Uses the very key of the last counted character, so the end joins that moment and
            // runs after its hit. With characters at 40 and 80 units, speed 100, f_HitDelayed 0.1
            // and no fuse, the hits run at 0.3 s and 0.7 s, and the bullet is destroyed at 0.7 s
            // too.
            schedule.Add(f_dicHitGTime, [calls] { calls.Invoke(); });
        }
        // Clears the visited marks once the schedule is built, so the next shot can count these
        // characters again.
        for (const auto& c : lis_TestShot)
            if (c) c->b_HitOnShoting = false;
    } else {
        for (const ShotTrace::Hit& traced : trace.Schedule(false)) {
            const engine::RaycastHit& hit = traced.ray;
            const float d = hit.distance;
            const float key = d / speed - setting.f_HitDelayed + fuse;
            f_dicTime = key + fuse;
            bullet->sRaycastHit = hit;
            bullet->curHitPos = hit.point;
            if (!b_follwBullet) bullet->curHitTarget = hit.transform();
            // A static prop has no hit reaction to run: the camera is restored and the bullet's
            // object is removed through the world, not through DestroyBullet.
            if (traced.staticProp) {
                schedule.Add(key, [restore, shot] {
                    restore();
                    if (shot) shot->gameObject()->world().Destroy(shot->gameObject());
                });
            } else if (fuse > 0) {
                // With a fuse only the stop is scheduled here, at arrival; no callback for the hit
                // or the bullet's destruction is added.
                schedule.Add(d / speed - setting.f_HitDelayed, [restore, shot] {
                    restore();
                    if (shot) shot->StopAndCharge();
                });
            } else {
                // A followed round that does not penetrate gets the same near-stop at its hit.
                schedule.Add(key, [restore, destroy, accent] {
                    restore();
                    accent();
                    destroy();
                });
            }
        }
    }
    // Timers, flight and camera start together in one call, so the scheduled delays count from the
    // moment the bullet leaves the muzzle.
    schedule.Launch();
    bullet->Shoot(forward);
    ChangeCameraState(follow, bullet->gameObject(), newLevel && hitCount > 1);
}

// Checks again after each wait, because a later hit may have moved the end. If the near-stop ends
// at 12.0 and the call comes at 11.0, it waits 1 s; if another hit has meanwhile set 12.3, it
// waits a further 0.3 s before ending bullet time.
void PlayerView::EndBulletTimeAfterNearStop() {
    const double left = m_nearStopUntil - engine::Time::Get().unscaledTime();
    // A frame's rounding is not worth another wait.
    if (left > 1e-4) {
        engine::Ref<PlayerView> self(this);
        engine::Tweens::DelayedCall(
            static_cast<float>(left),
            [self] {
                if (self) self->EndBulletTimeAfterNearStop();
            },
            true);
        return;
    }
    if (PlayerLevel* level = Level()) level->AnimatorBulletTimeEnd();
}

// The hip and holographic shots, and throws that come as a ready object, are launched here without
// a trace or a schedule. The camera kick and the panel's DoShot happen even when there is no
// bullet object.
void PlayerView::DoShot(engine::GameObject* fpsBullet) {
    if (engine::Camera* fps = FpsCamera.Get()) Kick(fps->transform(), GameSetting::Instance().f_VibrationAmplitude, 0.0f);
    if (fpsBullet) {
        WeaponController* weapon = weaponController.Get();
        engine::Transform* bullet = fpsBullet->transform();
        if (engine::Transform* fire = weapon ? weapon->FireEffect() : nullptr) {
            bullet->SetPositionAndRotation(fire->position(), fire->rotation());
            PlayMuzzleFlash(fire);
        }
        FpsBulletController* kind = fpsBullet->GetComponent<FpsBulletController>();
        if (kind) {
            kind->i_Damage = ShotDamage();
            kind->b_Cirt = false;
        }
        engine::Camera* camera = FpsCamera.Get();
        // A missing weapon becomes None, which matches neither aiming branch, so the AimJumpY read
        // below happens only with a weapon.
        const SightType sight = temp_Weapon ? temp_Weapon->en_SightType : SightType::None;
        bool fired = false;
        if (camera && (sight == SightType::HipShot || sight == SightType::Holographic)) {
            const glm::vec3 eye = camera->transform()->position();
            engine::Transform* bead = weapon ? weapon->tran_sight_bead.Get() : nullptr;
            // Aims from the eye through the sight bead, so the shot goes where the sight points on
            // screen. If the bead sits on the eye there is no direction to normalise, and the
            // camera's forward is used.
            glm::vec3 n = bead ? bead->position() - eye : camera->transform()->forward();
            n = glm::length(n) > 1e-6f ? glm::normalize(n) : camera->transform()->forward();
            const glm::vec3 direction =
                SpreadDirection(n, f_aim_jump, temp_Weapon->AimJumpY, gameObject()->world().random());
            // Only the facing matters here: the target point lies along the spread direction from
            // the bullet, so the model points the way it is about to fly.
            bullet->LookAt(bullet->position() + 10.0f * direction);
            if (kind) {
                kind->Fire(direction);
                fired = true;
            }
        } else if (camera && sight == SightType::Throw) {
            // A throw follows the camera's forward without recoil spread; `start` and `end` record
            // a 100-unit line along it.
            start = camera->transform()->position();
            end = start + 100.0f * camera->transform()->forward();
            if (kind) {
                kind->Fire(camera->transform()->forward());
                fired = true;
            }
        }
        // An object that was not launched (no bullet kind, or no camera to aim with) goes back to
        // the pool after a flight's time; a launched bullet ends itself.
        if (!fired)
            if (PoolManager* pool = PoolManager::Instance()) pool->TimingRecycleObj(2.0f, fpsBullet);
    }
    if (TouchPanel* panel = sTouchPanel.Get()) panel->DoShot();
}

}  // namespace game
