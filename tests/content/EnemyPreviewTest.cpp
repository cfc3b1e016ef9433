// Pictures of "level_test" in a window: a giant walking, attacking, losing an arm and dying, and a
// building collapsing. Runs only where a display is available (xvfb-run locally); the pictures go to
// $COLOSSUS_PREVIEW_DIR when it is set.
#include <cstdlib>
#include <filesystem>

#include "engine/platform/Window.h"
#include "engine/platform/WindowRunner.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/rig/RigEffects.h"
#include "game/enemies/CharacterGiants.h"
#include "game/enemies/PropGiantsBody.h"
#include "game/enemies/PropShatterMain.h"
#include "support/Harness.h"

namespace {

TEST(EnemyPreview, LevelTestInAWindow) {
    if (!engine::Window::DisplayAvailable()) GTEST_SKIP() << "no display";
    testing_support::TempDir tmp;
    const char* out = std::getenv("COLOSSUS_PREVIEW_DIR");
    const std::filesystem::path dir = out ? std::filesystem::path(out) : tmp.path();
    std::string error;
    auto window = engine::Window::Open("level_test", 540, 960, &error);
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
    cam->transform()->SetPosition({0, 28, -5});
    cam->transform()->LookAt(glm::vec3(0, 8, 75));
    engine::GameObject* sun = world.CreateGameObject("sun");
    sun->AddComponent<engine::Light>();
    sun->transform()->SetEulerAngles({50, -30, 0});

    auto giants = level->GetComponentsInChildren<game::CharacterGiants>();
    for (auto* g : giants)
        g->StartMove();
    auto run = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            world.Step(1.0 / 60);
    };
    auto shot = [&](const char* name) {
        EXPECT_TRUE(runner.SaveScreenshot(dir / name, &error)) << error;
    };
    run(1);
    shot("enemies_0_start.png");
    run(8);
    shot("enemies_1_walking.png");
    for (auto* g : giants)
        for (const auto& part : g->s_PropGiantsBody)
            if (part && part->gameObject()->name() == "LeftArm")
                part->DoImpactForce({0, 0, 300}, part->transform()->position(), 20, false, false);
    run(1.5);
    shot("enemies_2_arms_off.png");
    auto props = level->GetComponentsInChildren<game::PropShatterMain>();
    for (std::size_t i = 0; i < props.size() && i < 3; ++i)
        props[i]->DoExplode(30, props[i]->transform()->position() + glm::vec3(0, 4, 0), 6, engine::ForceMode::Force);
    run(1.0);
    shot("enemies_3_collapse.png");
    for (auto* g : giants)
        g->DropOutBody(game::BodyPart::None, 500, g->tran_Body ? g->tran_Body->position() : glm::vec3(0), glm::vec3(0));
    run(2.5);
    shot("enemies_4_dead.png");
}

}  // namespace
