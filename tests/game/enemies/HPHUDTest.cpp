/*
 * Checks a giant's on-screen health bar, first alone and then as part of a giant's life. The
 * fixture builds the scene the bar needs: a tagged main camera, a 1000 by 2000 canvas and a second
 * canvas that holds the bars. One test wires a bar by hand and moves its target about, running the
 * world after each move before it reads the result. The other lets a giant fetch its bar through
 * the pool from the template written in SetUp.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/EnemyFixture.h"
#include "game/enemies/HPHUD.h"
#include "game/services/PoolManager.h"

namespace {

class HPHUDTest : public enemy_test::EnemyTest {
protected:
    engine::GameObject* hudCanvas = nullptr;
    engine::Camera* camera = nullptr;

    void SetUp() override {
        EnemyTest::SetUp();
        engine::GameObject* cam = world.CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<engine::Camera>();
        // Matches the canvas, 1000 / 2000 = 0.5, so view and canvas have the same shape.
        camera->SetAspect(0.5f);
        engine::GameObject* ui = world.CreateGameObject("UICanva");
        engine::GameObject* canvas = world.CreateGameObject("Canvas");
        canvas->transform()->SetParent(ui->transform(), false);
        canvas->AddComponent<engine::RectTransform>()->SetSizeDelta({1000, 2000});
        hudCanvas = world.CreateGameObject("2DHUDCanvas");
        hudCanvas->transform()->SetParent(ui->transform(), false);
        hudCanvas->AddComponent<engine::RectTransform>();
        // The same path serves as the pool's key in the death test. This template has no child
        // rects or slider; only MakeBar adds those.
        WriteTemplate("UI/Prefabs/HPHUD_Player",
                      {{"name", "HPHUD_Player"},
                       {"components", {{{"type", "RectTransform"}}, {{"type", "HPHUD"}}}}});
    }

    game::HPHUD* MakeBar(engine::Transform* target) {
        engine::GameObject* go = world.CreateGameObject("bar");
        // Stays inactive until the rects and the slider are assigned, so the bar is not activated
        // half wired.
        go->SetActive(false);
        go->transform()->SetParent(hudCanvas->transform(), false);
        auto* rect = go->AddComponent<engine::RectTransform>();
        rect->SetAnchors({0, 0}, {0, 0});
        auto* bar = go->AddComponent<game::HPHUD>();
        auto child = [&](const char* name) {
            engine::GameObject* c = world.CreateGameObject(name);
            c->transform()->SetParent(go->transform(), false);
            return c->AddComponent<engine::RectTransform>();
        };
        bar->rect_pointing = child("pointing");
        bar->rect_aim = child("aim");
        engine::RectTransform* slider = child("slider");
        bar->slider_hp = slider->gameObject()->AddComponent<game::SliderProgressBars>();
        go->SetActive(true);
        bar->HUDFollow(target);
        return bar;
    }
};

TEST_F(HPHUDTest, TheBarFollowsOnScreenAndTurnsIntoAnEdgeArrowOffScreen) {
    engine::GameObject* giant = world.CreateGameObject("hud_point");
    giant->transform()->SetPosition({0, 0, 200});
    game::HPHUD* bar = MakeBar(giant->transform());
    bar->SetHUDActive(true);
    bar->SetPointctive(true);
    Run(0.1);
    // A target straight ahead lands mid-canvas: 1000 / 2 = 500 and 2000 / 2 = 1000.
    EXPECT_NEAR(bar->HUDPos.x, 500.0f, 1.0f);
    EXPECT_NEAR(bar->HUDPos.y, 1000.0f, 1.0f);
    EXPECT_FALSE(bar->rect_pointing->gameObject()->activeSelf());
    EXPECT_TRUE(bar->slider_hp->gameObject()->activeSelf());

    // Still on the camera's axis, so the rise of 100 comes from the distance alone.
    giant->transform()->SetPosition({0, 0, 50});
    Run(0.1);
    EXPECT_NEAR(bar->HUDPos.y, 1000.0f + 100.0f, 1.0f) << "half of 200 higher at 50 units";

    // 400 to the side at only 20 ahead is far out of view, so x is held at the canvas width and
    // the arrow replaces the slider.
    giant->transform()->SetPosition({400, 0, 20});
    Run(0.1);
    EXPECT_NEAR(bar->HUDPos.x, 1000.0f, 1e-3f) << "held at the right edge";
    EXPECT_TRUE(bar->rect_pointing->gameObject()->activeSelf());
    EXPECT_FALSE(bar->slider_hp->gameObject()->activeSelf());
    EXPECT_FALSE(bar->rect_aim->gameObject()->activeSelf());

    giant->transform()->SetPosition({0, 0, 200});
    bar->SetAimActive(true);
    Run(0.1);
    EXPECT_TRUE(bar->rect_aim->gameObject()->activeSelf());
}

TEST_F(HPHUDTest, AGiantTakesItsBarFromThePoolShowsItWhenHitAndGivesItBackOnceAtDeath) {
    Ground();
    auto rig = MakeGiant({0, 0, 100});
    // The raw pointer is kept because the giant's own reference is empty after death, while the
    // pooled bar lives on.
    game::HPHUD* bar = rig.giant->sHPHUD.Get();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->transform()->parent(), hudCanvas->transform());
    EXPECT_FALSE(bar->IsShowHUD());
    EXPECT_FALSE(bar->b_showPoint);
    rig.giant->StartMove();
    EXPECT_TRUE(bar->b_showPoint);
    rig.giant->DropOutBody(game::BodyPart::None, 10, glm::vec3(0), glm::vec3(0));
    EXPECT_TRUE(bar->IsShowHUD());
    rig.giant->CharacterDie(glm::vec3(0));
    // A second death must not hand the bar back again; the idle count below stays at 1.
    rig.giant->CharacterDie(glm::vec3(0));
    EXPECT_FALSE(rig.giant->sHPHUD);
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    EXPECT_EQ(game::PoolManager::Instance()->IdleCount("UI/Prefabs/HPHUD_Player"), 1u);
}

}  // namespace
