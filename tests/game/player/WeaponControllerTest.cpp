/*
 * Mounts weapons on a player rig and checks the controller that holds them: which muzzle fires,
 * how the arms take their hand poses, and how frames of the shooting and reload animations reach
 * the view. Mount goes through the view's own loading, so the handlers the view installs are in
 * place as in the game. Tests that count events replace those handlers with Set or join them with
 * Add.
 */
#include <string>

#include "game/player/PlayerView.h"
#include "game/player/WeaponController.h"
#include "game/player/PlayerFixture.h"

using game::WeaponController;

namespace {

class WeaponControllerTest : public player_test::PlayerTest {
protected:
    game::PlayerView* view = nullptr;
    WeaponController* weapon = nullptr;

    // Writes the key in use straight into the preferences, so the weapon need not be owned. The
    // rig is made only once, which makes a second call a change of weapon on the same view, and
    // `weapon` is read again after each load.
    void Mount(const std::string& key) {
        if (!view) view = MakeRig();
        world.prefs()->SetString(game::Archives::UseKey(game::ArchivesType::Weapon), key);
        view->LoadWeapon(true);
        weapon = view->weaponController.Get();
        ASSERT_NE(weapon, nullptr);
        ASSERT_TRUE(weapon->go_weapon);
    }
};

TEST_F(WeaponControllerTest, Justin2AlternatesItsMuzzlesStartingOnTheLeft) {
    Mount("justin2");
    engine::Transform* left = weapon->go_weapon->transform()->FindDeep("fire_effect_1");
    engine::Transform* right = weapon->go_weapon->transform()->FindDeep("fire_effect_2");
    ASSERT_TRUE(left && right);
    // Each call to FireEffect also moves on to the next muzzle, so these three calls depend on
    // their order.
    EXPECT_EQ(weapon->FireEffect(), left);
    EXPECT_EQ(weapon->FireEffect(), right);
    EXPECT_EQ(weapon->FireEffect(), left);
    Mount("ak47");
    engine::Transform* single = weapon->go_weapon->transform()->FindDeep("fire_effect");
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(weapon->FireEffect(), single);
    EXPECT_EQ(weapon->FireEffect(), single);
}

TEST_F(WeaponControllerTest, TheArmsReachTheirHandPosesAtWeightOne) {
    Mount("ak47");
    Run(0.3);  // the weights' tween
    for (engine::TwoBoneIK* ik : {weapon->two_left.Get(), weapon->two_right.Get()}) {
        ASSERT_NE(ik, nullptr);
        EXPECT_FLOAT_EQ(ik->weight(), 1.0f);
        // At full weight the end of each arm has to lie on its target, within a thousandth of a
        // unit.
        EXPECT_LT(glm::length(ik->tip()->position() - ik->target()->position()), 1e-3f);
    }
    const auto poses = WeaponController::ParseHandLocalData(weapon->temp_Weapon->HandLocalData);
    ASSERT_TRUE(poses[0]);
    EXPECT_NEAR(glm::length(weapon->two_left->transform()->localPosition() - poses[0]->position), 0, 1e-5f);

    // No frame runs between the call and the check, so the weight drops at once and not through a
    // tween.
    weapon->DoWinIK();
    EXPECT_FLOAT_EQ(weapon->two_left->weight(), 0.0f);
}

TEST_F(WeaponControllerTest, HandDataPosesOnlyTheArmsWithAllTheirNumbers) {
    struct Case {
        const char* text;
        bool left, right;
        float leftX;
    };
    // An arm takes six numbers, three for the position and three for the angles, with the left arm
    // first. Eight numbers complete the left arm and leave only two for the right, which then gets
    // no pose. A number that is not readable still counts as present.
    for (const Case c : {Case{"1,2,3,4,5,6,7,8,9,10,11,12", true, true, 1}, Case{"1,2,3,4,5,6,7,8", true, false, 1},
                         Case{"x,2,3,4,5,6", true, false, 0}, Case{"", false, false, 0}, Case{"1,2", false, false, 0}}) {
        SCOPED_TRACE(c.text);
        const auto poses = WeaponController::ParseHandLocalData(c.text);
        EXPECT_EQ(static_cast<bool>(poses[0]), c.left);
        EXPECT_EQ(static_cast<bool>(poses[1]), c.right);
        if (poses[0]) {
            EXPECT_FLOAT_EQ(poses[0]->position.x, c.leftX) << "a number that does not parse is 0";
        }
    }
    const auto full = WeaponController::ParseHandLocalData("1,2,3,4,5,6,7,8,9,10,11,12");
    EXPECT_EQ(full[1]->euler, glm::vec3(10, 11, 12));
}

TEST_F(WeaponControllerTest, ShotFramesDropTheFlagsAndHandTheBulletOrTheThrowToTheView) {
    Mount("ak47");
    int bullets = 0, throws = 0;
    // Set puts the counter in place of the view's own handler, so no real bullet is fired here.
    weapon->ED_DoShoting.Set([&](engine::GameObject*) { ++bullets; });
    weapon->ED_DoShootBullet.Set([&] { ++throws; });
    weapon->DoShoting();
    EXPECT_EQ(bullets, 1);
    EXPECT_EQ(throws, 0);
    // The shot lowers both flags. CanShoot and ReloadEnd raise them again.
    EXPECT_FALSE(weapon->b_CanShoot);
    EXPECT_FALSE(weapon->b_Reload);
    weapon->CanShoot();
    weapon->ReloadEnd();
    EXPECT_TRUE(weapon->b_CanShoot && weapon->b_Reload);

    Mount("bow");
    EXPECT_TRUE(weapon->b_Recordings);
    // A bow leaves the bullet event without a handler, and its shooting frame goes to the throw
    // event instead.
    EXPECT_TRUE(weapon->ED_DoShoting.Empty());
    weapon->ED_DoShootBullet.Set([&] { ++throws; });
    weapon->DoShoting();
    EXPECT_EQ(throws, 1);
}

TEST_F(WeaponControllerTest, AnUnknownKeyChangesNothing) {
    Mount("ak47");
    engine::Ref<engine::Transform> bead = weapon->tran_sight_bead;
    ASSERT_TRUE(bead);
    // The plain pointer remembers which bead was mounted, to show that the controller still refers
    // to the same object after the unknown key.
    engine::Transform* kept = bead.Get();
    auto row = weapon->temp_Weapon;
    weapon->UpdateWeapon(std::string("no such weapon"));
    EXPECT_EQ(weapon->temp_Weapon, row);
    EXPECT_EQ(weapon->tran_sight_bead.Get(), kept);
}

TEST_F(WeaponControllerTest, TheReloadEndReachesTheViewThroughTheRelay) {
    Mount("ak47");
    Steps(1, kStep);  // the rig's start registers its relay keys
    EXPECT_TRUE(view->b_Reloading);
    weapon->sAnimationEvent->DoCallBackEvent("EndChange");
    EXPECT_FALSE(view->b_Reloading);
    int jumps = 0;
    // Added beside the view's listener and not in its place, so the same event must also raise the
    // view's recoil below.
    weapon->ED_DoCameraJump.Add([&] { ++jumps; });
    weapon->sAnimationEvent->DoCallBackEvent("DoCameraJump");
    EXPECT_EQ(jumps, 1);
    EXPECT_GT(view->f_aim_jump, 0.0f) << "the view's recoil is installed too";
}

}  // namespace
