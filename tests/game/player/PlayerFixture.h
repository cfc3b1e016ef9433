#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/builders/BuildContext.h"
#include "content/builders/BuilderRegistry.h"
#include "content/builders/PlayerRig.h"
#include "content/builders/UiRoot.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Screen.h"
#include "game/data/Archives.h"
#include "game/data/CommonInheritTool.h"
#include "game/data/ConfigManager.h"
#include "game/data/GameManager.h"
#include "game/data/StringTemplate.h"
#include "game/data/WeaponTemplate.h"
#include "game/services/SKUtils.h"
#include "game/enemies/BulletController.h"
#include "game/player/PlayerLevel.h"
#include "game/player/PlayerView.h"
#include "game/player/TouchPanel.h"
#include "game/ui/UIManager.h"
#include "support/Harness.h"

namespace player_test {

inline std::filesystem::path SourceRoot() {
    return std::filesystem::path(COLOSSUS_TEST_FIXTURES).parent_path().parent_path();
}

// The level and screen around the view, as a test sets them: it records what the view asked for.
class TestLevel final : public game::PlayerLevel {
public:
    int hidden = 0, shown = 0, aimed = 0, penetrations = 0, bulletTimeEnds = 0;
    int enemies = 0;
    bool bonus = false, newLevel = false;
    // Runs the slow motion itself, as the game controller does.
    bool slowMotion = false;
    std::vector<float> bulletTime;
    std::function<void()> strikeEnd;

    void HideRewardWeapon() override { ++hidden; }
    void ShowRewardWeapon() override { ++shown; }
    void AnimatorBulletTimeStart(float timescale) override {
        bulletTime.push_back(timescale);
        if (slowMotion) game::SKUtils::TimeSlow(timescale, 0.1f, 0, true);
    }
    void AnimatorBulletTimeEnd() override {
        ++bulletTimeEnds;
        if (slowMotion) game::SKUtils::TimeSlow(1, 1.5f, 0, true);
    }
    void ShowAimOnLiveCharacters() override { ++aimed; }
    void AirStrike(std::function<void()> onEnd) override { strikeEnd = std::move(onEnd); }
    bool IsBonusLevel() const override { return bonus; }
    int EnemyCount() const override { return enemies; }
    void AddPenetrateTimes() override { ++penetrations; }
    bool NewLevelTest() const override { return newLevel; }
};


// A world with the player's built content (aim panel, reward button, weapons) under a temporary
// resource root, the shipped weapon table, an in-memory preference store and the UI root; a portrait
// 1080 × 1920 screen. Frames are 10 ms.
class PlayerTest : public testing_support::WorldTest {
protected:
    // Installs a recording level for the views of this world; the world owns it.
    TestLevel* InstallLevel() {
        auto level = std::make_unique<TestLevel>();
        TestLevel* raw = level.get();
        game::PlayerLevel::Install(world, std::move(level));
        return raw;
    }
    static constexpr double kStep = 0.01;
    static constexpr float kW = 1080, kH = 1920;
    testing_support::TempDir dir;
    engine::GameObject* uiRoot = nullptr;

    void SetUp() override {
        {
            engine::World builderWorld;
            content::BuildContext ctx(builderWorld, dir.path(), SourceRoot() / "content");
            content::BuilderRegistry::RunAll(ctx, {"UiGameAtlas", "PlayerUi", "PlayerWeapons"});
            EXPECT_TRUE(ctx.errors().empty()) << (ctx.errors().empty() ? "" : ctx.errors().front());
            // The bullets the scope weapons fire: the ammunition in use and the rocket.
            for (const char* name : {"bullet_0", "bullet_rpg"}) {
                engine::GameObject* bullet = builderWorld.CreateForBuild(name, nullptr, nullptr);
                bullet->AddComponent<game::BulletController>();
                ctx.WriteTemplate(std::string("Entities/Prefabs/Bullet/") + name, *bullet);
            }
        }
        world.MakeCurrent();
        world.resources().SetRoot(dir.path());
        world.Service<engine::Screen>().SetSize(static_cast<int>(kW), static_cast<int>(kH));
        world.SetPreferenceStore(engine::PreferenceStore::OpenInMemory());
        std::ifstream in(SourceRoot() / "content" / "tables" / "WeaponTemplate.txt");
        std::stringstream text;
        text << in.rdbuf();
        // The table texts are fetched once per run, at the first use of any table; ours replace them.
        if (!game::ConfigManager::IsInitialized()) game::ConfigManager::Initialize();
        game::WeaponTemplate::SetSerializeCsv(text.str());
        game::StringTemplate::SetSerializeCsv("@adsfail%^%No video");
        uiRoot = content::UiRoot::Build(world);
    }

    void Run(double seconds) { Steps(static_cast<int>(seconds / kStep + 0.5), kStep); }
    engine::ScriptedInput& input() { return world.Service<engine::Input>().Scripted(); }
    glm::vec2 Centre() const { return {kW / 2, kH / 2}; }

    // The player rig of the game scene, live, with its aim panel open.
    game::PlayerView* MakeRig(bool inGame = true) {
        engine::GameObject* root = content::PlayerRig::Build(world, nullptr, {0, 1});
        game::CommonInheritTool::DoLoadAll(*root);
        world.EndBuild(*root);
        auto* view = root->GetComponentInChildren<game::PlayerView>(true);
        Steps(1, kStep);  // the view's start loads the weapon
        view->b_InGame = inGame;
        Run(0.4);  // the panel's fade and the screen mask
        return view;
    }
};

}  // namespace player_test
