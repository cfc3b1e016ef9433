// Pictures of "level_test" in a window: a giant walking, attacking, losing an arm and dying, and a
// building collapsing. Each test draws on a private X server (skips where Xvfb cannot start), so the
// suite runs them everywhere; the pictures go to $COLOSSUS_PREVIEW_DIR when it is set.
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/platform/WindowRunner.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/rig/RigEffects.h"
#include "game/enemies/AnimatorCallBack.h"
#include "game/enemies/BulletLaser.h"
#include "game/enemies/CharacterController.h"
#include "game/enemies/CharacterGiants.h"
#include "game/enemies/PropGiantsBody.h"
#include "game/enemies/PropShatterMain.h"
#include "support/Harness.h"
#include "support/XvfbDisplay.h"

namespace {

TEST(EnemyPreview, LevelTestInAWindow) {
    testing_support::XvfbDisplay display;
    if (!display.ok()) GTEST_SKIP() << "no private X server: " << display.error();
    testing_support::TempDir tmp;
    const char* out = std::getenv("COLOSSUS_PREVIEW_DIR");
    // Without the variable the pictures go to the test's own temporary folder, so drawing and
    // saving are still exercised when nobody wants to keep the output.
    const std::filesystem::path dir = out ? std::filesystem::path(out) : tmp.path();
    std::string error;
    auto window = engine::Window::Open("level_test", 540, 960, &error);
    // A window that cannot open, or a runner that cannot start below, skips the test like a
    // missing X server does; from there on a missing template or an unsaved picture is a failure.
    if (!window) GTEST_SKIP() << error;
    engine::World world;
    world.resources().SetRoot(COLOSSUS_DEFAULT_RESOURCES);
    world.SetPreferenceStore(engine::PreferenceStore::OpenInMemory());
    window->AttachTo(world);
    engine::WindowRunner runner(world, *window, &engine::RigEffects::Collect);
    if (!runner.Init(&error)) GTEST_SKIP() << error;
    auto tmpl = world.resources().Load<engine::Template>("Entities/Prefabs/map/level_test");
    ASSERT_TRUE(tmpl);
    engine::GameObject* level = world.Instantiate(*tmpl);
    engine::GameObject* cam = world.CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>()->SetFieldOfView(50);
    // The next test uses the same spot, {0, 28, -5}, as the player's stand for its far pictures.
    cam->transform()->SetPosition({0, 28, -5});
    cam->transform()->LookAt(glm::vec3(0, 8, 75));
    engine::GameObject* sun = world.CreateGameObject("sun");
    sun->AddComponent<engine::Light>();
    sun->transform()->SetEulerAngles({50, -30, 0});

    // Collected once and used again for the arms and the deaths. The phases share one world and
    // build on each other: each picture shows what the earlier phases left behind, so they cannot
    // be reordered on their own.
    auto giants = level->GetComponentsInChildren<game::CharacterGiants>();
    for (auto* g : giants)
        g->StartMove();
    // Advances the game by whole steps of 1/60 s, not by the wall clock: run(1.5) makes 90 steps.
    // A fraction of a step is cut off.
    auto run = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            world.Step(1.0 / 60);
    };
    // A picture that cannot be saved is reported without ending the test, so the later phases
    // still run and try theirs.
    auto shot = [&](const char* name) {
        EXPECT_TRUE(runner.SaveScreenshot(dir / name, &error)) << error;
    };
    run(1);
    shot("enemies_0_start.png");
    run(8);
    shot("enemies_1_walking.png");
    // The hit lands at the part's own position, and only on parts whose object is named "LeftArm".
    // Entries of the list may be null, and a giant without such a part is left as it is.
    for (auto* g : giants)
        for (const auto& part : g->s_PropGiantsBody)
            if (part && part->gameObject()->name() == "LeftArm")
                part->DoImpactForce({0, 0, 300}, part->transform()->position(), 20, false, false);
    run(1.5);
    shot("enemies_2_arms_off.png");
    // At most the first three props collapse; with fewer, the size check ends the loop early. The
    // point passed for each blast lies 4 units above the prop's position.
    auto props = level->GetComponentsInChildren<game::PropShatterMain>();
    for (std::size_t i = 0; i < props.size() && i < 3; ++i)
        props[i]->DoExplode(30, props[i]->transform()->position() + glm::vec3(0, 4, 0), 6, engine::ForceMode::Force);
    run(1.0);
    shot("enemies_3_collapse.png");
    // A giant whose tran_Body is unset gets the world origin as the point of the blow, since there
    // is no body position to read.
    for (auto* g : giants)
        g->DropOutBody(game::BodyPart::None, 500, g->tran_Body ? g->tran_Body->position() : glm::vec3(0), glm::vec3(0));
    run(2.5);
    shot("enemies_4_dead.png");
}

}  // namespace

namespace {

// Pictures of the giant ape, the flyer and the siren in their campaign levels: each from the player's
// stand and close up, while it walks its route, on the ape's tower, hovering, rising from the sea.
TEST(EnemyPreview, BeastsInTheirLevelsInAWindow) {
    testing_support::XvfbDisplay display;
    if (!display.ok()) GTEST_SKIP() << "no private X server: " << display.error();
    testing_support::TempDir tmp;
    const char* out = std::getenv("COLOSSUS_PREVIEW_DIR");
    const std::filesystem::path dir = out ? std::filesystem::path(out) : tmp.path();
    std::string error;
    // One window serves both scenes. It is opened outside the loop and so outlives each scene's
    // world and runner, which are made anew and attached to it.
    auto window = engine::Window::Open("beasts", 540, 960, &error);
    if (!window) GTEST_SKIP() << error;
    struct Shot {
        const char* kind;  // the prefix of the enemy's anchor
        double at;         // seconds after the start
        glm::vec3 eye;     // the camera, relative to the beast ("far": from the player's stand)
        bool far;
        const char* file;
        bool laser = false;  // waits (up to 20 s more) for its eye laser to fire
    };
    // The order of the shots matters because a scene's clock only runs forward: a shot with an
    // earlier time than the one before it would be taken at once, at the wrong moment.
    struct Scene {
        const char* level;
        std::vector<Shot> shots;  // in time order
    };
    const Scene scenes[] = {
        {"level_desert_17",
         {{"ape_", 1.5, {-30, 6, -20}, false, "beast_ape_roar.png"},
          {"ape_", 5.0, {-35, 5, 5}, false, "beast_ape_walk.png"},
          {"flyer_", 9.0, {0, 28, -5}, true, "beast_flyer_far.png"},
          {"flyer_", 12.0, {8, 4, -30}, false, "beast_flyer_hover.png"},
          {"ape_", 15.5, {0, 28, -5}, true, "beast_ape_tower.png"},
          {"ape_", 19.5, {10, 9, -30}, false, "beast_ape_lunge.png"},
          {"flyer_", 19.6, {10, 2, -28}, false, "beast_flyer_laser.png", true}}},
        {"level_harbor_10",
         {{"siren_", 1.5, {0, 28, -5}, true, "beast_siren_rising.png"},
          {"siren_", 6.0, {10, 8, -45}, false, "beast_siren_close.png"}}},
    };
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.level);
        engine::World world;
        world.resources().SetRoot(COLOSSUS_DEFAULT_RESOURCES);
        world.SetPreferenceStore(engine::PreferenceStore::OpenInMemory());
        window->AttachTo(world);
        engine::WindowRunner runner(world, *window, &engine::RigEffects::Collect);
        // The skip leaves the whole test, not just this scene, so no later scene is drawn either.
        if (!runner.Init(&error)) GTEST_SKIP() << error;
        auto tmpl = world.resources().Load<engine::Template>(std::string("Entities/Prefabs/Map_1/") + scene.level);
        ASSERT_TRUE(tmpl);
        engine::GameObject* level = world.Instantiate(*tmpl);
        engine::GameObject* cam = world.CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>()->SetFieldOfView(50);
        engine::GameObject* sun = world.CreateGameObject("sun");
        sun->AddComponent<engine::Light>();
        sun->transform()->SetEulerAngles({50, -30, 0});
        // Finds the first controller whose parent object's name begins with the prefix; rfind with
        // position 0 matches at the start only, so "ape_" does not match "big_ape_1". Controllers
        // without a parent are passed over, and null means that no beast fits.
        auto find = [&](const char* kind) -> game::CharacterController* {
            for (auto* c : level->GetComponentsInChildren<game::CharacterController>())
                if (c->transform()->parent() && c->transform()->parent()->gameObject()->name().rfind(kind, 0) == 0)
                    return c;
            return nullptr;
        };
        // This step comes before the walk starts and is not counted: the shot times run from the
        // zero set below.
        world.Step(1.0 / 60);
        // Only the controllers that are not CharacterGiants are started here.
        for (auto* c : level->GetComponentsInChildren<game::CharacterController>())
            if (!dynamic_cast<game::CharacterGiants*>(c)) c->StartMove();
        double now = 0;
        for (const Shot& s : scene.shots) {
            game::CharacterController* beast = find(s.kind);
            ASSERT_NE(beast, nullptr) << s.kind;
            // The clock carries over from shot to shot, so only the difference is stepped. After
            // the ape's picture at 19.5 s, the flyer's at 19.6 s needs about five more steps.
            for (; now < s.at; now += 1.0 / 60)
                world.Step(1.0 / 60);
            // The wait ends when the laser fires, when 20 s have passed (39.6 s for a shot at
            // 19.6), or at once if there is no relay or no laser. The picture is taken in each
            // case.
            if (s.laser)
                for (auto* relay = level->GetComponentInChildren<game::AnimatorCallBack>();
                     relay && relay->sBulletLaser && !relay->sBulletLaser->IsShooting() && now < s.at + 20; now += 1.0 / 60)
                    world.Step(1.0 / 60);
            // The camera looks 4 units below the HUD anchor, or below the controller's own
            // position if it has no anchor.
            engine::Transform* body = beast->tran_HUD ? beast->tran_HUD.Get() : beast->transform();
            const glm::vec3 at = body->position() - glm::vec3(0, 4, 0);
            // A far shot uses the eye as a world position, a close one as an offset from the point
            // looked at: with that point at (0, 16, 60), the eye {10, 8, -45} puts the camera at
            // (10, 24, 15).
            cam->transform()->SetPosition(s.far ? s.eye : at + s.eye);
            cam->transform()->LookAt(at);
            // The world steps once with the camera in its new place before the picture. The step
            // is added to the clock too, or later shots would come later than their times say.
            world.Step(1.0 / 60);
            now += 1.0 / 60;
            EXPECT_TRUE(runner.SaveScreenshot(dir / s.file, &error)) << error;
        }
    }
}

}  // namespace
