/*
 * Turns touches into aiming, shots and camera changes for the player. LoadWeapon picks the weapon
 * and sets b_Fps, which splits nearly everything after it: a first-person weapon is driven through
 * its animator and WeaponController, while a scoped one goes through ChangeCameraState from Main
 * to Shoting, to Follow for a followed shot, and back to Main. b_CanTouch is dropped while a shot
 * plays out and given back by the delayed steps that end it, and b_CanShoting tells whether a
 * release fires or only cancels the scope. Update eases the main camera towards ToPoint and its
 * field of view towards the current goal, so other methods mostly set goals rather than move that
 * camera.
 */
#include "game/player/PlayerView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "game/data/Archives.h"
#include "game/data/GameLayers.h"
#include "game/data/GameSetting.h"
#include "game/enemies/AIPlaneController.h"
#include "game/enemies/CharacterController.h"
#include "game/enemies/HPHUD.h"
#include "game/level/MapController.h"
#include "game/services/PoolManager.h"
#include "game/services/SKUtils.h"
#include "game/services/SoundManager.h"
#include "game/services/TimerManager.h"
#include "game/ui/UIManager.h"

namespace game {

COLOSSUS_COMPONENT(PlayerView);

namespace {

// ChangeCameraState cancels a scope that is still opening by killing the timers under these two
// ids, so the timers it starts must carry the same names.
constexpr const char* kTimerSound = "CameraSound";
constexpr const char* kTimerState = "CameraState";
constexpr const char* kDefaultWeapon = "98k";

}  // namespace

engine::LayerMask PlayerView::ShotLayers() {
    return GameLayers::kShotMask;
}

void PlayerView::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("volume", volume);
    archive.Field("MainCamera", MainCamera);
    archive.Field("ShotCamera", ShotCamera);
    archive.Field("FpsCamera", FpsCamera);
    archive.Field("tran_Camera", tran_Camera);
    archive.Field("tran_WeaponParent", tran_WeaponParent);
    archive.Field("tran_idle", tran_idle);
    archive.Field("tran_Muzzle", tran_Muzzle);
    archive.Field("tran_rotation_y", tran_rotation_y);
    archive.Field("tran_rotation_x", tran_rotation_x);
    archive.Field("tran_AirPlanel", tran_AirPlanel);
    archive.Field("tran_CarPlanel", tran_CarPlanel);
    archive.Field("tran_CityPlanel", tran_CityPlanel);
    archive.Field("tran_Fps", tran_Fps);
    archive.Field("sCameraMove", sCameraMove);
    archive.Field("an_FpsWeapon", an_FpsWeapon);
    archive.Field("an_CameraControl", an_CameraControl);
    archive.Field("pa_ShotEffect", pa_ShotEffect);
    archive.Field("event_Camera", event_Camera);
    archive.Field("weaponController", weaponController);
    archive.Field("gameController", gameController);
    archive.Field("aIPlaneController", aIPlaneController);
    archive.Field("f_LethalRadius", f_LethalRadius);
    archive.Field("f_AimSpeed", f_AimSpeed);
    archive.Field("f_ViewSpeed", f_ViewSpeed);
    archive.Field("f_CameraRot", f_CameraRot);
    archive.Field("tran_GoldFly", tran_GoldFly);
    archive.Field("f_top", f_top);
    archive.Field("f_down", f_down);
    archive.Field("f_left", f_left);
    archive.Field("f_right", f_right);
}

// The Ref check makes it fair for callers to capture a bare `this`: once the view is gone, fn is
// not run. An empty id leaves the timer unnamed, so it cannot be cancelled by name. Without a
// TimerManager fn never runs.
void PlayerView::After(float seconds, TimerId id, std::function<void()> fn) {
    TimerManager* timers = TimerManager::Instance();
    if (!timers) return;
    engine::Ref<PlayerView> self(this);
    TimerManager::TimerHandler* handler = timers->DoTime(seconds, [self, fn = std::move(fn)] {
        if (self) fn();
    });
    if (handler && !id.empty()) handler->SetId(std::move(id));
}

void PlayerView::SetCameraOn(engine::Camera* camera, bool on) {
    if (camera) camera->SetEnabled(on);
}

// The answer can be null, so callers test it on each use, also inside delayed calls.
PlayerLevel* PlayerView::Level() const { return PlayerLevel::Of(gameObject()->world()); }

void PlayerView::Awake() {
    if (engine::Camera* main = MainCamera.Get()) {
        // The values the scene starts with are kept as the rest state: leaving the scope or a
        // followed shot returns to this field of view and position.
        f_StartfieldOfView = f_fieldOfView = main->fieldOfView();
        v3_CameraStartPos = ToPoint = main->transform()->localPosition();
    }
    lm_Layer = ShotLayers();
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    engine::Ref<PlayerView> self(this);
    engine::ED_1Param<TouchPanel*> opened;
    // The panel is handed over through a callback, so the view is held by a Ref and checked again
    // when the callback runs. The touch handlers are connected only from here on.
    opened.Add([self](TouchPanel* panel) {
        PlayerView* view = self.Get();
        if (!view || !panel) return;
        view->sTouchPanel = panel;
        panel->ED_OnTouchDown.Add(view, &PlayerView::OnTouchDown);
        panel->ED_OnTouchMove.Add(view, &PlayerView::OnTouchMove);
        panel->ED_OnTouchUp.Add(view, &PlayerView::OnTouchUp);
    });
    ui->Open<TouchPanel>(kTouchPanelPath, UIManager::Canvas(), std::move(opened), UIManager::OpenType::FadeIn, 0.3f,
                         engine::Ease::InOutSine);
}

void PlayerView::Start() {
    Profile = engine::Resources::Get().Load<engine::PostProcessProfile>(kProfilePath);
    if (volume && Profile) volume->SetProfile(Profile);
    LoadWeapon(true);
}

void PlayerView::OnDestroy() {
    // The handlers were added with a raw pointer to this view, so they must come off before it
    // goes; a panel that outlives the view would otherwise call into a dead object.
    if (TouchPanel* panel = sTouchPanel.Get()) {
        panel->ED_OnTouchDown.Remove(this, &PlayerView::OnTouchDown);
        panel->ED_OnTouchMove.Remove(this, &PlayerView::OnTouchMove);
        panel->ED_OnTouchUp.Remove(this, &PlayerView::OnTouchUp);
    }
    CommonInheritTool::OnDestroy();
}

void PlayerView::Update() {
    if (engine::Transform* look = tran_LookAt.Get()) transform()->LookAt(*look);
    // Refreshed every frame, so that the panel follows changes to the touch conditions without
    // being told of each one.
    if (TouchPanel* panel = sTouchPanel.Get()) panel->b_CanTouch = TouchAccepted();
    engine::Camera* main = MainCamera.Get();
    if (!main) return;
    engine::Transform* camera = main->transform();
    const glm::vec3 at = camera->localPosition();
    // Covers a fixed fraction of the remaining way per frame: at 0.2 a gap of 10 shrinks to 8,
    // then 6.4. The clamp keeps a large speed from overshooting ToPoint.
    camera->SetLocalPosition(at + (ToPoint - at) * std::clamp(f_AimSpeed, 0.0f, 1.0f));
    if (engine::Transform* gold = tran_GoldFly.Get()) {
        const auto corners = SKUtils::GetCameraBorder(*main, 10, 1, f_top, f_down, f_left, f_right);
        // The border point is converted into the camera's space, because it is then set as a local
        // position.
        gold->SetLocalPosition(camera->InverseTransformPoint(corners[1]));
    }
    // The scope value counts only while a finger is down and a weapon is loaded; OnTouchDown
    // refreshes it before Update reads it.
    f_fieldOfView = b_OnTouch && temp_Weapon ? m_scopeFieldOfView : f_StartfieldOfView;
    const float fov = main->fieldOfView();
    // The same kind of easing as for the position: from 60 towards 20 at a speed of 0.1 gives 56,
    // then 52.4.
    main->SetFieldOfView(fov + (f_fieldOfView - fov) * f_ViewSpeed);
}

// ---------------------------------------------------------------------------------------------------
// Weapons

void PlayerView::LoadWeapon(bool change) {
    // The order of choice is the reward rocket, the reward detonator, a weapon on trial, the
    // weapon in use and last the default. The flags set along the way decide later what a press
    // and a release do.
    WeaponTemplate::RowPtr row;
    // A reward weapon whose row is missing is skipped rather than loaded as nothing.
    if (Archives::GetArchiveCount(ArchivesType::RewardWeapons, "rpg") > 0 && (row = WeaponTemplate::Tem("rpg"))) {
        b_UseRewardrpg = true;
        b_UseRewarddet = false;
    } else {
        b_UseRewardrpg = false;
        if (Archives::GetArchiveCount(ArchivesType::RewardWeapons, "det") > 0 && (row = WeaponTemplate::Tem("det"))) {
            b_UseRewarddet = true;
        } else {
            b_UseRewarddet = false;
            const std::string trial = Archives::GetSignArchive(ArchivesType::Weapon, ActionType::WeaponTryUse, "");
            if (!trial.empty()) row = WeaponTemplate::Tem(trial);
            // Has to be read before the fallbacks below: after them row is also set for an
            // ordinary weapon, and the flag would be true without a trial.
            b_UseTryWeapon = static_cast<bool>(row);
            if (!row) row = WeaponTemplate::Tem(Archives::GetUseingArchiveItem(ArchivesType::Weapon, kDefaultWeapon));
            if (!row) row = WeaponTemplate::Tem(kDefaultWeapon);
        }
    }
    // With no row at all, the weapon already loaded stays as it is.
    if (!row) return;

    if (go_Weapon) gameObject()->world().Destroy(go_Weapon.Get());
    go_Weapon.Reset();
    an_Weapon.Reset();
    // Set before the steps below, since PlayReloadingAn and ScopedFieldOfView read the weapon from
    // here.
    temp_Weapon = row;
    if (TouchPanel* panel = sTouchPanel.Get()) panel->ChangeSight(row->key, row->en_SightType);

    const SightType sight = row->en_SightType;
    // Sights other than common and unfollow use the first-person rig; those two use the scoped
    // set-up further down.
    if (sight != SightType::common && sight != SightType::unfollow) {
        b_Fps = true;
        if (tran_Camera) tran_Camera->gameObject()->SetActive(false);
        if (tran_Fps) tran_Fps->gameObject()->SetActive(true);
        if (WeaponController* weapon = weaponController.Get()) {
            weapon->UpdateWeapon(row);
            // A throwing weapon reports the moment of its shot and the view then calls
            // CanKillGiants; the others hand over each bullet for DoShot. Each branch clears the
            // callback of the other, so that a weapon change leaves no handler of the former kind
            // behind.
            if (sight == SightType::Throw) {
                weapon->b_Recordings = true;
                engine::Ref<PlayerView> self(this);
                weapon->ED_DoShootBullet.Set([self] {
                    if (self) self->CanKillGiants();
                });
                weapon->ED_DoShoting.Clear();
            } else {
                weapon->b_Recordings = false;
                weapon->ED_DoShootBullet.Clear();
                engine::Ref<PlayerView> self(this);
                weapon->ED_DoShoting.Set([self](engine::GameObject* bullet) {
                    if (self) self->DoShot(bullet);
                });
            }
            // This runs at each load, possibly on the same controller. Removing first keeps the
            // handler registered once; twice would double the recoil of a shot.
            weapon->ED_DoCameraJump.Remove(this, &PlayerView::DoCameraJump);
            weapon->ED_DoCameraJump.Add(this, &PlayerView::DoCameraJump);
        }
        // One repeating timer serves all first-person weapons. The flag is set only when the timer
        // was really created, so a failed start is tried again at the next load.
        if (!m_recoilRunning)
            if (TimerManager* timers = TimerManager::Instance()) {
                engine::Ref<PlayerView> self(this);
                if (timers->DoTime(kRecoilStart, kRecoilPeriod, [self] {
                        if (self) self->RestoreRecoil();
                    }))
                    m_recoilRunning = true;
            }
        MountMuzzleFlash(row->key);
        if (b_InGame) {
            // PlayReloadingAn returns at once while this flag is set, so one left over from the
            // previous weapon must be cleared first.
            b_Reloading = false;
            PlayReloadingAn();
        }
        return;
    }

    b_Fps = false;
    b_Reloading = false;
    if (tran_Camera) tran_Camera->gameObject()->SetActive(true);
    if (tran_Fps) tran_Fps->gameObject()->SetActive(false);
    PoolManager* pool = PoolManager::Instance();
    engine::GameObject* model = pool ? pool->CreatePool(row->WeaponPrefab, PoolType::Weapon, tran_WeaponParent.Get())
                                     : nullptr;
    if (model) {
        go_Weapon = model;
        model->transform()->SetLocalPosition(glm::vec3(0.0f));
        an_Weapon = model->GetComponentInChildren<engine::Animator>(true);
        if (UGUIAnimationEvent* relay = model->GetComponentInChildren<UGUIAnimationEvent>(true)) {
            engine::Ref<PlayerView> self(this);
            // The scoped model's animation reports the end of the reload through this event; it
            // clears b_Reloading, which otherwise blocks the next reload or chambering.
            relay->SetCallBackEvent("TouchEndChangeMagazines", [self] {
                if (self) self->TouchEndChangeMagazines();
            });
        }
    }
    if (b_InGame) {
        if (an_Weapon) an_Weapon->SetBool("b_pickup", true);
        // A changed weapon starts with a full reload. Otherwise, as when the last reward has been
        // spent, it goes to idle and only chambers.
        if (change) {
            PlayReloadingAn();
        } else {
            if (an_Weapon) an_Weapon->Play("idle");
            PlayChamberingAn();
        }
    }
    // The shot camera is placed where this model has its sight, so each weapon brings its own eye
    // point. A model without that node leaves the camera where it was.
    if (model && ShotCamera)
        if (engine::Transform* sight = model->transform()->FindDeep("Camera_Sight"))
            ShotCamera->transform()->SetPosition(sight->position());
    if (ShotCamera) ShotCamera->SetFieldOfView(ScopedFieldOfView());
    MountMuzzleFlash(row->key);
}

void PlayerView::MountMuzzleFlash(const std::string& weaponKey) {
    PoolManager* pool = PoolManager::Instance();
    if (!pool) return;
    // The old flash goes back to the pool before anything can return early, so a weapon without a
    // flash of its own does not keep the previous one.
    if (engine::GameObject* old = m_muzzleFlash.Get()) pool->RecycleObj(old);
    m_muzzleFlash.Reset();
    engine::Transform* parent = nullptr;
    // Depends on b_Fps, so LoadWeapon must have set it for the new weapon before calling this.
    if (!b_Fps && pa_ShotEffect) parent = pa_ShotEffect->transform();
    else if (b_Fps && tran_Fps) parent = tran_Fps.Get();
    if (!parent) return;
    engine::GameObject* flash = pool->CreatePool(kMuzzleFlashPrefix + weaponKey, PoolType::Effect, parent);
    if (!flash) return;
    flash->transform()->SetLocalPosition(glm::vec3(0.0f));
    flash->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    m_muzzleFlash = flash;
}

void PlayerView::PlayMuzzleFlash(const engine::Transform* at) {
    engine::GameObject* flash = m_muzzleFlash.Get();
    if (!flash || !at) return;
    // The flash is moved to the given muzzle for each shot; its place under the parent is only
    // where it waits.
    flash->transform()->SetPositionAndRotation(at->position(), at->rotation());
    if (auto* ps = flash->GetComponent<engine::ParticleSystem>()) ps->Play();
}

float PlayerView::ScopedFieldOfView(float focus, int sightLevel) {
    // Each level above the first narrows the view by 2 percent, up to 30 percent from level 16 on.
    // Level 6 with a focus of 20 gives 20 * 0.9 = 18. The max treats level 0 like level 1.
    const float narrowed = std::min(0.02f * static_cast<float>(std::max(sightLevel - 1, 0)), 0.3f);
    return focus * (1.0f - narrowed);
}

float PlayerView::ScopedFieldOfView() const {
    if (!temp_Weapon) return f_StartfieldOfView;
    return ScopedFieldOfView(temp_Weapon->Focus, Archives::GetArchiveCount(ArchivesType::ViewLevel, 0));
}

void PlayerView::LookAtPoint(engine::Transform* tran, const MapTemplate* temp) {
    tran_LookAt = tran;
    // Without a map row the type is 0, which matches none of the three and hides them all.
    const int type = temp ? temp->CameraType : 0;
    if (tran_AirPlanel) tran_AirPlanel->gameObject()->SetActive(type == 1);
    if (tran_CarPlanel) tran_CarPlanel->gameObject()->SetActive(type == 2);
    if (tran_CityPlanel) tran_CityPlanel->gameObject()->SetActive(type == 3);
}

void PlayerView::PlayReloadingAn() {
    if (b_Reloading || !temp_Weapon) return;
    // Cold weapons have nothing to reload, so the flag stays down and the next action is not
    // blocked.
    if (temp_Weapon->en_WeaponType == WeaponType::Cold) {
        b_Reloading = false;
        return;
    }
    b_Reloading = true;
    engine::Animator* animator = b_Fps ? (weaponController ? weaponController->an_Weapon.Get() : nullptr) : an_Weapon.Get();
    if (animator) animator->SetTrigger("t_reloading");
}

void PlayerView::PlayChamberingAn() {
    // A reload under way takes precedence, and first-person weapons have no chambering step here.
    // The flag shared with the reload is raised until TouchEndChangeMagazines or a new load lowers
    // it.
    if (b_Reloading || b_Fps) return;
    b_Reloading = true;
    if (an_Weapon) an_Weapon->SetTrigger("t_chambering");
}

void PlayerView::TouchEndChangeMagazines() {
    b_Reloading = false;
}

void PlayerView::ResetTouch() {
    if (b_Fps && an_FpsWeapon) {
        an_FpsWeapon->SetBool("b_aim", false);
        an_FpsWeapon->SetBool("b_shoting", false);
    }
    // The level is over: the scope comes down, so that no result panel lies over a raised scope that
    // can no longer be released. A bullet being followed keeps its camera; its hit brings it back.
    TouchPanel* panel = sTouchPanel.Get();
    if (b_Fps && b_OnTouch && panel) panel->CloseSightFinish();
    // Must run before b_CanShoting is cleared below. With the scope fully up, ChangeCameraState
    // sees the flag and does not schedule the timer that gives touch back.
    if (!b_Fps && en_CameraState == CameraState::Shoting) ChangeCameraState(CameraState::Main, nullptr, false);
    b_OnTouch = false;
    b_FpsOnTouch = false;
    b_CanShoting = false;
    if (panel) {
        panel->ResetTouch();
        panel->b_CanDrag = false;
    }
    f_fieldOfView = f_StartfieldOfView;
    // During a followed shot the field of view is left alone, as the change from Follow to Main
    // resets it.
    if (en_CameraState != CameraState::Follow)
        if (engine::Camera* main = MainCamera.Get()) main->SetFieldOfView(f_StartfieldOfView);
}

void PlayerView::SetFpsAimJump() {
    if (TouchPanel* panel = sTouchPanel.Get()) panel->DoShotJump(f_aim_jump);
    engine::Animator* animator = weaponController ? weaponController->an_Weapon.Get() : nullptr;
    // RestoreRecoil calls this every period, also at rest, so the animator is written only when
    // the value differs.
    if (animator && animator->GetFloat("f_aim_jump") != f_aim_jump) animator->SetFloat("f_aim_jump", f_aim_jump);
}

void PlayerView::DoCameraJump() {
    if (an_CameraControl) an_CameraControl->SetTrigger("t_fpsshake");
    if (!temp_Weapon) return;
    if (TouchPanel* panel = sTouchPanel.Get()) panel->DoJump(temp_Weapon->CameraJump);
    // The recoil adds up from shot to shot but stops at 1: 0.9 plus 0.3 gives 1. RestoreRecoil
    // takes it back down step by step, not below 0.
    f_aim_jump = std::min(1.0f, f_aim_jump + temp_Weapon->Recoil);
    SetFpsAimJump();
}

void PlayerView::RestoreRecoil() {
    f_aim_jump = std::max(0.0f, f_aim_jump - kRecoilStep);
    SetFpsAimJump();
}

// ---------------------------------------------------------------------------------------------------
// Touch

void PlayerView::OnTouchMove(glm::vec2 angle, glm::vec2 /*screen*/, glm::vec2 /*uiPos*/) {
    if (!TouchAccepted()) return;
    const GameSetting& setting = GameSetting::Instance();
    // The touch angle is scaled by the largest turn and shifted by the offset: 0.5 with a maximum
    // of 40 and an offset of 5 turns the rig to 25 degrees. Yaw and pitch sit on separate
    // transforms, so neither disturbs the other.
    if (tran_rotation_y)
        tran_rotation_y->SetLocalEulerAngles(glm::vec3(0, angle.x * setting.CamareMaxAngle_X + setting.Camare_X_Offect, 0));
    if (tran_rotation_x)
        tran_rotation_x->SetLocalEulerAngles(glm::vec3(angle.y * setting.CamareMaxAngle_Y + setting.Camare_Y_Offect, 0, 0));
}

void PlayerView::OnTouchDown(glm::vec2 /*position*/, glm::vec2 /*uiPos*/) {
    if (!TouchAccepted()) return;
    b_OnTouch = true;
    // Sight levels bought since the weapon was loaded count from this press on.
    m_scopeFieldOfView = ScopedFieldOfView();
    if (ShotCamera) ShotCamera->SetFieldOfView(m_scopeFieldOfView);
    TouchPanel* panel = sTouchPanel.Get();
    const SightType sight = temp_Weapon ? temp_Weapon->en_SightType : SightType::common;
    if (b_Fps) {
        if (sight == SightType::Throw) {
            // The press is refused, and b_OnTouch, raised above, must be taken back, or Update
            // would zoom in for a press that does nothing.
            if (!weaponController || !weaponController->b_Reload) {
                b_OnTouch = false;
                b_FpsOnTouch = false;
                return;
            }
            b_FpsOnTouch = true;
            if (panel) panel->b_CanDrag = true;
            // A throw only aims while the finger is down and is let go by OnTouchUp; the other
            // first-person weapons below aim and shoot together for as long as it is held.
            if (an_FpsWeapon) {
                an_FpsWeapon->SetBool("b_aim", true);
                an_FpsWeapon->SetBool("b_shoting", false);
            }
        } else {
            if (panel) panel->b_CanDrag = true;
            if (an_FpsWeapon) {
                an_FpsWeapon->SetBool("b_aim", true);
                an_FpsWeapon->SetBool("b_shoting", true);
            }
        }
        if (panel) panel->OpenSightFinish();
        return;
    }
    if (panel) panel->b_CanDrag = false;
    // The detonator has no scope to wait for, so it is ready and can be dragged at once, and the
    // camera state stays as it is.
    if (b_UseRewarddet) {
        b_CanShoting = true;
        if (panel) panel->b_CanDrag = true;
        return;
    }
    // The release fires only once the delayed step of this change has raised b_CanShoting.
    ChangeCameraState(CameraState::Shoting, nullptr, false);
}

void PlayerView::OnTouchUp(glm::vec2 /*position*/, glm::vec2 /*uiPos*/) {
    if (!TouchAccepted()) return;
    b_OnTouch = false;
    TouchPanel* panel = sTouchPanel.Get();
    if (b_Fps) {
        const bool isThrow = temp_Weapon && temp_Weapon->en_SightType == SightType::Throw;
        if (!isThrow) {
            if (an_FpsWeapon) {
                an_FpsWeapon->SetBool("b_aim", false);
                an_FpsWeapon->SetBool("b_shoting", false);
            }
        } else if (b_FpsOnTouch) {
            // Cleared at the first release, so one accepted press gives at most one throw. A
            // refused press never raised it and does nothing here.
            b_FpsOnTouch = false;
            if (an_FpsWeapon) an_FpsWeapon->SetBool("b_aim", false);
            if (weaponController && weaponController->b_CanShoot) {
                // Further touches are turned away while the throw plays out.
                b_CanTouch = false;
                if (an_FpsWeapon) an_FpsWeapon->SetBool("b_shoting", true);
            }
        }
        if (panel) panel->CloseSightFinish();
        return;
    }
    if (b_UseRewarddet) {
        DetonatorRelease();
        return;
    }
    // True only when the scope has finished opening. The flag is taken down before the shot, so a
    // second release cannot fire again.
    if (b_CanShoting) {
        b_CanShoting = false;
        b_CanTouch = false;
        CanKillGiants();
        if (b_UseRewardrpg) {
            Archives::ExpendArchiveItem(ArchivesType::RewardWeapons, "rpg", 1, "null");
            // The rocket is paid for after the shot. While some are left the launcher stays; after
            // the last one LoadWeapon falls back to the next weapon in its order.
            if (Archives::GetArchiveCount(ArchivesType::RewardWeapons, "rpg") <= 0) LoadWeapon(false);
        }
    } else {
        // Released before the scope was up: the scope is cancelled.
        ChangeCameraState(CameraState::Main, nullptr, false);
    }
}

void PlayerView::DetonatorRelease() {
    // Blocks input for the whole sequence; onEnd below gives it back when the strike is over.
    b_CanTouch = false;
    if (PlayerLevel* level = Level()) level->HideRewardWeapon();
    if (temp_Weapon)
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(temp_Weapon->ShotSound);
    if (an_Weapon) an_Weapon->SetTrigger("t_shot");
    if (PlayerLevel* level = Level()) level->ShowAimOnLiveCharacters();
    After(kDetonatorDelay, {}, [this] {
        Archives::ExpendArchiveItem(ArchivesType::RewardWeapons, "det", 1, "null");
        // The strike can outlast this view, so its end handler holds a Ref of its own; After
        // guards only the start of the delayed step.
        engine::Ref<PlayerView> self(this);
        std::function<void()> onEnd = [self] {
            PlayerView* view = self.Get();
            if (!view) return;
            view->b_CanTouch = true;
            if (PlayerLevel* level = view->Level()) level->ShowRewardWeapon();
            if (Archives::GetArchiveCount(ArchivesType::RewardWeapons, "det") <= 0) view->LoadWeapon(false);
        };
        // Without a strike to run (or anything to strike) the sequence ends at once; the "det" stays spent.
        if (PlayerLevel* level = Level())
            level->AirStrike(std::move(onEnd));
        else
            onEnd();
    });
}

// ---------------------------------------------------------------------------------------------------
// Camera states

void PlayerView::ChangeCameraState(CameraState state, engine::GameObject* target, bool b_penetrate) {
    // Handles the known changes one by one, apart for scoped and first-person weapons. A pair
    // without a branch, or a change to Follow without a target, only records the new state and
    // moves no camera.
    const CameraState from = en_CameraState;
    TouchPanel* panel = sTouchPanel.Get();
    const float wait = GameSetting::Instance().f_FollowCameraWaitTime;
    if (!b_Fps) {
        if (from == CameraState::Main && state == CameraState::Shoting) {
            // Only the goal changes here: Update glides the main camera towards the shot camera's
            // place while the scope opens, and the delayed step below then swaps the two.
            if (ShotCamera) ToPoint = ShotCamera->transform()->localPosition();
            After(kScopeSoundDelay, kTimerSound, [] {
                if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect("kaijing");
            });
            // Raising b_CanShoting together with the camera swap ties the right to fire to a
            // visible scope. A release before this moment cancels instead.
            After(kScopeOpenDelay, kTimerState, [this] {
                b_CanShoting = true;
                TouchPanel* p = sTouchPanel.Get();
                if (!b_UseRewarddet && p) p->OpenSightFinish();
                SetCameraOn(MainCamera.Get(), false);
                SetCameraOn(ShotCamera.Get(), true);
                if (p) p->b_CanDrag = true;
            });
            en_CameraState = CameraState::Shoting;
            return;
        }
        if (from == CameraState::Shoting && state == CameraState::Main) {
            // Without this, a quick press and release would still play the sound and open the
            // scope after the state is back at Main.
            if (TimerManager* timers = TimerManager::Instance()) {
                timers->DoKill(TimerId(kTimerSound));
                timers->DoKill(TimerId(kTimerState));
            }
            ToPoint = v3_CameraStartPos;
            SetCameraOn(MainCamera.Get(), true);
            SetCameraOn(ShotCamera.Get(), false);
            if (panel) panel->CloseSightFinish();
            // A scope cancelled before it was up gives touch back after a short delay. When it was
            // already up, no such timer is started here.
            if (!b_CanShoting) After(kTouchBackDelay, {}, [this] { b_CanTouch = true; });
            en_CameraState = CameraState::Main;
            return;
        }
        if (from == CameraState::Shoting && state == CameraState::Follow && target) {
            FollowSetUp(target, b_penetrate);
            return;
        }
        if (from == CameraState::Follow && state == CameraState::Main) {
            if (MainCamera) MainCamera->SetFieldOfView(f_StartfieldOfView);
            ToPoint = v3_CameraStartPos;
            // The state changes at once, but the cameras swap only after the wait, so the hit
            // stays in view for that time. Touch comes back last, when the rig has been put away.
            en_CameraState = CameraState::Main;
            After(wait, {}, [this] {
                if (PlayerLevel* level = Level()) level->ShowRewardWeapon();
                PlayChamberingAn();
                SetCameraOn(MainCamera.Get(), true);
                SetCameraOn(ShotCamera.Get(), false);
                PutRigAway();
                b_CanTouch = true;
            });
            return;
        }
        en_CameraState = state;
        return;
    }
    // First-person weapons start the follow from Main, because their press does not go through the
    // Shoting state.
    if (from == CameraState::Main && state == CameraState::Follow && target) {
        FollowSetUp(target, b_penetrate);
        return;
    }
    if (from == CameraState::Follow && state == CameraState::Main) {
        if (PlayerLevel* level = Level()) level->ShowRewardWeapon();
        if (MainCamera) MainCamera->SetFieldOfView(f_StartfieldOfView);
        ToPoint = v3_CameraStartPos;
        en_CameraState = CameraState::Main;
        After(wait, {}, [this] {
            PlayChamberingAn();
            // The first-person camera is the one FollowSetUp switched off for this kind of weapon,
            // so it is the one to bring back.
            SetCameraOn(FpsCamera.Get(), true);
            PutRigAway();
            b_CanTouch = true;
        });
        return;
    }
    en_CameraState = state;
}

void PlayerView::PutRigAway() {
    CameraMove* rig = sCameraMove.Get();
    if (!rig) return;
    // Angle and SmoothFactor are reset before Reach, which places the rig at once, so the next use
    // does not start from the last shot's orbit.
    rig->SmoothFactor = 5;
    rig->Angle = 0;
    rig->gameObject()->SetActive(false);
    rig->Reach();
}

void PlayerView::FollowSetUp(engine::GameObject* target, bool b_penetrate) {
    if (PlayerLevel* level = Level()) level->HideRewardWeapon();
    CameraMove* rig = sCameraMove.Get();
    // The old target is dropped first, so the rig cannot follow the previous bullet while it is
    // being set up again.
    if (rig) rig->Target.Reset();
    if (TouchPanel* panel = sTouchPanel.Get()) panel->HideSightFinish();
    if (b_Fps) {
        SetCameraOn(FpsCamera.Get(), false);
    } else {
        SetCameraOn(MainCamera.Get(), false);
        SetCameraOn(ShotCamera.Get(), false);
    }
    ToPoint = v3_CameraStartPos;
    if (rig) {
        rig->gameObject()->SetActive(true);
        // The rig starts at the idle pose without any pull; the tween below raises the factor to
        // 45 within half a second, so it eases into the chase instead of jumping to the bullet.
        rig->SmoothFactor = 0;
        if (tran_idle) rig->transform()->SetPositionAndRotation(tran_idle->position(), tran_idle->rotation());
        rig->Angle = 180;
        rig->Target = target;
        // The tweens may outlive the rig, so their getters and setters go through a Ref and do
        // nothing once it is gone.
        engine::Ref<CameraMove> ref(rig);
        engine::Tweens::To<float>([ref] { return ref ? ref->SmoothFactor : 0.0f; },
                                  [ref](float v) {
                                      if (ref) ref->SmoothFactor = v;
                                  },
                                  45.0f, 0.5f)
            .SetEase(engine::Ease::Linear)
            .SetId(kTimerSound)
            .SetTarget(rig);
        // A very near hit would make the turn infinite.
        const float p = b_penetrate ? 0.125f : 0.525f;
        // The shorter the time, the faster the turn. Before f_CameraRot is added, a time of 0.25
        // gives about 2.07 for a normal shot and 1.19 for a penetrating one, whose smaller
        // exponent keeps the turn calmer; a time of 1 gives 1 for both.
        rig->AngleFactor = 1.0f / std::pow(std::max(f_dicTime, 0.01f), p) + f_CameraRot;
        rig->Height = 0.5f;
        rig->Distance = b_penetrate ? 15.0f : 6.0f;
        // InQuart holds the rig low for most of the flight: halfway through only a sixteenth of
        // the rise is done, so the height is about 0.66 on its way from 0.5 to 3.
        engine::Tweens::To<float>([ref] { return ref ? ref->Height : 0.0f; },
                                  [ref](float v) {
                                      if (ref) ref->Height = v;
                                  },
                                  3.0f, 3 * f_dicHitGTime)
            .SetEase(engine::Ease::InQuart)
            .SetTarget(rig);
        // Runs in half the time of the height tween, so the rig has drawn back to 20 before it has
        // finished rising.
        engine::Tweens::To<float>([ref] { return ref ? ref->Distance : 0.0f; },
                                  [ref](float v) {
                                      if (ref) ref->Distance = v;
                                  },
                                  20.0f, 1.5f * f_dicHitGTime)
            .SetEase(engine::Ease::InQuart)
            .SetTarget(rig);
    }
    en_CameraState = CameraState::Follow;
}

void PlayerView::CameraRestoration() {
    if (CameraMove* rig = sCameraMove.Get()) {
        // The rig stays active until the delayed step of the state change puts it away, so these
        // values still swing it from 180 towards 0 during the wait.
        rig->Angle = 0;
        rig->AngleFactor = 3;
    }
    ChangeCameraState(CameraState::Main, nullptr, false);
}

}  // namespace game
