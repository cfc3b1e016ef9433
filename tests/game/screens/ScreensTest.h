/*
 * Gives the screen tests a running game with no real level or ad network behind it. SetUp builds
 * the screen templates into a temporary folder, copies the shipped tables and settings next to
 * them, points the test's world there, starts the application and installs fakes for the game
 * controller and the popup tips. A test then advances the screens in small fixed frames, finds
 * objects by name, taps them, and reads their texts, the balance and the counters the fakes keep.
 */
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "content/builders/BuildContext.h"
#include "content/builders/BuilderRegistry.h"
#include "content/builders/UiRoot.h"
#include "engine/core/Clock.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/data/Archives.h"
#include "game/data/ConfigManager.h"
#include "game/data/GameManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/GameSetting.h"
#include "game/data/MoneyManager.h"
#include "game/level/LevelMap.h"
#include "game/platform/AdManager.h"
#include "game/platform/PlatformTest.h"
#include "support/RecordingTips.h"
#include "game/screens/HomePanel.h"
#include "game/screens/LevelFlow.h"
#include "game/ui/UGUITipsPanel.h"
#include "game/ui/UIManager.h"

namespace screens_test {

// The game controller as the screens see it, set by the test.
class FakeFlow : public game::LevelFlow {
public:
    bool bonusTest = false;
    bool award = false;
    int timerGroup = 0;
    // Written from both sides: by the test directly and by the screens through SetNoGame.
    bool noGame = false;
    // Counts the RestGame calls, so a test can tell one call from none or from a repeat.
    int restGames = 0;

    bool BonusLevelTestOn() const override { return bonusTest; }
    bool IsAwardLevel() const override { return award; }
    int TimerTestGroup() const override { return timerGroup; }
    bool NoGame() const override { return noGame; }
    void SetNoGame(bool value) override { noGame = value; }
    void RestGame() override { ++restGames; }
};

// Hands the world's screens the test's flow, which the fixture owns.
class FlowOf final : public game::LevelFlow {
public:
    // LevelFlow::Install takes a unique_ptr, while the flow has to remain a plain fixture member
    // that tests set and read. This wrapper is what gets handed over; it keeps no state of its
    // own, so a change to the fixture's flow shows at the next call.
    explicit FlowOf(game::LevelFlow& flow) : m_flow(&flow) {}
    bool BonusLevelTestOn() const override { return m_flow->BonusLevelTestOn(); }
    bool IsAwardLevel() const override { return m_flow->IsAwardLevel(); }
    int TimerTestGroup() const override { return m_flow->TimerTestGroup(); }
    bool NoGame() const override { return m_flow->NoGame(); }
    void SetNoGame(bool value) override { m_flow->SetNoGame(value); }
    void RestGame() override { m_flow->RestGame(); }

private:
    // Not owned: the flow must outlive every call made through this wrapper.
    game::LevelFlow* m_flow;
};

// A level as the in-game overlay sees it; its life is the scene object `life`.
class FakeMap : public game::LevelMap {
public:
    // Null until the test sets it, and LevelObject returns null for as long.
    engine::GameObject* life = nullptr;
    int targets = 3;
    bool award = false;
    float awardTime = 60;
    int giants = 4;
    // Wins and losses only count the calls; the fake itself ends nothing.
    int wins = 0;
    int losses = 0;

    const engine::Object* LevelObject() const override { return life; }
    int TargetCount() const override { return targets; }
    bool IsAwardLevel() const override { return award; }
    float AwardGameTime() const override { return awardTime; }
    int GiantCount() const override { return giants; }
    void GameWin() override { ++wins; }
    void GameLose() override { ++losses; }
};

// The screens' templates built into a fresh resource folder next to the shipped tables and settings,
// the scene's UI root, an in-memory store and the platform layer's ad network under the test's control.
// Frames are 10 ms.
class ScreensTest : public platform_test::PlatformTest {
protected:
    // Helpers that step frames use up time as well: a Click takes 0.03 s and WatchAd 0.02 s, which
    // matters next to a timer's boundary.
    static constexpr double kStep = 0.01;
    engine::GameObject* uiRoot = nullptr;
    FakeFlow flow;
    std::vector<std::string> tips;

    static std::filesystem::path SourceRoot() {
        // Goes two folders up from the fixtures path: x/tests/fixtures gives x. The path must have
        // no trailing slash, since parent_path would spend one of the two steps on removing it.
        return std::filesystem::path(COLOSSUS_TEST_FIXTURES).parent_path().parent_path();
    }

    void SetUp() override {
        PlatformTest::SetUp();
        const std::filesystem::path resources = dir.path() / "Resources";
        {
            // The builder's world lives only in this block, so it is gone before the test's world
            // is made current below.
            engine::World builderWorld;
            content::BuildContext ctx(builderWorld, resources, SourceRoot() / "content");
            content::BuilderRegistry::RunAll(
                ctx, {"UiGameAtlas", "UiTips", "UiParticleFly", "UiScreens", "PlayerUi"});
            EXPECT_TRUE(ctx.errors().empty());
        }
        // copy_file throws if the target exists or its folder is missing. Resources must therefore
        // exist by now and hold none of these names, which is why a folder cannot be shared
        // between tests.
        for (const auto& entry : std::filesystem::directory_iterator(SourceRoot() / "content" / "tables"))
            if (entry.path().extension() == ".txt")
                std::filesystem::copy_file(entry.path(), resources / entry.path().filename());
        std::filesystem::copy_file(SourceRoot() / "content" / "GameSetting.json",
                                   resources / "GameSetting.json");
        // The resource root, screen size, startup scene, clock and UI root are all in place before
        // App() is called, so the application starts with them.
        world.MakeCurrent();
        world.resources().SetRoot(resources);
        world.Service<engine::Screen>().SetSize(1080, 1920);
        game::GameApplication::StartupScene() = "NoSuchScene";
        // A fixed noon gives day-based rules the same date in every run and leaves a test twelve
        // hours before the day changes.
        world.clock().Set(engine::DateTime{2024, 3, 7, 12, 0, 0, 0});
        uiRoot = content::UiRoot::Build(world);
        App();
        game::GameManager::Inst();
        game::LevelFlow::Install(world, std::make_unique<FlowOf>(flow));
        game::TipPopup::Install(world, std::make_unique<testing_support::RecordingTips>(tips));
    }

    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a quotient that lands just under a whole
        // number loses none: 1.2 s is 120 frames.
        const int frames = static_cast<int>(seconds / kStep + 0.5);
        Steps(frames, kStep);
    }

    // The active object named `name` under the UI root, or null.
    engine::GameObject* Named(const std::string& name) {
        engine::GameObject* found = nullptr;
        // Parents come before their children and the first match wins, so of two active objects
        // with one name the later one cannot be reached here.
        Visit(uiRoot, [&](engine::GameObject* go) {
            if (!found && go->name() == name && go->activeInHierarchy()) found = go;
        });
        return found;
    }
    // Visits the object itself and then its descendants, inactive ones included. The callable is
    // passed down as an lvalue, so one and the same f keeps its state across the whole walk.
    template <class F>
    static void Visit(engine::GameObject* go, F&& f) {
        f(go);
        for (engine::Transform* child : go->transform()->children())
            Visit(child->gameObject(), f);
    }
    // Taps the active object named `name` like a finger and lets the press and release through.
    bool Click(const std::string& name) {
        engine::GameObject* go = Named(name);
        if (!go) return false;
        // True means that the tap was queued on the object, not that its handler changed anything.
        // False also covers an object that is missing or inactive.
        const bool queued = world.Service<engine::Input>().Scripted().Click(*go);
        Steps(3, kStep);
        return queued;
    }
    std::string TextOf(const std::string& name) {
        engine::GameObject* go = Named(name);
        auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<none>";
    }
    int Gold() { return game::MoneyManager::Instance()->GetMoney(game::MoneyType::Gold).i_Count; }
    std::string ShownTip() {
        // No panel gives an empty string. A panel that exists must have a descendant named Text.
        game::UGUITipsPanel* panel = game::UGUITipsPanel::mPopupTipsPanel();
        if (!panel) return "";
        auto* text = panel->transform()->FindDeep("Text")->gameObject()->GetComponent<engine::Text>();
        return text ? text->text : "";
    }
    game::GameSetting& Settings() { return game::GameSetting::Instance(); }
    // Writes the stored value and refreshes no open screen, so it belongs before the opening of a
    // screen that depends on the chapter.
    void SetChapter(int chapter) { game::GamePlayerPrefs::SetInt("GA-ChapterIndex", chapter); }
    // A rewarded video watched to the end, or closed early.
    void WatchAd(bool toTheEnd) {
        // The reward is reported between opening and closing. The show must have been requested
        // first, normally by tapping a button.
        ads->Opened();
        if (toTheEnd) ads->Rewarded();
        ads->Closed();
        Steps(2, kStep);
    }
};

}  // namespace screens_test
