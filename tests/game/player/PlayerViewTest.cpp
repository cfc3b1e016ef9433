/*
 * Runs the live player rig with scripted touches and checks how PlayerView raises the scope,
 * fires, reloads, picks a weapon and hands the picture between its cameras. A test builds the rig,
 * presses and releases through the real input, and advances 10 ms frames with Watch, which also
 * counts shots. Many results hang on timers and animation clips, so the stepped times are chosen
 * to fall just before or after a known delay. The rig loads its weapon at its start: rewards must
 * be stored before MakeRig, or LoadWeapon called afterwards.
 */
#include <string>

#include "engine/render/Camera.h"
#include "game/data/Archives.h"
#include "game/player/PlayerView.h"
#include "game/services/TimerManager.h"
#include "game/player/PlayerFixture.h"

using game::Archives;
using game::ArchivesType;
using game::PlayerView;
using State = game::PlayerView::CameraState;

namespace {

// With an empty store the rig comes up with the scope weapon 98k, which the tests take as their
// starting point.
class PlayerViewTest : public player_test::PlayerTest {
protected:
    // Null until a test calls MakeRig; Watch, Press and Release all read it, so the rig has to
    // exist before them.
    PlayerView* view = nullptr;
    int shots = 0;
    // The state seen in the previous frame, kept between Watch calls so that a shot clip running
    // across two calls is counted once.
    bool wasShot = false;

    // Steps frames, counting every time the scope weapon enters its shot clip.
    void Watch(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a quotient just under a whole number does not
        // lose one: 0.06 s is 6 frames.
        const int frames = static_cast<int>(seconds / kStep + 0.5);
        for (int i = 0; i < frames; ++i) {
            Steps(1, kStep);
            const bool now = view->an_Weapon && view->an_Weapon->IsInState("shot");
            // Counts the entry into the clip and not the frames spent in it. Two shots are told
            // apart only if a frame outside the clip lies between them.
            if (now && !wasShot) ++shots;
            wasShot = now;
        }
    }
    // Two frames pass so that the touch has been handled when the caller checks the state. These
    // 0.02 s count towards any delay the press starts.
    void Press() {
        input().PressAt(Centre() + glm::vec2(0, -300));
        Watch(0.02);
    }
    void Release() {
        input().Release();
        Watch(0.02);
    }
    // Holds the scope `held` seconds, then the level ends (the game controller resets the touch).
    void CheckALevelsEndLowersTheScope(double held) {
        // The caller picks the moment: 0.08 s ends the level while the scope is still rising, 0.6
        // s once it is up. The finger stays down throughout, and only the last lines lift it.
        view = MakeRig();
        Press();
        Watch(held);
        ASSERT_EQ(view->en_CameraState, State::Shoting);
        // The same order as at a real level end: the touch is reset while the level still counts
        // as running, then play is switched off. The checks that follow step no frame, so the main
        // camera's angle must jump back, not ease.
        view->ResetTouch();
        view->b_InGame = false;
        EXPECT_EQ(view->en_CameraState, State::Main);
        EXPECT_FALSE(view->b_OnTouch);
        EXPECT_FALSE(view->b_CanShoting);
        EXPECT_FLOAT_EQ(view->MainCamera->fieldOfView(), view->f_StartfieldOfView) << "the view is back at once";
        // Long enough for a scope timer left over from the press to go off, were it not cancelled.
        Watch(0.5);
        EXPECT_TRUE(view->MainCamera->enabled());
        EXPECT_FALSE(view->ShotCamera->enabled()) << "the scope's timer cannot raise it later";
        EXPECT_FLOAT_EQ(view->MainCamera->fieldOfView(), view->f_StartfieldOfView);
        EXPECT_FLOAT_EQ(view->sTouchPanel->Group_Sight->GetAlpha(), 0.0f);
        // The finger is lifted only now, outside the level, and this late release must not count
        // as the end of an aimed press.
        Release();
        Watch(0.5);
        EXPECT_EQ(shots, 0) << "the release after the end fires nothing";
    }
};

TEST_F(PlayerViewTest, APressAndReleaseWithinTheScopeDelayFiresNothingAndCancelsTheScope) {
    view = MakeRig();
    ASSERT_TRUE(view->sTouchPanel);
    ASSERT_EQ(view->temp_Weapon->key, "98k");
    Press();
    EXPECT_EQ(view->en_CameraState, State::Shoting);
    EXPECT_TRUE(view->b_OnTouch);
    // With the frames in Press the scope has been held for 0.08 s, less than its delay, when the
    // release comes.
    Watch(0.06);
    Release();
    EXPECT_EQ(view->en_CameraState, State::Main);
    Watch(0.5);
    EXPECT_EQ(shots, 0);
    EXPECT_FALSE(view->b_CanShoting) << "the scope's timer was cancelled";
    EXPECT_TRUE(view->MainCamera->enabled());
    EXPECT_FALSE(view->ShotCamera->enabled());
    EXPECT_TRUE(view->b_CanTouch);
    EXPECT_FALSE(view->b_Reloading);
    EXPECT_FLOAT_EQ(view->sTouchPanel->Group_Sight->GetAlpha(), 0.0f);
}

TEST_F(PlayerViewTest, ScopeUpDragAndReleaseFiresOnceAndTouchReturnsAfterTheChambering) {
    view = MakeRig();
    Press();
    // By now the delay is over: the shot camera has taken over from the main one and the panel
    // accepts drags.
    Watch(0.3);
    EXPECT_TRUE(view->b_CanShoting);
    EXPECT_FALSE(view->MainCamera->enabled());
    EXPECT_TRUE(view->ShotCamera->enabled());
    EXPECT_TRUE(view->sTouchPanel->b_CanDrag);
    EXPECT_LT(view->MainCamera->fieldOfView(), 30.0f) << "the view closes on the weapon's focus";

    input().MoveTo(Centre() + glm::vec2(200, -300));
    Watch(1.0);
    float yaw = view->tran_rotation_y->localEulerAngles().y;
    // Euler angles come back in the range 0 to 360, so a yaw of -5 reads as 355 and has to be
    // folded before it is compared.
    if (yaw > 180) yaw -= 360;
    EXPECT_GT(yaw, -5.0f) << "the drag turned the aim right of the offset";

    Release();
    // Two locks open at different times: the view's own flag 0.2 s after the scope closes, the
    // panel's only when the chambering clip has ended.
    EXPECT_FALSE(view->b_CanTouch);
    EXPECT_TRUE(view->b_Reloading) << "chambering runs";
    EXPECT_EQ(view->en_CameraState, State::Main);
    Watch(0.25);
    EXPECT_TRUE(view->b_CanTouch) << "0.2 s after the scope closed";
    EXPECT_FALSE(view->sTouchPanel->b_CanTouch) << "still chambering";
    Watch(1.0);
    EXPECT_FALSE(view->b_Reloading) << "the chambering clip's end event";
    EXPECT_TRUE(view->sTouchPanel->b_CanTouch);
    EXPECT_EQ(shots, 1);
}

// What the game controller does at a level's end while the player holds the scope up, or is raising
// it: the scope comes down at once and the held press fires nothing.
TEST_F(PlayerViewTest, ALevelsEndLowersAScopeThatIsUp) {
    CheckALevelsEndLowersTheScope(0.6);
}

TEST_F(PlayerViewTest, ALevelsEndStopsAScopeThatIsStillRising) {
    CheckALevelsEndLowersTheScope(0.08);
}

// Sight levels narrow the scope: 2 % of the weapon's focus a level above the first, at most 30 %.
TEST_F(PlayerViewTest, SightLevelsNarrowTheScopedFieldOfView) {
    struct Case {
        int level;
        float fov;  // for a focus of 20
    };
    // Level 6 is five steps above the first, so 10 % comes off 20 and leaves 18. Level 16 reaches
    // the 30 % limit at 14, and 40 stays there. Level 0 counts as the first level and changes
    // nothing.
    for (const Case c : {Case{1, 20}, Case{0, 20}, Case{2, 19.6f}, Case{6, 18}, Case{16, 14}, Case{40, 14}})
        EXPECT_NEAR(PlayerView::ScopedFieldOfView(20, c.level), c.fov, 1e-4f) << "level " << c.level;

    view = MakeRig();
    const float focus = view->temp_Weapon->Focus;
    // Level 11 is ten steps, 20 %, hence the factor 0.8 below. It is stored after the rig has
    // loaded its weapon, so the scope must read it at the press.
    Archives::SetArchiveCount(ArchivesType::ViewLevel, 11, "test");
    Press();
    Watch(1.5);
    ASSERT_TRUE(view->b_CanShoting);
    EXPECT_NEAR(view->ShotCamera->fieldOfView(), focus * 0.8f, 1e-3f) << "a level bought before the press counts";
    // The main camera eases towards the scope's angle and is still closing in, so it gets a wider
    // tolerance than the shot camera.
    EXPECT_NEAR(view->MainCamera->fieldOfView(), focus * 0.8f, 0.05f);
    Release();
}

TEST_F(PlayerViewTest, NothingIsAcceptedOutsideALevelOrWhileReloading) {
    // The rig starts outside a level, so the first press must be ignored; the second is inside one
    // but falls into the reload.
    view = MakeRig(false);
    Press();
    EXPECT_FALSE(view->b_OnTouch);
    Release();
    view->b_InGame = true;
    view->PlayReloadingAn();
    EXPECT_TRUE(view->b_Reloading);
    Watch(0.02);
    Press();
    EXPECT_FALSE(view->b_OnTouch);
    Release();
    Watch(1.5);
    EXPECT_FALSE(view->b_Reloading) << "the reload clip ends with the relay";
}

TEST_F(PlayerViewTest, TheAimMapsTheAngleLinearlyWithinTheSettingsAngles) {
    view = MakeRig();
    struct Case {
        glm::vec2 angle;
        float yaw, pitch;
    };
    // The expected values follow yaw = -5 + 7x and pitch = 7y: (1, -1) gives 2 and -7, (-1, 1)
    // gives -12 and 7.
    for (const Case c : {Case{{0, 0}, -5, 0}, Case{{1, -1}, 2, -7}, Case{{-1, 1}, -12, 7}}) {
        view->OnTouchMove(c.angle, {}, {});
        const float yaw = view->tran_rotation_y->localEulerAngles().y;
        EXPECT_NEAR(yaw > 180 ? yaw - 360 : yaw, c.yaw, 1e-3f);
        const float pitch = view->tran_rotation_x->localEulerAngles().x;
        EXPECT_NEAR(pitch > 180 ? pitch - 360 : pitch, c.pitch, 1e-3f);
    }
}

TEST_F(PlayerViewTest, TheLastRocketSwitchesBackToTheWeaponInUseWithChamberingNotReload) {
    // Stored before the rig is built, so its first load already picks the rocket; with one rocket,
    // the single shot below uses up the reward.
    Archives::AddArchiveCount(ArchivesType::RewardWeapons, "rpg", 1, "null");
    view = MakeRig();
    ASSERT_EQ(view->temp_Weapon->key, "rpg");
    EXPECT_TRUE(view->b_UseRewardrpg);
    Press();
    Watch(0.3);
    Release();
    EXPECT_EQ(Archives::GetArchiveCount(ArchivesType::RewardWeapons, "rpg"), 0);
    ASSERT_EQ(view->temp_Weapon->key, "98k");
    EXPECT_FALSE(view->b_UseRewardrpg);
    EXPECT_TRUE(view->b_Reloading);
    Watch(0.05);
    EXPECT_TRUE(view->an_Weapon->IsInState("chambering"));
    EXPECT_TRUE(view->an_Weapon->GetBool("b_pickup"));
}

TEST_F(PlayerViewTest, TheDetonatorBlocksTouchForItsTimeAndCallsTheStrike) {
    Archives::AddArchiveCount(ArchivesType::RewardWeapons, "det", 1, "null");
    view = MakeRig();
    ASSERT_TRUE(view->b_UseRewarddet);
    // Installed after the rig, since the level is only needed once the detonator is used. The
    // world owns it, so the references below stay good for the rest of the test.
    player_test::TestLevel* level = InstallLevel();
    int& hidden = level->hidden;
    int& shown = level->shown;
    int& aimed = level->aimed;
    // Empty until the view asks for the strike, so testing it for a target shows whether the
    // strike has begun.
    std::function<void()>& strikeEnd = level->strikeEnd;
    Press();
    EXPECT_EQ(view->en_CameraState, State::Main) << "the detonator raises no scope";
    Release();
    EXPECT_FALSE(view->b_CanTouch);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(aimed, 1);
    // The release has already stepped 0.02 s, so this stops at 1.22 s, before the 1.3 s start; the
    // next 0.2 s pass it. The detonator is taken from the store at the start of the strike, not at
    // the release.
    Watch(1.2);
    EXPECT_FALSE(strikeEnd);
    EXPECT_EQ(Archives::GetArchiveCount(ArchivesType::RewardWeapons, "det"), 1);
    Watch(0.2);
    ASSERT_TRUE(strikeEnd) << "the strike starts 1.3 s after the release";
    EXPECT_EQ(Archives::GetArchiveCount(ArchivesType::RewardWeapons, "det"), 0);
    Watch(1.0);
    EXPECT_FALSE(view->b_CanTouch) << "blocked while the strike runs";
    // Plays the level's part: touch stays locked for as long as the level does not report the end.
    strikeEnd();
    EXPECT_TRUE(view->b_CanTouch);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(view->temp_Weapon->key, "98k") << "no detonator left";
}

// No level is installed here, so nothing runs a strike or reports its end, and the view has to
// unlock touch by itself. One of two detonators is spent, so the other is loaded next.
TEST_F(PlayerViewTest, ADetonatorWithoutAStrikeEndsAtOnce) {
    Archives::AddArchiveCount(ArchivesType::RewardWeapons, "det", 2, "null");
    view = MakeRig();
    Press();
    Release();
    Watch(1.4);
    EXPECT_TRUE(view->b_CanTouch);
    EXPECT_EQ(view->temp_Weapon->key, "det") << "one detonator is left";
}

// The order is rocket, detonator, trial weapon, weapon in use. A key the table does not know is
// passed over: trial nosuch gives way to m200, and nosuch in use falls back to 98k.
TEST_F(PlayerViewTest, WeaponChoiceFollowsRewardsTrialAndTheInUseKey) {
    struct Case {
        int rpg, det;
        const char* trial;
        const char* inUse;
        const char* expected;
        bool trialUsed;
    };
    for (const Case c : {Case{1, 1, "", "98k", "rpg", false}, Case{0, 1, "awm", "98k", "det", false},
                         Case{0, 0, "awm", "98k", "awm", true}, Case{0, 0, "nosuch", "m200", "m200", false},
                         Case{0, 0, "", "nosuch", "98k", false}}) {
        SCOPED_TRACE(c.expected);
        // A fresh store for every case, so rewards and trial marks from the case before cannot
        // influence the choice.
        world.SetPreferenceStore(engine::PreferenceStore::OpenInMemory());
        if (c.rpg) Archives::AddArchiveCount(ArchivesType::RewardWeapons, "rpg", c.rpg, "null");
        if (c.det) Archives::AddArchiveCount(ArchivesType::RewardWeapons, "det", c.det, "null");
        Archives::SignArchive(ArchivesType::Weapon, game::ActionType::WeaponTryUse, c.trial);
        world.prefs()->SetString(Archives::UseKey(ArchivesType::Weapon), c.inUse);
        // The rig is built once and kept; the forced load below makes it choose again from the new
        // store.
        if (!view) view = MakeRig();
        view->LoadWeapon(true);
        ASSERT_TRUE(view->temp_Weapon);
        EXPECT_EQ(view->temp_Weapon->key, c.expected);
        EXPECT_EQ(view->b_UseTryWeapon, c.trialUsed);
    }
}

TEST_F(PlayerViewTest, AScopeWeaponMovesTheShotCameraToItsSightAndSetsItsFocus) {
    view = MakeRig();
    ASSERT_TRUE(view->go_Weapon);
    const engine::Transform* sight = view->go_Weapon->transform()->FindDeep("Camera_Sight");
    ASSERT_NE(sight, nullptr);
    EXPECT_NEAR(glm::length(view->ShotCamera->transform()->position() - sight->position()), 0, 1e-4f);
    EXPECT_FLOAT_EQ(view->ShotCamera->fieldOfView(), view->temp_Weapon->Focus);
    EXPECT_EQ(view->sTouchPanel->sp_Sight->GetTexture() ? view->sTouchPanel->sp_Sight->GetTexture()->path() : "",
              "UI/Sprite/Sight/aim_98k");
}

TEST_F(PlayerViewTest, AFirstPersonWeaponSwitchesTheRigAndStartsWithItsReload) {
    view = MakeRig();
    // Changed after the rig is up with its scope weapon, so the load has to take one rig down as
    // well as bring up the other.
    world.prefs()->SetString(Archives::UseKey(ArchivesType::Weapon), "ak47");
    view->LoadWeapon(true);
    EXPECT_TRUE(view->b_Fps);
    EXPECT_FALSE(view->tran_Camera->gameObject()->activeSelf());
    EXPECT_TRUE(view->tran_Fps->gameObject()->activeSelf());
    EXPECT_FALSE(view->go_Weapon) << "the scope model went";
    EXPECT_TRUE(view->b_Reloading);
    Watch(1.6);
    EXPECT_FALSE(view->b_Reloading) << "the reload clip's EndChange";
    ASSERT_TRUE(view->weaponController->go_weapon);

    // Holding fires the weapon from its animation; each shot kicks the recoil, which recovers.
    Press();
    EXPECT_TRUE(view->an_FpsWeapon->GetBool("b_aim"));
    EXPECT_TRUE(view->an_FpsWeapon->GetBool("b_shoting"));
    Watch(0.1);
    EXPECT_GT(view->f_aim_jump, 0.0f);
    Watch(1.0);
    // While the trigger is held the kicks build up and recover at the same time, and the value
    // must not exceed 1.
    EXPECT_LE(view->f_aim_jump, 1.0f);
    Release();
    EXPECT_FALSE(view->an_FpsWeapon->GetBool("b_shoting"));
    Watch(1.0);
    EXPECT_FLOAT_EQ(view->f_aim_jump, 0.0f) << "recovered within 0.67 s of ticks";
}

TEST_F(PlayerViewTest, ThePlatformFollowsTheLevelsCameraType) {
    view = MakeRig();
    game::MapTemplate level;
    // Types 0 and 4 show none of the three platforms. One rig goes through all the types, so each
    // step also checks that the previous platform is switched off.
    for (int type : {0, 1, 2, 3, 4}) {
        level.CameraType = type;
        view->LookAtPoint(nullptr, &level);
        EXPECT_EQ(view->tran_AirPlanel->gameObject()->activeSelf(), type == 1);
        EXPECT_EQ(view->tran_CarPlanel->gameObject()->activeSelf(), type == 2);
        EXPECT_EQ(view->tran_CityPlanel->gameObject()->activeSelf(), type == 3);
    }
}

TEST_F(PlayerViewTest, AFollowedShotRidesTheRigAndComesBackAfterTheWait) {
    view = MakeRig();
    engine::GameObject* bullet = Make("bullet");
    bullet->transform()->SetPosition({0, 30, 20});
    // A flight time of zero is the extreme case for the rig's factors; the check on AngleFactor
    // below makes sure that it stays finite.
    view->f_dicTime = 0;  // a very near hit
    view->f_dicHitGTime = 0.5f;
    Press();
    Watch(0.3);
    // The follow state is entered directly, with the scope up and the finger still down, so no
    // real shot or hit is needed.
    view->ChangeCameraState(State::Follow, bullet, false);
    EXPECT_EQ(view->en_CameraState, State::Follow);
    game::CameraMove* rig = view->sCameraMove.Get();
    EXPECT_TRUE(rig->gameObject()->activeSelf());
    EXPECT_TRUE(std::isfinite(rig->AngleFactor));
    EXPECT_FALSE(view->MainCamera->enabled());
    EXPECT_FALSE(view->ShotCamera->enabled());
    Watch(0.6);
    EXPECT_NEAR(rig->SmoothFactor, 45, 1e-3f);
    // The state returns to Main at once, but the follow rig keeps the picture for 2 s: still
    // active after 1.9 s, gone at 2.1 s, when the main camera and touch are back.
    view->CameraRestoration();
    EXPECT_EQ(view->en_CameraState, State::Main);
    Watch(1.9);
    EXPECT_TRUE(rig->gameObject()->activeSelf()) << "the wait is 2 s";
    Watch(0.2);
    EXPECT_FALSE(rig->gameObject()->activeSelf());
    EXPECT_TRUE(view->MainCamera->enabled());
    EXPECT_TRUE(view->b_CanTouch);
}

}  // namespace
