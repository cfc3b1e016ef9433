#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Callbacks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/rig/PostProcessProfile.h"
#include "engine/rig/PostProcessVolume.h"
#include "game/data/CommonInheritTool.h"
#include "game/data/GameLayers.h"
#include "game/data/MapTemplate.h"
#include "game/data/WeaponTemplate.h"
#include "game/player/CameraMove.h"
#include "game/player/PlayerLevel.h"
#include "game/player/TouchPanel.h"
#include "game/player/WeaponController.h"
#include "game/services/TimerId.h"
#include "game/ui/UGUIAnimationEvent.h"

namespace game {

class AIPlaneController;
class BulletController;
class CharacterController;

// The player's eyes and hands in the game scene: the cameras, the weapon in use this level, aiming
// from the touch panel, the scope, reload and chambering, and the camera moving between the normal
// view, the scope and the bullet-follow rig.
//
// Two weapon modes, by the weapon's sight type: scope mode (`common`, `unfollow`) with a weapon model
// in front of the main camera (a press raises the scope, a release fires), and first-person mode
// (`HipShot`, `Holographic`, `Throw`) with its own rig and camera, where the weapon animation fires
// through the WeaponController.
//
// Touch is accepted while b_CanTouch, b_InGame and not b_Reloading; the conjunction is written into
// the touch panel every frame and tested on every callback. Delayed steps run on the timer service
// (game time); the scope's two timers carry the ids "CameraSound" and "CameraState" so that an early
// release cancels them.
class PlayerView : public CommonInheritTool {
public:
    enum class CameraState : int { Main = 0, Shoting = 1, Follow = 2 };

    static constexpr const char* kTouchPanelPath = "UI/Prefabs/TouchPanel";
    // Each weapon's muzzle flash: the effect template "muzzle_" + weapon key (pool kind Effect).
    static constexpr const char* kMuzzleFlashPrefix = "muzzle_";
    static constexpr const char* kProfilePath = "GameScene_Profiles/Volome Profile";
    static constexpr float kScopeSoundDelay = 0.1f;
    static constexpr float kScopeOpenDelay = 0.2f;
    static constexpr float kTouchBackDelay = 0.2f;
    // How long, in real seconds, time almost stands still at a followed hit.
    static constexpr float kNearStopSeconds = 1.0f;
    static constexpr float kDetonatorDelay = 1.3f;
    static constexpr float kRecoilStart = 0.1f;
    static constexpr float kRecoilPeriod = 0.01f;
    static constexpr float kRecoilStep = 0.015f;
    static constexpr float kShotReach = 200.0f;

    // --- scene wiring
    engine::Ref<engine::PostProcessVolume> volume;
    std::shared_ptr<engine::PostProcessProfile> Profile;
    engine::Ref<engine::Camera> MainCamera;
    engine::Ref<engine::Camera> ShotCamera;
    engine::Ref<engine::Camera> FpsCamera;
    engine::Ref<engine::Transform> tran_Camera;
    engine::Ref<engine::Transform> tran_WeaponParent;
    engine::Ref<engine::Transform> tran_idle;
    engine::Ref<engine::Transform> tran_Muzzle;
    engine::Ref<engine::Transform> tran_rotation_y;
    engine::Ref<engine::Transform> tran_rotation_x;
    engine::Ref<engine::Transform> tran_AirPlanel;
    engine::Ref<engine::Transform> tran_CarPlanel;
    engine::Ref<engine::Transform> tran_CityPlanel;
    engine::Ref<engine::Transform> tran_Fps;
    engine::Ref<CameraMove> sCameraMove;
    engine::Ref<engine::Animator> an_Weapon;
    engine::Ref<engine::Animator> an_FpsWeapon;
    engine::Ref<engine::Animator> an_CameraControl;
    engine::Ref<engine::ParticleSystem> pa_ShotEffect;
    engine::Ref<UGUIAnimationEvent> event_Camera;
    engine::Ref<WeaponController> weaponController;
    engine::Ref<engine::Component> gameController;  // the scene's game controller
    engine::Ref<AIPlaneController> aIPlaneController;

    // --- state
    bool b_CanShoting = false;
    bool b_CanTouch = true;
    bool b_Reloading = false;
    bool b_InGame = false;
    float f_LethalRadius = 0.1f;
    float f_AimSpeed = 0.1f;
    float f_ViewSpeed = 0.1f;
    float f_CameraRot = 0.3f;
    bool b_Fps = false;
    engine::Ref<TouchPanel> sTouchPanel;
    bool b_OnTouch = false;
    bool b_FpsOnTouch = false;
    CameraState en_CameraState = CameraState::Main;
    glm::vec3 ToPoint{0.0f};
    glm::vec3 v3_CameraStartPos{0.0f};
    // Raised with each scope or throw bullet when it is fired.
    engine::ED_1Param<BulletController*> ED_OnShotGetBullet;
    WeaponTemplate::RowPtr temp_Weapon;
    engine::Ref<engine::GameObject> go_Weapon;
    engine::Ref<engine::Transform> tran_LookAt;
    float f_dicTime = 0;
    float f_dicHitGTime = 0;
    float f_fieldOfView = 60;
    float f_StartfieldOfView = 60;
    engine::LayerMask lm_Layer = 0;
    engine::Ref<engine::Transform> tran_GoldFly;
    float f_top = 0;
    float f_down = 0;
    float f_left = 0;
    float f_right = 0;
    bool b_UseRewardrpg = true;
    bool b_UseRewarddet = true;
    bool b_UseTryWeapon = false;
    float f_aim_jump = 0;
    glm::vec3 start{0.0f};
    glm::vec3 end{0.0f};

    // The physics layers of a shot: 9, 11 to 19 and 21 to 23.
    static engine::LayerMask ShotLayers();

    // (Re)loads the weapon in use: a reward rocket or detonator while one is owned, else the trial
    // weapon, else the weapon in use (an unknown key falls back to "98k").
    void LoadWeapon(bool change);
    // Faces `tran` and shows the platform of the level's camera type (1 air, 2 car, 3 city).
    void LookAtPoint(engine::Transform* tran, const MapTemplate* temp);
    void PlayReloadingAn();
    void PlayChamberingAn();
    void TouchEndChangeMagazines();
    void ResetTouch();
    void DoCameraJump();
    void RestoreRecoil();

    // --- touch callbacks
    void OnTouchDown(glm::vec2 position, glm::vec2 uiPos);
    void OnTouchMove(glm::vec2 angle, glm::vec2 screen, glm::vec2 uiPos);
    void OnTouchUp(glm::vec2 position, glm::vec2 uiPos);

    // --- camera
    void ChangeCameraState(CameraState state, engine::GameObject* target, bool b_penetrate);
    void CameraRestoration();

    // The callbacks of one shot by the moment (seconds from the shot) they run at: callbacks that fall
    // on the same moment are combined and run together, in the order they were added. Launching makes
    // one timer per moment.
    class ShotSchedule {
    public:
        void Add(float key, std::function<void()> callback);
        std::size_t size() const { return m_moments.size(); }
        bool empty() const { return m_moments.empty(); }
        const std::map<float, engine::ED_Void>& moments() const { return m_moments; }
        // One timer per moment on the timer service; the schedule is emptied.
        void Launch();

    private:
        std::map<float, engine::ED_Void> m_moments;
    };

    // Orders ray hits by distance, nearest first: negative, 0 or positive like a comparison; equal
    // distances compare equal, so a stable sort keeps their cast order.
    static int RaycastHitComparer(const engine::RaycastHit& lhs, const engine::RaycastHit& rhs);
    // Sorts hits nearest first (stable).
    static void SortHits(std::vector<engine::RaycastHit>& hits);
    // The scope's field of view for a weapon's `focus` at a sight level: each level above 1 narrows it
    // by 2 % of the focus, by at most 30 %.
    static float ScopedFieldOfView(float focus, int sightLevel);
    // The scope's field of view of the weapon in use at the player's sight level.
    float ScopedFieldOfView() const;
    // A shot's damage: BaseDamage + 4 per damage level − 7 per chapter, never below MinDamage.
    static int ShotDamage(const WeaponTemplate& weapon, int rangeLevel, int chapter);
    // What the firing step fires when the ammunition in use has no template.
    static constexpr const char* kDefaultAmmunition = "bullet_0";
    // The damage of the weapon in use with the player's damage level and chapter.
    int ShotDamage() const;
    // The direction of a first-person shot from the base direction `n`: spread by the accumulated
    // recoil `aimJump` (three draws in [−a, a]) and lifted by the weapon's AimJumpY.
    static glm::vec3 SpreadDirection(const glm::vec3& n, float aimJump, float aimJumpY, engine::Random& random);

    // --- firing (the shot itself is resolved in PlayerViewShot.cpp)
    // Fires a scope-mode shot (on release) or a throw shot (the first-person weapon's ED_DoShootBullet):
    // makes the bullet, predicts what it hits and whether it kills the last enemy, and from that
    // chooses the followed finisher or the plain shot.
    void CanKillGiants();
    // Makes and places the bullet with its damage; none when the pool has none.
    BulletController* DoShoting();
    // Schedules the bullet's hits at their arrival times, launches it and changes the camera state.
    void DoShot(BulletController* bullet, bool b_follwBullet, CameraState follow, int hitCount);
    // Characters counted in the shot being worked out.
    std::vector<engine::Ref<CharacterController>> lis_TestShot;
    // Launches a first-person bullet (the weapon controller's ED_DoShoting).
    void DoShot(engine::GameObject* fpsBullet);

    bool ScopeMode() const { return !b_Fps; }
    bool TouchAccepted() const { return b_CanTouch && b_InGame && !b_Reloading; }

    void Fields(engine::FieldArchive& archive) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // What this view asks of the level being played, installed in its world; null when none is.
    PlayerLevel* Level() const;
    // The ammunition key last reported as having no template (one warning per key in a row).
    std::string m_reportedAmmunition;
    // A timer on the game clock that is dropped when the view is gone.
    void After(float seconds, TimerId id, std::function<void()> fn);
    void SetCameraOn(engine::Camera* camera, bool on);
    void FollowSetUp(engine::GameObject* target, bool b_penetrate);
    void PutRigAway();
    void SetFpsAimJump();
    void DetonatorRelease();
    // The followed bullet is gone: bullet time ends, but not before the near-stop of its hit has had
    // its second.
    void EndBulletTimeAfterNearStop();

    // Puts the flash of the weapon in use in place: under pa_ShotEffect in scope mode (its play plays
    // the flash too), under the first-person rig otherwise; the previous weapon's goes back to the pool.
    void MountMuzzleFlash(const std::string& weaponKey);
    // A first-person shot: the flash at the fire point.
    void PlayMuzzleFlash(const engine::Transform* at);

    bool m_recoilRunning = false;
    engine::Ref<engine::GameObject> m_muzzleFlash;
    // Real time at which the latest near-stop ends.
    double m_nearStopUntil = 0;
    // The field of view the scope narrows to while pressed, fixed at the press.
    float m_scopeFieldOfView = 60;
};

}  // namespace game
