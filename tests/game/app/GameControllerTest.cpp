/*
 * Runs a GameController through whole game scenes in a test world and checks which level it
 * builds, which screens it opens, and what it stores, pays and reports. The fixture writes small
 * level and panel templates; the panels put their openings and their buttons into one Screens
 * record, which they reach through a world service. A test first sets up saved signs, the chapter,
 * remote values or table rows, because Scene() runs the controller's Start within its single
 * frame. It then plays by calling the controller, killing enemies or pressing a recorded button,
 * and steps frames to pass the delays. Reload() swaps the scene objects but keeps the saved data,
 * so it acts as the next start of the same installation.
 */
#include "game/app/GameController.h"

#include <map>
#include <set>
#include <variant>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/render/RenderSettings.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/TweenRunner.h"
#include "game/app/InstallationFault.h"
#include "game/app/LevelRequest.h"
#include "game/data/Archives.h"
#include "game/data/GameManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/GameSetting.h"
#include "game/data/MoneyManager.h"
#include "game/data/WeaponTemplate.h"
#include "game/level/LevelCastFixture.h"
#include "game/platform/VornApplication.h"
#include "game/player/PlayerView.h"
#include "game/screens/AwardTipsPanel.h"
#include "game/screens/GamePanel.h"
#include "game/screens/HomePanel.h"
#include "game/screens/LosePanel.h"
#include "game/screens/NewWeaponPanel.h"
#include "game/screens/OffLinePanel.h"
#include "game/screens/OnlineGold.h"
#include "game/screens/WinPanel.h"
#include "game/ui/UGUIAnimationEvent.h"

using namespace game;

namespace flow_test {

// A facade that answers remote configuration from a map and records analytics and level reports.
class FlowTestFacade : public VornApplication {
public:
    // A key that is not in the map gets the caller's own default, so a test sets just the
    // experiment it is about, and does so before Scene().
    std::map<std::string, std::string> remote;
    // The parameters are stored by value, so they can be read long after the reporting call has
    // returned.
    std::vector<std::pair<std::string, Parameters>> events;
    std::vector<std::string> reports;

    bool IsIncentivizedAdAvailable() override { return false; }
    bool IsIncentivizedAdAvailableForTag(const std::string&) override { return false; }
    // The callback runs inside the call with false, so no test has to step frames for an ad, and
    // the answer agrees with the two availability checks above.
    void ShowIncentivizedAd(Completed completed, float) override { completed(false); }
    void ShowIncentivizedAdForTag(const std::string&, Completed completed, float) override { completed(false); }
    void TapticImpact(TapticImpactType) override {}
    bool CanRateInGame() override { return false; }
    void RateInGame() override {}
    void RateByUrl() override {}
    void QuitApp() override {}
    Channel channel() override { return Channel::unknown; }
    std::string udid() override { return "test"; }
    std::string GetRemoteValueString(const std::string& key, const std::string& defaultValue) override {
        auto it = remote.find(key);
        return it == remote.end() ? defaultValue : it->second;
    }
    void UmengLevelStart(const std::string& level) override { reports.push_back("start " + level); }
    void UmengLevelFinish(const std::string& level) override { reports.push_back("finish " + level); }
    void UmengLevelFail(const std::string& level) override { reports.push_back("fail " + level); }
    void AnalyticsCustom(const std::string& eventName, const Parameters* parameters) override {
        // A null pointer is recorded as an empty parameter set: the event can still be found by
        // name, and looking up a parameter in it gives the "absent" result.
        events.emplace_back(eventName, parameters ? *parameters : Parameters{});
    }

protected:
    void Awake() override { Register(); }
};
COLOSSUS_COMPONENT(FlowTestFacade);

// What the screens were handed: the real screen classes, without their own start-up, record their
// opening here (the fixture's record, reached through the world).
struct Screens {
    // Openings in the current scene. Reload() sets them back to zero, which is why tests expect 1
    // again after a reload rather than a running total.
    int homes = 0, tips = 0, games = 0, wins = 0, loses = 0, offers = 0;
    // The buttons of the screens, filled when a screen opens. Calling one that is still empty
    // throws std::bad_function_call, so check the matching count before pressing.
    std::function<void()> homeStart, gameNext, winNext, loseReset, offerStart;
    std::function<void(bool)> tipClick;
    // The latest panel of each kind, kept so that tests can read the values the controller put on
    // it.
    engine::Ref<WinPanel> win;
    engine::Ref<LosePanel> lose;
    engine::Ref<NewWeaponPanel> offer;

    // The win screen's inputs; a value the controller left alone reads as empty.
    GameController::WinRewards Rewards() const {
        GameController::WinRewards r;
        // Without a win screen each field is empty. Dereferencing an empty optional is undefined,
        // so tests assert the opening before they read a reward with *.
        if (!win) return r;
        // Copies a value only if it differs from the marker written at awake. After a bonus win
        // the gold is a number, while shatterGold and killCount still hold -12345 and so come out
        // empty.
        auto set = [](std::optional<int>& to, int v) {
            if (v != kUnset) to = v;
        };
        set(r.characterGold, win->i_characterGold);
        set(r.shatterGold, win->i_shatterGold);
        set(r.killCount, win->i_KillCount);
        set(r.penetrate, win->i_Penetrate);
        return r;
    }
    // Zero could not serve as the marker, because a reward of 0 would then look the same as one
    // the controller did not write.
    static constexpr int kUnset = -12345;
};

// Lets a panel built deep inside the controller find the running test's record without a global.
// The pointer is null until SetUp sets it, and panels take null to mean that they are being
// written as a template.
struct ScreensRecord {
    explicit ScreensRecord(engine::World&) {}
    Screens* to = nullptr;
};

// The "template" keyword is required because the type of the panel, and so of the world
// expression, depends on the template parameter.
template <class Panel>
Screens* RecordOf(Panel& panel) {
    return panel.gameObject()->world().template Service<ScreensRecord>().to;
}

// Overriding the awake and start hooks leaves out the real screen's own start-up, while
// ED_OnStart, the event that tells the controller the player pressed start, is inherited
// unchanged.
class FlowTestHome : public HomePanel {
protected:
    void SuperOnAwake() override {
        Screens* s = RecordOf(*this);
        if (!s) return;  // the template being written
        ++s->homes;
        // The function holds a Ref and tests it, not a bare this, so a press after the panel is
        // gone does nothing instead of touching a destroyed object. The other panels below do the
        // same.
        s->homeStart = [self = engine::Ref<HomePanel>(this)] {
            if (self) self->ED_OnStart.Invoke();
        };
    }
    void SuperOnStart() override {}
};
COLOSSUS_COMPONENT(FlowTestHome);

// The click carries the player's answer: false declines the bonus level.
class FlowTestTips : public AwardTipsPanel {
protected:
    void SuperOnAwake() override {
        Screens* s = RecordOf(*this);
        if (!s) return;  // the template being written
        ++s->tips;
        s->tipClick = [self = engine::Ref<AwardTipsPanel>(this)](bool start) {
            if (self) self->ED_OnClick.Invoke(start);
        };
    }
};
COLOSSUS_COMPONENT(FlowTestTips);

class FlowTestGame : public GamePanel {
protected:
    void SuperOnAwake() override {
        Screens* s = RecordOf(*this);
        if (!s) return;  // the template being written
        ++s->games;
        s->gameNext = [self = engine::Ref<GamePanel>(this)] {
            if (self) self->ED_OnNext.Invoke();
        };
    }
};
COLOSSUS_COMPONENT(FlowTestGame);

// Used for both WinPanel_B and WinPanel_D, so the class does not tell them apart; tests compare
// the game object's name.
class FlowTestWin : public WinPanel {
protected:
    void SuperOnAwake() override {
        Screens* s = RecordOf(*this);
        if (!s) return;  // the template being written
        // The marker has to be in place before the controller fills in the rewards. Written any
        // later, it would wipe them out and Rewards() would read as empty.
        i_characterGold = i_shatterGold = i_KillCount = i_Penetrate = Screens::kUnset;
        ++s->wins;
        s->win = this;
        s->winNext = [self = engine::Ref<WinPanel>(this)] {
            if (self) self->ED_OnNext.Invoke();
        };
    }
    void SuperOnStart() override {}
    // Keeps the real screen's per-frame work out of the many frames that tests step while it is
    // open.
    void Update() override {}
};
COLOSSUS_COMPONENT(FlowTestWin);

// No marker is written here, so tests read the two gold fields straight from the panel.
class FlowTestLose : public LosePanel {
protected:
    void SuperOnAwake() override {
        Screens* s = RecordOf(*this);
        if (!s) return;  // the template being written
        ++s->loses;
        s->lose = this;
        s->loseReset = [self = engine::Ref<LosePanel>(this)] {
            if (self) self->ED_OnReset.Invoke();
        };
    }
    void SuperOnStart() override {}
};
COLOSSUS_COMPONENT(FlowTestLose);

// Shown ahead of the win screen after a win with a trial weapon. Its start button is what lets the
// win screen open.
class FlowTestOffer : public NewWeaponPanel {
protected:
    void SuperOnAwake() override {
        Screens* s = RecordOf(*this);
        if (!s) return;  // the template being written
        ++s->offers;
        s->offer = this;
        s->offerStart = [self = engine::Ref<NewWeaponPanel>(this)] {
            if (self) self->ED_OnStart.Invoke();
        };
    }
    void SuperOnStart() override {}
};
COLOSSUS_COMPONENT(FlowTestOffer);

}  // namespace flow_test

namespace {

using flow_test::FlowTestFacade;

// Builds the smallest camera animator the tests need: the four parameters and one idle state for
// them to live beside. FromJson reports a bad description through a null result and the error
// text.
std::shared_ptr<engine::AnimatorController> CameraController() {
    std::string error;
    auto c = engine::AnimatorController::FromJson(
        {{"parameters",
          {{{"name", "i_level"}, {"type", "int"}},
           {{"name", "start"}, {"type", "trigger"}},
           {{"name", "f_shake"}, {"type", "float"}},
           {{"name", "t_shake"}, {"type", "trigger"}}}},
         {"clips", {{{"name", "idle"}, {"length", 1}}}},
         {"states", {{{"name", "idle"}, {"clip", "idle"}}}}},
        "camera", error);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so cannot
    // be used in a function that returns one.
    EXPECT_TRUE(c) << error;
    return c;
}

using flow_test::Screens;
using flow_test::ScreensRecord;

// The raw pointers refer to objects owned by the world. Reload() destroys the player, city and
// controller and points these fields at new ones, so a local copy taken before a reload must not
// be used after it.
class GameControllerTest : public level_test::LevelWorldTest {
protected:
    FlowTestFacade* facade = nullptr;
    PlayerView* player = nullptr;
    engine::GameObject* city = nullptr;
    // Null until the first Scene(). Tests that loop over cases use this to choose between Scene()
    // and Reload().
    GameController* gc = nullptr;
    Screens screens;

    void SetUp() override {
        LevelWorldTest::SetUp();
        facade = Make("Facade")->AddComponent<FlowTestFacade>();
        // Levels that a test may reach need a template here, since one without a template is
        // skipped. The 2 is the number of enemies, which the win test sees again as a kill count
        // of 2.
        for (const char* level : {"level_city_1", "level_city_2", "level_city_3", "level_city_4", "level_city_5",
                                  "level_city_boss", "level_city_award", "level_harbor_2",
                                  "level_harbor_1", "level_harbor_8", "level_desert_1"})
            WriteLevel(level, 2);
        WritePanel<flow_test::FlowTestHome>("HomePanel");
        WritePanel<flow_test::FlowTestGame>("GamePanel");
        WritePanel<flow_test::FlowTestWin>("WinPanel_B");
        WritePanel<flow_test::FlowTestWin>("WinPanel_D");
        WritePanel<flow_test::FlowTestLose>("LosePanel_B");
        WritePanel<flow_test::FlowTestTips>("AwardTipsPanel");
        WritePanel<flow_test::FlowTestOffer>("GetTryWeaponPanel");
        // Comes after the panels are written. Writing a template runs the panel's awake hook too,
        // and with the record already connected each template would count as an opened screen.
        world.Service<ScreensRecord>().to = &screens;
    }
    template <class Panel>
    void WritePanel(const std::string& name) {
        WriteTemplate("UI/Prefabs/" + name, [name](engine::World& w) {
            engine::GameObject* go = w.CreateGameObject(name);
            go->AddComponent<Panel>();
            return go;
        });
    }

    // A game scene: the player view, the city set and the controller; one frame runs its Start.
    GameController* Scene() {
        engine::GameObject* pv = Make("PlayerView");
        player = pv->AddComponent<PlayerView>();
        // The view's own frames (its weapon, touch and cameras) are not under test.
        player->SetEnabled(false);
        player->temp_Weapon = WeaponTemplate::Tem("98k");
        auto* an = pv->AddComponent<engine::Animator>();
        an->SetController(CameraController());
        player->an_CameraControl = an;
        player->event_Camera = pv->AddComponent<UGUIAnimationEvent>();
        player->tran_Camera = Make("Camera", pv->transform())->transform();
        player->tran_CityPlanel = Make("CityPlanel", pv->transform())->transform();
        city = Make("City");
        engine::GameObject* go = Make("GameController");
        gc = go->AddComponent<GameController>();
        // These references must be filled before the frame below, because Start runs in it and
        // already uses them to place the level and set up the view.
        gc->playerView = player;
        gc->City = city;
        Steps(1);
        return gc;
    }
    // The next scene of the same installation: the old one goes, a new one is made.
    GameController* Reload() {
        // Destroyed at once rather than at the end of a frame, so that old and new scene objects
        // do not exist side by side when the next Start runs.
        world.DestroyImmediate(gc->gameObject());
        world.DestroyImmediate(player->gameObject());
        world.DestroyImmediate(city);
        // Assigned in place: the world's ScreensRecord keeps pointing at this same object. Saved
        // signs, preferences, the facade's records and the world's services are left as they were.
        screens = {};
        return Scene();
    }
    // Gives a readable text when no level was chosen, so a failed comparison prints "(none)" and
    // does not dereference null.
    std::string Level() const { return gc->temp_map ? gc->temp_map->key : std::string("(none)"); }
    static std::string Sign(ActionType a) { return Archives::GetSignArchive(ArchivesType::SceneStyle, a, ""); }
    static void SetChapter(int chapter) {
        GameManager::Inst();  // the first login's bookkeeping comes first
        GamePlayerPrefs::SetInt("GA-ChapterIndex", chapter);
    }
    // Wins the level the way play does, through the enemies' deaths and the map controller. A
    // failed ASSERT leaves just this function; the calling test goes on.
    void KillAll() {
        ASSERT_TRUE(gc->sMapController);
        for (auto* e : gc->sMapController->gameObject()->GetComponentsInChildren<level_test::TestEnemy>())
            e->Die();
    }
    // Returns the first match, so an older event hides a later one of the same name until the list
    // is cleared. The pointer goes stale when the list is cleared or grows.
    const engine::AnalyticsParameters* Event(const std::string& name) const {
        for (const auto& [n, p] : facade->events)
            if (n == name) return &p;
        return nullptr;
    }
    // An int parameter of the first event of that name; -999 when absent.
    int IntParam(const std::string& name, const std::string& key) const {
        const engine::AnalyticsParameters* p = Event(name);
        const engine::AnalyticsParameters::Value* v = p ? p->Find(key) : nullptr;
        // The type is checked before std::get, which throws on a mismatch. A parameter that exists
        // but is not an int therefore also gives -999.
        return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : -999;
    }
};


TEST_F(GameControllerTest, AFreshInstallationPlaysTheFirstStylesChapterOneLevel) {
    Scene();
    // In the first style the chapter picks the level: chapter 1 gives City1 here, and chapters 2
    // and 3 give City2 and City3 in later tests.
    EXPECT_EQ(Level(), "City1");
    ASSERT_TRUE(gc->sMapController);
    EXPECT_EQ(gc->sMapController->gameObject()->name(), "level_city_1");
    EXPECT_EQ(gc->sMapController->transform()->parent(), gc->transform());
    EXPECT_TRUE(gc->b_NoGame);
    EXPECT_EQ(screens.homes, 1);
    EXPECT_EQ(player->an_CameraControl->GetInteger("i_level"), 0);
    const engine::CameraPath* path = gc->sMapController->sCameraPath.Get();
    // A level may have no camera path, and then the view's look-at target must be null too.
    EXPECT_EQ(player->tran_LookAt.Get(), path ? path->transform() : nullptr);
}

TEST_F(GameControllerTest, WithoutTheChapterLevelTheStylesListThenAnyLevelIsDrawn) {
    GameSetting& setting = GameSetting::Instance();
    // With this name the style no longer leads to a chapter level, so the result has to come from
    // the style's own list. The draw is random, hence a check for membership and not for one key.
    setting.lis_SceneStyle[0].SceneStyleName = "Nowhere";
    const auto list = setting.lis_SceneStyle[0].LevelList;
    Scene();
    EXPECT_NE(std::find(list.begin(), list.end(), Level()), list.end()) << Level();

    // The list now names only an unknown key, which leaves the last rule: a draw from the whole
    // table. All that can be checked about it is that the row has ABTest 0.
    setting.lis_SceneStyle[0].LevelList = {"NoSuchLevel"};
    Reload();
    ASSERT_TRUE(gc->temp_map);
    EXPECT_EQ(gc->temp_map->ABTest, 0);

    // A style index outside the list makes that rule find nothing, too.
    Archives::SignArchive(ArchivesType::SceneStyle, ActionType::NowSceneStyle, "9");
    Reload();
    ASSERT_TRUE(gc->temp_map);
    EXPECT_EQ(gc->temp_map->ABTest, 0);
}

TEST_F(GameControllerTest, NoLevelRowAtAllBuildsNoLevelAndSaysSo) {
    testing_support::LogCapture log;
    // The one row in the table has 1 in its third field where the rows of LevelRow have 0, which
    // keeps it out of the draw even though its level template exists.
    MapTemplate::SetSerializeCsv("Only%^%3%^%1%^%False%^%0%^%level_city_1%^%0%^%1%^%i%^%n%^%d%^%t%^%0%^%%^%False%^%0");
    GameSetting::Instance().lis_SceneStyle[0].SceneStyleName = "Nowhere";
    Scene();
    EXPECT_FALSE(gc->temp_map);
    EXPECT_FALSE(gc->sMapController);
    EXPECT_TRUE(log.Contains("no level row"));
    gc->OnStartGame();  // nothing to start, nothing breaks
}

// Builds one table row of sixteen fields parted by "%^%"; callers join rows with "%-%". The key is
// the first field and the prefab the sixth. The 0 in the third field lets the row take part in the
// draw from the whole table.
std::string LevelRow(const char* key, const char* prefab) {
    return std::string(key) + "%^%3%^%0%^%False%^%0%^%" + prefab + "%^%0%^%1%^%i%^%n%^%d%^%t%^%0%^%%^%False%^%0";
}

// A level whose template is gone is skipped with one warning and the campaign goes on.
TEST_F(GameControllerTest, ALevelWithoutItsTemplateIsSkippedWithOneWarning) {
    testing_support::LogCapture log;
    MapTemplate::SetSerializeCsv(LevelRow("Gone", "level_gone") + "%-%" + LevelRow("Here", "level_city_1"));
    // Takes the chapter rule out of play so that the level is drawn from the two rows above.
    GameSetting::Instance().lis_SceneStyle[0].SceneStyleName = "Nowhere";
    Scene();
    // Several scenes are made because the choice is a draw and because the skip has to be
    // remembered between scenes. Three scenes are checked, and the last Reload() makes a fourth,
    // which still counts for the warnings below.
    for (int reload = 0; reload < 3; ++reload) {
        ASSERT_TRUE(gc->temp_map);
        EXPECT_EQ(gc->temp_map->key, "Here");
        EXPECT_TRUE(gc->sMapController);
        Reload();
    }
    int warnings = 0;
    for (const std::string& line : log.lines)
        warnings += line.find("level 'Gone' skipped") != std::string::npos;
    EXPECT_EQ(warnings, 1) << "once per level";
    EXPECT_FALSE(InstallationFault::Of(world).Raised());
}

// With no level left that can be built, the run is told to end with one line naming the table,
// instead of waiting for a level that never comes.
TEST_F(GameControllerTest, NoLevelThatCanBeBuiltEndsTheRun) {
    testing_support::LogCapture log;
    // Both rows qualify for the draw, but neither prefab has a template, so the controller runs
    // out of rows instead of finding an empty table.
    MapTemplate::SetSerializeCsv(LevelRow("Gone", "level_gone") + "%-%" + LevelRow("Lost", "level_lost"));
    GameSetting::Instance().lis_SceneStyle[0].SceneStyleName = "Nowhere";
    Scene();
    EXPECT_FALSE(gc->temp_map);
    ASSERT_TRUE(InstallationFault::Of(world).Raised());
    EXPECT_EQ(InstallationFault::Of(world).Message(),
              "MapTemplate: no level can be built (every level template is missing or unreadable)");
}

TEST_F(GameControllerTest, APendingBonusLevelIsConsumedAtLoad) {
    Archives::SignArchive(ArchivesType::SceneStyle, ActionType::AddAwardLevel, "CityAward");
    Scene();
    EXPECT_EQ(Level(), "CityAward");
    // The sign is cleared by loading alone, before the level is started or won. A pending boss
    // differs: it stays until the win.
    EXPECT_EQ(Sign(ActionType::AddAwardLevel), "");
    Reload();
    EXPECT_EQ(Level(), "City1");
}

TEST_F(GameControllerTest, DecliningTheBonusTipReloadsThroughTheCleanUpIntoTheNormalLevel) {
    // In this group the bonus level is preceded by a tip that the player can accept or decline.
    facade->remote["BonusLevel"] = "C";
    Archives::SignArchive(ArchivesType::SceneStyle, ActionType::AddAwardLevel, "CityAward");
    WriteTemplate("Entities/Prefabs/Map_1/level_city_award", [](engine::World& w) {
        engine::GameObject* root = w.CreateGameObject("level_city_award");
        // This flag is what makes the level a bonus level. The template replaces the one written
        // in SetUp under the same path.
        root->AddComponent<MapController>()->b_award = true;
        engine::GameObject* env = w.CreateGameObject("env");
        env->transform()->SetParent(root->transform(), false);
        return root;
    });
    Scene();
    ASSERT_EQ(screens.tips, 1);
    int archiveCalls = 0;
    // Registered after the scene has started, so only the click can remove it. Had it survived,
    // the DoCallback below would raise the counter to 1.
    Archives::AddCallback(ArchivesType::Weapon, engine::DelegateKey::Token(), [&] { ++archiveCalls; });
    testing_support::LogCapture log;
    screens.tipClick(false);
    // The clean-up ran (archive callbacks are gone) and the scene reload was asked for (this test
    // world has no loading scene, so the transition stops there).
    Archives::DoCallback(ArchivesType::Weapon);
    EXPECT_EQ(archiveCalls, 0);
    EXPECT_TRUE(log.Contains("transition to 'GameScene'"));
    Reload();
    // The bonus sign was already used up by the first load, so declining leads to the chapter's
    // normal level and to no second tip.
    EXPECT_EQ(Level(), "City1");
    EXPECT_EQ(screens.tips, 0);
}

TEST_F(GameControllerTest, ABossLevelIsChosenOnEveryReloadUntilItIsWon) {
    Archives::SignArchive(ArchivesType::SceneStyle, ActionType::AddBossLevel, "CityBoss");
    // Starts at 7 so that the 0 checked after the win shows a real reset and not a count that was
    // empty from the beginning.
    Archives::AddArchiveCount(ArchivesType::SceneKill, "CityBoss", 7, "test");
    Scene();
    EXPECT_EQ(Level(), "CityBoss");
    gc->OnStartGame();
    // A loss leaves the sign in place, so the next scene brings the same boss again.
    gc->GameLose();
    Reload();
    EXPECT_EQ(Level(), "CityBoss");
    gc->OnStartGame();
    KillAll();
    EXPECT_EQ(Sign(ActionType::AddBossLevel), "");
    EXPECT_EQ(Archives::GetArchiveCount(ArchivesType::SceneKill), 0);
    Reload();
    // Unlike a bonus win, a boss win moves the chapter on, here from 1 to 2.
    EXPECT_EQ(Level(), "City2");
}

TEST_F(GameControllerTest, BonusLevelsKeepTheChapterAndReportItPlusAThousand) {
    SetChapter(7);
    // Both kinds are pending at once: the bonus level is played first and the boss has to wait for
    // the scene after it.
    Archives::SignArchive(ArchivesType::SceneStyle, ActionType::AddBossLevel, "CityBoss");
    Archives::SignArchive(ArchivesType::SceneStyle, ActionType::AddAwardLevel, "CityAward");
    WriteTemplate("Entities/Prefabs/Map_1/level_city_award", [](engine::World& w) {
        engine::GameObject* root = w.CreateGameObject("level_city_award");
        root->AddComponent<MapController>()->b_award = true;
        return root;
    });
    Scene();
    ASSERT_TRUE(gc->IsAwardLevel());
    gc->OnStartGame();
    gc->sMapController->i_KillAward = 4;
    gc->sMapController->GameWin();
    EXPECT_EQ(GameManager::Inst().Chapter(), 7);
    // The bonus level reports 7 + 1000 = 1007 in its events and level reports, while the stored
    // chapter stays at 7.
    EXPECT_EQ(IntParam("StartGame", "chapter"), 1007);
    EXPECT_EQ(IntParam("GameWin", "chapter"), 1007);
    EXPECT_EQ(facade->reports, (std::vector<std::string>{"start 1007", "finish 1007"}));
    // A bonus win leaves the pending boss for the next level.
    EXPECT_EQ(Sign(ActionType::AddBossLevel), "CityBoss");
    // Time runs at 60 frames a second, so 121 frames take it just past the two seconds between the
    // win and its screen.
    Steps(121);
    ASSERT_EQ(screens.wins, 1);
    ASSERT_TRUE(screens.Rewards().characterGold);
    // Four awarded kills at chapter 7, times 30, make 840. The draw may raise that by up to 1.4
    // times, to about 1176.
    EXPECT_GE(*screens.Rewards().characterGold, 4 * 7 * 30);
    EXPECT_LE(*screens.Rewards().characterGold, static_cast<int>(1.4 * 4 * 7 * 30));
    EXPECT_FALSE(screens.Rewards().shatterGold);
    EXPECT_FALSE(screens.Rewards().killCount);

    Reload();
    EXPECT_EQ(Level(), "CityBoss");
    // Drops the bonus level's records so that the checks below see just the boss level, which
    // reports the plain chapter 7.
    facade->events.clear();
    facade->reports.clear();
    gc->OnStartGame();
    gc->GameLose();
    EXPECT_EQ(IntParam("GameLose", "chapter"), 7);
    EXPECT_EQ(facade->reports.back(), "fail 7");
}

TEST_F(GameControllerTest, ALevelWithoutIntroEntersPlayAtOnceAndOneWithAnIntroOnItsLastEvent) {
    Archives::SignArchive(ArchivesType::SceneStyle, ActionType::AddBossLevel, "CityBoss");  // LevelIndex -1
    Scene();
    gc->OnStartGame();
    EXPECT_FALSE(gc->b_NoGame);
    EXPECT_EQ(screens.games, 1);
    EXPECT_TRUE(player->b_InGame);
    EXPECT_TRUE(player->b_Reloading) << "the weapon reloads as play starts";

    // Takes the pending boss away, so the next scene falls back to chapter 1's level, which has an
    // intro.
    Archives::SignArchive(ArchivesType::SceneStyle, ActionType::AddBossLevel, "");
    Reload();
    ASSERT_EQ(Level(), "City1");  // LevelIndex 0
    // Starts through the home screen's event, which also shows that the controller listens to it.
    // Play must not begin yet, as the intro is still running.
    screens.homeStart();
    EXPECT_EQ(screens.games, 0);
    EXPECT_FALSE(player->b_InGame);
    auto enemies = gc->sMapController->gameObject()->GetComponentsInChildren<level_test::TestEnemy>();
    EXPECT_EQ(enemies[0]->startMoves, 1);
    // The camera animation reports by event name: this one sets the enemies attacking during the
    // intro, and "EndMovieView" ends the intro and enters play.
    player->event_Camera->DoCallBackEvent("GiantsAttack");
    EXPECT_EQ(enemies[0]->attacks, 1);
    player->event_Camera->DoCallBackEvent("EndMovieView");
    EXPECT_EQ(screens.games, 1);
    EXPECT_TRUE(player->b_InGame);
    // The in-game screen's next button leaves once.
    screens.gameNext();
    EXPECT_TRUE(gc->b_NoGame);
}

TEST_F(GameControllerTest, ALevelWonDuringItsIntroDoesNotEnterPlay) {
    Scene();
    ASSERT_EQ(Level(), "City1");
    gc->OnStartGame();
    KillAll();
    // The intro's last event arrives after the level is already won. It must not open the in-game
    // screen or hand control back to the player; the win screen still follows.
    player->event_Camera->DoCallBackEvent("EndMovieView");
    EXPECT_EQ(screens.games, 0);
    EXPECT_FALSE(player->b_InGame);
    Steps(122);
    EXPECT_EQ(screens.wins, 1);
}

TEST_F(GameControllerTest, TheSceneTypeSetsTheCityAndTheFog) {
    struct Case {
        int sceneType;
        bool fog;
        float fogEnd;
        bool city;
    };
    // The order matters, as render settings carry over from case to case. Type 1 must switch fog
    // on again after type 3 switched it off, and type 0 must bring the distance back from 500 to
    // 130. Where fog is false, the distance is not compared.
    const Case cases[] = {{3, false, 130, false}, {1, true, 500, false}, {0, true, 130, true},
                          {2, true, 130, false},  {3, false, 130, false}, {4, false, 130, false}};
    engine::RenderSettings& render = engine::RenderSettings::Get();
    render.SetFog(true);
    render.SetFogEndDistance(130);
    for (const Case& c : cases) {
        MapTemplate::SetSerializeCsv("Look%^%3%^%0%^%False%^%0%^%level_city_1%^%" + std::to_string(c.sceneType) +
                                     "%^%100%^%i%^%n%^%d%^%t%^%0%^%%^%False%^%0");
        // Signing the row as a pending boss forces it to be chosen, whatever the chapter or style
        // would pick.
        Archives::SignArchive(ArchivesType::SceneStyle, ActionType::AddBossLevel, "Look");
        if (gc)
            Reload();
        else
            Scene();
        ASSERT_EQ(Level(), "Look");
        EXPECT_EQ(render.fog(), c.fog) << c.sceneType;
        if (c.fog) {
            EXPECT_EQ(render.fogEndDistance(), c.fogEnd) << c.sceneType;
        }
        EXPECT_EQ(city->activeSelf(), c.city) << c.sceneType;
        // The view's look-at step has the last word on its city plane: these rows' camera type 3 shows it.
        EXPECT_TRUE(player->tran_CityPlanel->gameObject()->activeSelf()) << c.sceneType;
    }
}

TEST_F(GameControllerTest, WinGoldPastTheEndOfTheTableIsDrawnFromFourteenToEighteenThousand) {
    SetChapter(70);
    // A list with one key makes the level certain, since chapter 70 has none of its own and the
    // choice falls to the style's list.
    GameSetting::Instance().lis_SceneStyle[0].LevelList = {"City1"};
    Scene();
    gc->OnStartGame();
    KillAll();
    EXPECT_EQ(GameManager::Inst().Chapter(), 71);
    Steps(121);
    ASSERT_EQ(screens.wins, 1);
    std::set<int> golds;
    // The lower bound is included and the upper one is not. More than ten different values in
    // forty draws show that the amount is drawn anew each time.
    for (int i = 0; i < 40; ++i) {
        const GameController::WinRewards rewards = gc->DrawWinRewards();
        ASSERT_TRUE(rewards.characterGold);
        const int g = *rewards.characterGold;
        EXPECT_GE(g, 14000);
        EXPECT_LT(g, 18000);
        golds.insert(g);
    }
    EXPECT_GT(golds.size(), 10u);
}

TEST_F(GameControllerTest, AWinPaysTheRowsGoldAndOpensTheScreenTwoSecondsLater) {
    Scene();
    gc->OnStartGame();
    // Set by hand so that the win has something to reset; otherwise the check below would pass
    // without it.
    player->b_CanShoting = true;
    KillAll();
    // The second round must not win again: the chapter goes from 1 to 2 and not to 3.
    KillAll();
    gc->GameLose();  // after the win: ignored
    EXPECT_EQ(GameManager::Inst().Chapter(), 2);
    EXPECT_FALSE(player->b_CanShoting) << "the touch was reset";
    EXPECT_FALSE(player->b_InGame);
    // 110 frames are still short of the two-second delay of 120; the 12 that follow pass it.
    Steps(110);
    EXPECT_EQ(screens.wins, 0);
    Steps(12);
    ASSERT_EQ(screens.wins, 1);
    EXPECT_EQ(screens.loses, 0);
    EXPECT_EQ(*screens.Rewards().characterGold, 120);
    EXPECT_EQ(*screens.Rewards().killCount, 2);
    EXPECT_GE(*screens.Rewards().shatterGold, 36);
    EXPECT_LE(*screens.Rewards().shatterGold, 72);
    // Without penetrating shots the controller leaves this value alone, so it reads as empty
    // rather than 0.
    EXPECT_FALSE(screens.Rewards().penetrate);
    EXPECT_EQ(GamePlayerPrefs::GetInt("TryWeaponTimes"), 1);
    EXPECT_EQ(gc->sWinPanel->gameObject()->name(), "UI/Prefabs/WinPanel_B");
}

// The win's gold is stored with the chapter at the win: a quit or kill on the win screen, before Next or
// the video, is paid at x1 by the next start, once.
TEST_F(GameControllerTest, AWinLeftBeforeNextIsPaidAtTheNextStartOnce) {
    auto gold = [] { return MoneyManager::Instance()->GetMoney(MoneyType::Gold).i_Count; };
    Scene();
    // Read after the scene has started, so that anything paid during start-up is already part of
    // the starting amount.
    const int before = gold();
    gc->OnStartGame();
    KillAll();
    // What a kill right now would leave: the chapter and the reward in the store together.
    EXPECT_EQ(world.prefs()->GetInt("GA-ChapterIndex"), 2);
    const int pending = WinPanel::PendingReward();
    // The row's 120 gold plus 36 to 72 shatter gold, so between 156 and 192.
    EXPECT_GE(pending, 120 + 36);
    EXPECT_LE(pending, 120 + 72);
    EXPECT_EQ(gold(), before) << "nothing is paid before the player leaves the win screen";
    Steps(122);
    ASSERT_EQ(screens.wins, 1);
    EXPECT_EQ(pending, *screens.Rewards().characterGold + *screens.Rewards().shatterGold)
        << "the screen shows what is pending";

    Reload();  // quit on the win screen, then start again
    // The start of the new scene pays the stored sum and removes its key. That removal is what
    // keeps the second reload from paying again.
    EXPECT_EQ(gold(), before + pending);
    EXPECT_FALSE(GamePlayerPrefs::HasKey(WinPanel::kPendingRewardKey));
    EXPECT_EQ(GameManager::Inst().Chapter(), 2);
    Reload();
    EXPECT_EQ(gold(), before + pending) << "paid once";
}

TEST_F(GameControllerTest, APenetratingNewLevelWinOpensWinPanelD) {
    facade->remote["newlevel"] = "B";
    Scene();
    gc->OnStartGame();
    // Set before the kills, because the win reads it. Together with group B it selects WinPanel_D;
    // the earlier win without penetration opened WinPanel_B.
    gc->sMapController->i_PenetrateTimes = 3;
    KillAll();
    Steps(122);
    ASSERT_EQ(screens.wins, 1);
    EXPECT_EQ(gc->sWinPanel->gameObject()->name(), "UI/Prefabs/WinPanel_D");
    EXPECT_EQ(*screens.Rewards().penetrate, 3);
}

TEST_F(GameControllerTest, GroupCRoutesWinsThroughTheRouteUpToChapterSixtyFive) {
    facade->remote["newlevel"] = "C";
    // Made outside Scene(), so Reload() does not destroy them and both passes use the same
    // objects.
    engine::GameObject* hud = Make("UICanva");
    engine::GameObject* hudCanvas = Make("2DHUDCanvas", hud->transform());
    for (int chapter : {64, 65}) {
        SetChapter(chapter);
        if (gc)
            Reload();
        else
            Scene();
        // The first pass hides this layer, so it has to be shown again before the second.
        hudCanvas->SetActive(true);
        gc->OnStartGame();
        KillAll();
        Steps(122);
        ASSERT_EQ(screens.wins, 1);
        screens.winNext();
        // The route step hides the health-bar layer; a direct reload leaves it.
        EXPECT_EQ(hudCanvas->activeSelf(), chapter + 1 > 65) << chapter;
    }
}

TEST_F(GameControllerTest, ATrialWeaponWinOffersTheWeaponFirst) {
    Scene();
    player->b_UseTryWeapon = true;
    // The offer needs both the flag on the view and this sign naming the weapon. Opening the offer
    // uses up the sign.
    Archives::SignArchive(ArchivesType::Weapon, ActionType::WeaponTryUse, "awm");
    gc->OnStartGame();
    KillAll();
    Steps(122);
    ASSERT_EQ(screens.offers, 1);
    ASSERT_TRUE(screens.offer && screens.offer->temp_Weapon);
    EXPECT_EQ(screens.offer->temp_Weapon->key, "awm");
    EXPECT_EQ(Archives::GetSignArchive(ArchivesType::Weapon, ActionType::WeaponTryUse, ""), "");
    // The win screen waits behind the offer and opens only when the offer's start button is
    // pressed.
    EXPECT_EQ(screens.wins, 0);
    screens.offerStart();
    EXPECT_EQ(screens.wins, 1);

    // A trial flag without a trial weapon still gets its win screen.
    Reload();
    // Set again because Reload() made a new player view.
    player->b_UseTryWeapon = true;
    gc->OnStartGame();
    KillAll();
    Steps(122);
    EXPECT_EQ(screens.offers, 0);
    EXPECT_EQ(screens.wins, 1);
}

TEST_F(GameControllerTest, ALossOpensTheLoseScreenTwoSecondsLaterAndKeepsTheChapter) {
    Scene();
    gc->OnStartGame();
    // This level has an intro, so its end is reported by hand to enter play before the enemy
    // attacks.
    gc->EndMovieView();
    auto enemies = gc->sMapController->gameObject()->GetComponentsInChildren<level_test::TestEnemy>();
    enemies[0]->CompleteAttack();
    Steps(61);  // the level's 1 s
    EXPECT_TRUE(gc->b_NoGame);
    // The loss is already decided, so these kills must not advance the chapter or open a win
    // screen.
    KillAll();  // a late win is ignored
    EXPECT_EQ(GameManager::Inst().Chapter(), 1);
    Steps(110);
    EXPECT_EQ(screens.loses, 0);
    Steps(12);
    ASSERT_EQ(screens.loses, 1);
    EXPECT_EQ(screens.wins, 0);
    // A loss pays no gold for the character, but the shatter gold has the same range of 36 to 72
    // as after a win.
    EXPECT_EQ(screens.lose->i_characterGold, 0);
    EXPECT_GE(screens.lose->i_shatterGold, 36);
    EXPECT_LE(screens.lose->i_shatterGold, 72);
    ASSERT_TRUE(Event("GameLose"));
    EXPECT_EQ(IntParam("GameLose", "chapter"), 1);
}

TEST_F(GameControllerTest, TheFirstRunGrantFollowsTheChapter) {
    // Weapon rows made from the first shipped one, with the unlock chapters and kinds under test.
    std::string text = ConfigManager::GetConfigText("WeaponTemplate");
    std::string first = text.substr(0, text.find("%-%"));
    // Splits the first shipped row into fields, replaces the key, the two unlock chapters and the
    // kind, and joins them again. The other columns keep their shipped values, so the row still
    // parses.
    auto make = [&](const std::string& key, int unlockB, int unlock, const std::string& type) {
        std::vector<std::string> f;
        for (std::size_t at = 0;;) {
            const std::size_t next = first.find("%^%", at);
            f.push_back(first.substr(at, next == std::string::npos ? std::string::npos : next - at));
            if (next == std::string::npos) break;
            // Skips the three characters of the "%^%" separator.
            at = next + 3;
        }
        f[0] = key;
        f[2] = std::to_string(unlockB);
        f[3] = std::to_string(unlock);
        f[23] = type;
        std::string out;
        for (std::size_t i = 0; i < f.size(); ++i)
            out += (i ? "%^%" : "") + f[i];
        return out;
    };
    // The "98k" row has to stay in the table because Scene() gives that weapon to the player view.
    WeaponTemplate::SetSerializeCsv(make("98k", 1, 1, "gold") + "%-%" + make("w4", 4, 9, "gold") + "%-%" +
                                    make("w5", 5, 9, "ads") + "%-%" + make("s4", 4, 9, "signin") + "%-%" +
                                    make("w3", 3, 9, "gold") + "%-%" + make("u3", 9, 3, "gold") + "%-%" +
                                    make("w9", 9, 9, "gold"));
    GameManager::Inst();
    SetChapter(3);
    Scene();
    auto count = [](const char* key) { return Archives::GetArchiveCount(ArchivesType::WeaponDebris, key); };
    // At chapter 3 a weapon due one chapter later gets 60 pieces, one due two chapters later 40,
    // and one already due 100. Either unlock chapter is enough: w3 meets the first and u3 the
    // second. The "signin" kind gets none, nor does w9, which is too far off.
    EXPECT_EQ(count("w4"), 60);
    EXPECT_EQ(count("w5"), 40);
    EXPECT_EQ(count("s4"), 0);
    EXPECT_EQ(count("w3"), 100);
    EXPECT_EQ(count("u3"), 100);
    EXPECT_EQ(count("w9"), 0);
    EXPECT_EQ(Archives::GetSignArchive(ArchivesType::Weapon, ActionType::WaitLevelUp, ""), "w5");
    EXPECT_TRUE(GamePlayerPrefs::GetBool("en_abTestLevel"));

    // Once per installation.
    Archives::SetArchiveCount(ArchivesType::WeaponDebris, "w4", 7, "test");
    Reload();
    EXPECT_EQ(count("w4"), 7);
}

TEST_F(GameControllerTest, ShakesFadeWithDistanceAndBulletTimeReachesTheLevel) {
    Scene();
    engine::GameObject* body = Make("body");
    body->transform()->SetPosition(player->tran_Camera->position() + glm::vec3(0, 0, 65));
    gc->DoShake(body->transform());
    // The strength falls with distance: 65 units give 0.5. At 400 units it has to be exactly 0 and
    // must not go negative.
    EXPECT_NEAR(player->an_CameraControl->GetFloat("f_shake"), 0.5f, 1e-4);
    body->transform()->SetPosition(player->tran_Camera->position() + glm::vec3(0, 0, 400));
    gc->DoShake(body->transform());
    EXPECT_EQ(player->an_CameraControl->GetFloat("f_shake"), 0);

    auto enemies = gc->sMapController->gameObject()->GetComponentsInChildren<level_test::TestEnemy>();
    gc->AnimatorBulletTimeStart(0.2f);
    // The time scale needs some frames to reach its target, so the test steps before comparing,
    // and compares with a tolerance.
    Steps(12);
    EXPECT_NEAR(world.time().timeScale(), 0.2f, 1e-3);
    EXPECT_TRUE(enemies[0]->b_Move);  // no animator: left alone
    gc->AnimatorBulletTimeEnd();
    Steps(100);
    EXPECT_NEAR(world.time().timeScale(), 1.0f, 1e-3);
}

TEST_F(GameControllerTest, FocusAndPauseKeepTheRewardClocks) {
    auto leave = [] { return GamePlayerPrefs::HasKey(OffLinePanel::kLeaveTimer); };
    auto rest = [] { return GamePlayerPrefs::HasKey(OnlineGold::kRestKey); };
    Scene();
    EXPECT_FALSE(leave());
    EXPECT_FALSE(rest());
    // Losing focus writes both keys and regaining it removes them. A pause writes only the leave
    // time, so the two events are not interchangeable.
    gc->OnApplicationFocus(false);
    EXPECT_TRUE(leave()) << "the offline income counts from here";
    EXPECT_TRUE(rest()) << "the gift clock is stopped";
    gc->OnApplicationFocus(true);
    EXPECT_FALSE(leave()) << "back at once: nothing is owed";
    EXPECT_FALSE(rest());
    gc->OnApplicationPause(true);
    EXPECT_TRUE(leave());
    EXPECT_FALSE(rest()) << "a pause leaves the gift clock running";
    gc->OnApplicationPause(false);
    EXPECT_FALSE(leave());
}

TEST_F(GameControllerTest, TheSceneStylesFollowTheNewLevelGroup) {
    facade->remote["newlevel"] = "D";
    // Only the list for this group is changed, so reaching Harbor8 shows that the controller
    // switched to it.
    GameSetting::Instance().lis_SceneStyleTestBoss[0].SceneStyleName = "Harbor";
    GameSetting::Instance().lis_SceneStyleTestBoss[0].LevelList = {"Harbor8"};
    WriteLevel("level_harbor_8", 2);  // a level whose template is missing would be skipped
    Scene();
    EXPECT_EQ(&GameSetting::Instance().ListSceneStyle(), &GameSetting::Instance().lis_SceneStyleTestBoss);
    EXPECT_EQ(Level(), "Harbor8");
    // Group names are case-sensitive: a lower-case "c" is not recognised and falls back to group
    // A.
    EXPECT_EQ(GameController::ParseABTest("c"), GameController::ABTest::A);
    EXPECT_EQ(GameController::ParseABTest("F"), GameController::ABTest::F);
}

}  // namespace

TEST_F(GameControllerTest, ALevelAskedForIsPlayedOnEveryStartAndLeavesTheSignsAlone) {
    Archives::SignArchive(ArchivesType::SceneStyle, ActionType::AddAwardLevel, "CityAward");
    // The request lives in the world and not in the scene, so it still holds after Reload() and
    // outranks the pending bonus level, whose sign stays unused.
    world.Service<LevelRequest>().level = "CityBoss";
    Scene();
    EXPECT_EQ(Level(), "CityBoss");
    ASSERT_TRUE(gc->sMapController);
    EXPECT_EQ(gc->sMapController->gameObject()->name(), "level_city_boss");
    EXPECT_EQ(Sign(ActionType::AddAwardLevel), "CityAward");
    Reload();
    EXPECT_EQ(Level(), "CityBoss");

    // The test level under its own key, from the editor's test template.
    WriteTemplate("Entities/Prefabs/map/level_test", [](engine::World& w) {
        engine::GameObject* root = w.CreateGameObject("level_test");
        root->AddComponent<MapController>();
        return root;
    });
    world.Service<LevelRequest>().level = GameController::kTestLevel;
    Reload();
    EXPECT_EQ(Level(), "level_test");
    ASSERT_TRUE(gc->sMapController);
    EXPECT_EQ(gc->sMapController->gameObject()->name(), "level_test");
}

TEST_F(GameControllerTest, AChapterAskedForIsSetOnceBeforeTheFirstLevel) {
    world.Service<LevelRequest>().chapter = 3;
    Scene();
    EXPECT_EQ(GameManager::Inst().Chapter(), 3);
    EXPECT_EQ(Level(), "City3");
    // Later scenes of the run play on from wherever the player got.
    GamePlayerPrefs::SetInt("GA-ChapterIndex", 2);
    Reload();
    EXPECT_EQ(Level(), "City2");
}

TEST_F(GameControllerTest, AnUnknownLevelKeyListsTheNearestKnownOnes) {
    MapTemplate::SetSerializeCsv(
        "Desert14%^%3%^%0%^%False%^%0%^%a%^%0%^%1%^%i%^%n%^%d%^%t%^%0%^%%^%False%^%0%^%\n"
        "%-%Desert15%^%3%^%0%^%False%^%0%^%b%^%0%^%1%^%i%^%n%^%d%^%t%^%0%^%%^%False%^%0%^%\n"
        "%-%HarborBoss%^%3%^%0%^%True%^%0%^%c%^%0%^%1%^%i%^%n%^%d%^%t%^%0%^%%^%False%^%0%^%");
    EXPECT_TRUE(LevelRequest::Known("HarborBoss"));
    // The test level counts as known although the table has no row for it.
    EXPECT_TRUE(LevelRequest::Known("level_test"));
    EXPECT_FALSE(LevelRequest::Known("Desert99"));
    EXPECT_FALSE(LevelRequest::Known(""));
    // Case is ignored when measuring nearness: "desert19" is one character away from both Desert14
    // and Desert15. The second argument limits the number of results.
    const std::vector<std::string> nearest = LevelRequest::Nearest("desert19", 2);
    EXPECT_EQ(nearest, (std::vector<std::string>{"Desert14", "Desert15"}));
    EXPECT_EQ(LevelRequest::Nearest("harborbos", 1), (std::vector<std::string>{"HarborBoss"}));
}
