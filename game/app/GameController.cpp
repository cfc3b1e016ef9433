/*
 * Runs one level from its choice to its result. Start binds the camera's clip events, grants
 * weapons, lets LoadMap pick and build a level, then opens the home screen. OnStartGame begins the
 * intro, which leads to EndMovieView, where play starts. The level's own events call GameWin or
 * GameLose, each of which leads to a result screen after a delay, and RestGame reloads the scene
 * for the next level. temp_map carries the chosen row through all of this, while m_started lets a
 * level start once and b_NoGame lets it end once.
 */
#include "game/app/GameController.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/tween/Tweens.h"
#include "game/app/GameApplication.h"
#include "game/app/InstallationFault.h"
#include "game/app/LevelRequest.h"
#include "game/app/LoadingScene.h"
#include "game/data/AnalyseTools.h"
#include "game/data/Archives.h"
#include "game/data/GameManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/GameSetting.h"
#include "game/services/MusicPlayer.h"
#include "game/services/PoolManager.h"
#include "game/services/SKUtils.h"
#include "game/services/SampleSound2D.h"
#include "game/services/TimerManager.h"
#include "game/enemies/AIPlaneController.h"
#include "game/screens/AwardTipsPanel.h"
#include "game/screens/GamePanel.h"
#include "game/screens/HomePanel.h"
#include "game/screens/LosePanel.h"
#include "game/screens/NewWeaponPanel.h"
#include "game/screens/OffLinePanel.h"
#include "game/screens/OnlineGold.h"
#include "game/screens/WinPanel.h"
#include "game/ui/UGUIAnimationEvent.h"
#include "game/ui/UIManager.h"

namespace game {

COLOSSUS_COMPONENT(GameController);

namespace {

// The world's running controller.
struct CurrentController {
    explicit CurrentController(engine::World&) {}
    engine::Ref<GameController> controller;
};

// Whether the row's level template can be made. A missing or unreadable template skips that level
// with one warning; the campaign goes on with the others.
bool Buildable(const MapTemplate::RowPtr& row) {
    if (!row) return false;
    PoolManager* pool = PoolManager::Instance();
    // Without a pool manager the template cannot be checked, and the row then counts as buildable.
    if (!pool || pool->CanCreate(row->LevelPrefab, PoolType::Map_1)) return true;
    engine::World& world = pool->gameObject()->world();
    struct Skipped {
        explicit Skipped(engine::World&) {}
        std::set<std::string> keys;
    };
    // insert reports true only when the key is new, so a broken level is logged once per world,
    // however often LoadMap tests its row.
    if (world.Service<Skipped>().keys.insert(row->key).second)
        engine::Log::Warning("MapTemplate: level '" + row->key + "' skipped: its template Entities/Prefabs/Map_1/" +
                             row->LevelPrefab + " is missing or unreadable");
    return false;
}

// An empty key, a null row and a row whose template cannot be built all give null, so LoadMap can
// try its sources one after another with a plain null test.
MapTemplate::RowPtr Lookup(const std::string& key) {
    if (key.empty()) return nullptr;
    MapTemplate::RowPtr row = MapTemplate::Tem(key);
    return Buildable(row) ? row : nullptr;
}

}  // namespace

GameController* GameController::Instance() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? Of(*world) : nullptr;
}

// Null when the world has no holder yet, or when the registered controller is gone, so callers
// have to test the result.
GameController* GameController::Of(engine::World& world) {
    const CurrentController* current = world.FindService<CurrentController>();
    return current ? current->controller.Get() : nullptr;
}

void GameController::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("playerView", playerView);
    archive.Field("City", City);
    archive.Field("dollyCartFollow", dollyCartFollow);
    archive.Field("mapNodeController", mapNodeController);
    archive.Field("b_Test", b_Test);
}

// The match is exact: "C" gives ABTest::C, while "c" or an unknown name falls back to A. The index
// is cast straight to the enum, so the names must stay in the order of its enumerators.
GameController::ABTest GameController::ParseABTest(const std::string& text) {
    static constexpr const char* kNames[] = {"A", "B", "C", "D", "E", "F"};
    for (int i = 0; i < 6; ++i)
        if (text == kNames[i]) return static_cast<ABTest>(i);
    return ABTest::A;
}

// Called from Awake and again from OnStartGame, so a remote value that changed while the home
// screen was open counts for the level about to start. Without an application each test is in
// group A, the same default the remote lookup is given.
void GameController::GetABTest() {
    const GameSetting& setting = GameSetting::Instance();
    VornApplication* app = VornApplication::Current();
    auto read = [app](const std::string& key) {
        return ParseABTest(app ? app->GetRemoteValueString(key, "A") : std::string("A"));
    };
    en_abTestTimerTest = read(setting.ABTestTimerTest);
    en_abTestBonusLevel = read(setting.ABTestBonusLevel);
    en_abTestNewLevel = read(setting.ABTestNewLevel);
}

void GameController::Awake() {
    engine::Ref<GameController>& current = gameObject()->world().Service<CurrentController>().controller;
    // The first controller registers itself; a second one in the same world leaves the holder
    // alone.
    if (!current) current = this;
    // A view already assigned through the fields is kept, and the search runs only when there is
    // none.
    if (!playerView) playerView = gameObject()->world().FindObjectOfType<PlayerView>();
    GameManager::Inst();
    // A start is a return to the game: the focus-gain hook takes the time away out of the gold pot and
    // offers the offline income (a quit ran the focus-loss hook).
    OnApplicationFocus(true);
    GetABTest();
    SKUtils::TimeSlow(1, 0.01f, 0, true);
}

// Clears the holder only if it points at this controller. Otherwise destroying a second controller
// would make Of() return null while the registered one is still running.
void GameController::OnDestroy() {
    if (CurrentController* current = gameObject()->world().FindService<CurrentController>();
        current && current->controller.Get() == this)
        current->controller.Reset();
}

PlayerView* GameController::View() const { return dynamic_cast<PlayerView*>(playerView.Get()); }

engine::Animator* GameController::CameraControl() const {
    const PlayerView* view = View();
    return view ? view->an_CameraControl.Get() : nullptr;
}

void GameController::Start() {
    // The detonator's air strike is the scene's, unless the view was handed its own.
    PlayerView* view = View();
    if (view && !view->aIPlaneController)
        view->aIPlaneController = gameObject()->world().FindObjectOfType<AIPlaneController>(true);
    if (view) {
        if (UGUIAnimationEvent* events = view->event_Camera.Get()) {
            // The callbacks keep a Ref instead of a bare pointer, because a clip event may arrive
            // after this controller was destroyed. Get() then gives null and the event is ignored.
            engine::Ref<GameController> self(this);
            auto bind = [&](const char* name, void (GameController::*op)()) {
                events->SetCallBackEvent(name, std::function<void()>([self, op] {
                                             if (GameController* gc = self.Get()) (gc->*op)();
                                         }));
            };
            // These strings have to equal the event names in the camera's clips. EndMovieView
            // matters most: it is the event that begins play, except for rows that skip the intro.
            bind("GiantsAttack", &GameController::GiantsAttack);
            bind("LookSmallHuman", &GameController::LookSmallHuman);
            bind("LookGiants", &GameController::LookGiants);
            bind("StartAction", &GameController::StartAction);
            bind("EndMovieView", &GameController::EndMovieView);
        }
    }
    // A chapter asked for on the command line is set once, before the first level and its weapon grant.
    if (LevelRequest& request = gameObject()->world().Service<LevelRequest>(); request.chapter && !request.chapterApplied) {
        // The flag is kept in a service of the world and not in this controller, so the scene
        // reload after a level does not set the chapter back again.
        request.chapterApplied = true;
        LevelRequest::ApplyChapter(gameObject()->world(), *request.chapter);
    }
    // A win whose screen was left by a quit or a kill before Next or the video is paid at x1.
    WinPanel::PayPendingReward();
    UpdateWeapon();
    // Must run before OpenHomePanel, which hands temp_map to the home screen.
    LoadMap();
    OpenHomePanel();
    if (mapNodeController) mapNodeController->LoadMap();
}

// Works only while kWeaponGrantDone is unset and sets it before granting, so the next scene start
// returns at once. Debris of 100 is what a weapon gets for a chapter at or past one of its unlock
// levels.
void GameController::UpdateWeapon() {
    if (GamePlayerPrefs::GetBool(kWeaponGrantDone)) return;
    GamePlayerPrefs::SetInt(kWeaponGrantDone, 1);
    Archives::SignArchive(ArchivesType::Weapon, ActionType::WaitLevelUp, "");
    const int c = GameManager::Inst().Chapter();
    for (const WeaponTemplate::RowPtr& row : GameManager::Inst().WeaponTemp()) {
        if (c >= row->UnlockLevel) Archives::SetArchiveCount(ArchivesType::WeaponDebris, row->key, 100, "null");
        if (c >= row->UnlockLevel_B) Archives::SetArchiveCount(ArchivesType::WeaponDebris, row->key, 100, "null");
        // d is the distance to UnlockLevel_B, negative while that chapter lies ahead. With
        // UnlockLevel_B at 10, chapter 9 gives d = -1 and 60 debris, chapter 8 gives 40 and
        // chapter 7 gives 20. Chapter 6 gives 0, and chapter 5 would give -20, which max raises to
        // 0.
        const int d = c - row->UnlockLevel_B;
        if (d >= -5 && d <= -1 && row->UnlockType != "signin") {
            // A count of 100 or more, for example from UnlockLevel just above, is not lowered to
            // the partial amount.
            if (Archives::GetArchiveCount(ArchivesType::WeaponDebris, row->key) <= 99) {
                // Emptying the count first turns the add below into an assignment, so debris
                // collected earlier does not come on top of it.
                Archives::ExpendAllArchiveItem(ArchivesType::WeaponDebris, row->key, "null");
                Archives::AddArchiveCount(ArchivesType::WeaponDebris, row->key, std::max(0, 20 * d + 80), "null");
            }
            Archives::SignArchive(ArchivesType::Weapon, ActionType::WaitLevelUp, row->key);
        }
    }
}

// Falls through a list of sources until one gives a row that can be built, then makes its level,
// listens for its win and lose events, and sets camera, city and fog from the row. Each source is
// asked only while temp_map is still null, so their order in the code is their priority.
void GameController::LoadMap() {
    if (sMapController) {
        gameObject()->world().Destroy(sMapController->gameObject());
        sMapController.Reset();
    }
    engine::Random& rng = gameObject()->world().random();
    temp_map = nullptr;
    // A level asked for on the command line is played on every start; the signs stay as they are.
    const std::string& requested = gameObject()->world().Service<LevelRequest>().level;
    const bool requestedTest = requested == kTestLevel;
    // The test level is not looked up as a row. temp_map stays null for it, and the sources below
    // choose a row whose remaining values it borrows.
    if (!requested.empty() && !requestedTest) temp_map = Lookup(requested);

    // 1. A pending bonus level, offered once whether or not it is won.
    if (!temp_map) {
        const std::string award = Archives::GetSignArchive(ArchivesType::SceneStyle, ActionType::AddAwardLevel, "");
        // The assignment inside the condition is intended. The sign is cleared only when the
        // lookup succeeded, so a bonus level whose template cannot be built stays pending.
        if ((temp_map = Lookup(award))) Archives::SignArchive(ArchivesType::SceneStyle, ActionType::AddAwardLevel, "");
    }
    // 2. A pending boss level; a win clears it.
    if (!temp_map)
        temp_map = Lookup(Archives::GetSignArchive(ArchivesType::SceneStyle, ActionType::AddBossLevel, ""));
    // 3, 4. The current style's level for this chapter, else one of its list.
    if (!temp_map) {
        const auto& styles = GameSetting::Instance().ListSceneStyle();
        const int i = Archives::GetSignIndex(ArchivesType::SceneStyle, ActionType::NowSceneStyle, "0");
        // An index outside the list, for instance one stored before the list became shorter, skips
        // this source instead of reading past the end.
        if (i >= 0 && static_cast<std::size_t>(i) < styles.size()) {
            const GameSetting::SceneStyle& s = styles[static_cast<std::size_t>(i)];
            // The key is the style's name with the chapter number appended: a style named "Snow"
            // in chapter 12 asks for the row "Snow12".
            temp_map = Lookup(s.SceneStyleName + std::to_string(GameManager::Inst().Chapter()));
            // Draws once only. If the drawn level cannot be built, or the list is empty, the
            // choice passes to the normal pool.
            if (!temp_map)
                if (auto pick = rng.Pick(s.LevelList.size())) temp_map = Lookup(s.LevelList[*pick]);
        }
    }
    // 5. Any level of the normal pool that can be built (a draw that finds a broken one draws again
    // among the rest, so an intact installation draws exactly as before).
    if (!temp_map) {
        // A local copy, so removing broken rows leaves the table untouched. Each failed draw
        // shortens it by one, which makes the loop end: either a row is found or Pick has nothing
        // left to choose from.
        std::vector<MapTemplate::RowPtr> rows = GameManager::Inst().MapTemp();
        while (!temp_map) {
            const auto pick = rng.Pick(rows.size());
            if (!pick) break;
            if (Buildable(rows[*pick]))
                temp_map = rows[*pick];
            else
                rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(*pick));
        }
    }
    if (!temp_map) {
        // Nothing can be played: the run ends with the reason instead of waiting for ever.
        const std::string reason =
            GameManager::Inst().MapTemp().empty()
                ? "MapTemplate: no level row to play (no scene style level and no row with ABTest 0)"
                : "MapTemplate: no level can be built (every level template is missing or unreadable)";
        engine::Log::Error(reason);
        InstallationFault::Of(gameObject()->world()).Report(reason);
        return;
    }

    PoolManager* pool = PoolManager::Instance();
    MapController* level = nullptr;
    if (requestedTest) {
        // The test level under its own key, so that results and reports name what was played.
        auto row = std::make_shared<MapTemplate>(*temp_map);
        row->key = kTestLevel;
        row->LevelPrefab = kTestLevel;
        // The row is edited as a copy because the table's own row is shared with other users.
        // Without this line the test level would count as a boss level whenever the borrowed row
        // is one.
        row->IsBoss = false;
        temp_map = row;
        if (pool)
            if (engine::GameObject* go = pool->CreatePool(kTestLevel, PoolType::Map, transform()))
                level = go->GetComponent<MapController>();
    } else if (b_Test) {
        // A level already placed under this object is used first; the template is made only when
        // there is none.
        level = gameObject()->GetComponentInChildren<MapController>(true);
        if (!level && pool)
            if (engine::GameObject* go = pool->CreatePool(kTestLevel, PoolType::Map, transform()))
                level = go->GetComponent<MapController>();
    } else if (pool) {
        if (engine::GameObject* go = pool->CreatePool(temp_map->LevelPrefab, PoolType::Map_1, transform()))
            level = go->GetComponent<MapController>();
    }
    // May be null when the template could not be made. The rest of this method therefore tests
    // level before using it, while temp_map is certain to hold a row and still drives camera, city
    // and fog.
    sMapController = level;
    if (level) {
        level->ED_OnGameWin.Add(this, &GameController::GameWin);
        level->ED_OnGameLose.Add(this, &GameController::GameLose);
    }

    if (engine::Animator* camera = CameraControl()) camera->SetInteger("i_level", temp_map->LevelIndex);

    engine::RenderSettings& render = engine::RenderSettings::Get();
    const PlayerView* view = View();
    engine::GameObject* cityPlane = view && view->tran_CityPlanel ? view->tran_CityPlanel->gameObject() : nullptr;
    const bool city = temp_map->SceneType == 0;
    if (City) City->SetActive(city);
    if (cityPlane) cityPlane->SetActive(city);
    switch (temp_map->SceneType) {
        case 0:
        case 2:
            render.SetFog(true);
            render.SetFogEndDistance(130);
            break;
        case 1:
            render.SetFog(true);
            render.SetFogEndDistance(500);
            break;
        case 3: render.SetFog(false); break;
        // Any other scene type keeps the fog as it was set before.
        default: break;
    }

    engine::CameraPath* path = level ? level->sCameraPath.Get() : nullptr;
    if (path && dollyCartFollow) dollyCartFollow->SetPath(path);
    if (PlayerView* look = View()) look->LookAtPoint(path ? path->transform() : nullptr, temp_map.get());
}

// Gives null when the UI manager, the pool, the template or its panel component is missing, so
// each caller has to handle a screen that did not open. The caller also keeps the reference that
// ClosePanel needs later.
UITool* GameController::OpenPanel(const std::string& path, engine::GameObject* parent, bool popup) {
    UIManager* ui = UIManager::Instance();
    PoolManager* pool = PoolManager::Instance();
    if (!ui || !pool) return nullptr;
    engine::GameObject* go = pool->CreatePool(path, parent ? parent->transform() : nullptr);
    if (!go) return nullptr;
    UITool* panel = go->GetComponent<UITool>();
    // The object has already been created at this point. ClosePanel works on a UITool, so without
    // one nothing could close the object again, and it is destroyed here.
    if (!panel) {
        engine::Log::Error("panel template " + path + " carries no panel component");
        gameObject()->world().Destroy(go);
        return nullptr;
    }
    if (popup) panel->OpenByPopup<UITool>(0.3f, engine::Ease::InOutSine);
    ui->ShowMaskTime(0.3f);
    return panel;
}

// The reference is dropped at once, while the UI manager still fades the panel out. A second call
// therefore does nothing, and RestGame can close both result screens without knowing which one was
// open.
void GameController::ClosePanel(engine::Ref<UITool>& panel) {
    if (UITool* p = panel.Get())
        if (UIManager* ui = UIManager::Instance())
            ui->Close(p, UIManager::CloseType::FadeOutAndDestroy, {}, 0.3f, engine::Ease::Linear);
    panel.Reset();
}

void GameController::OpenHomePanel() {
    engine::Ref<GameController> self(this);
    if (SampleSound2D* sound = SampleSound2D::Find()) sound->PlayMusic(MusicPlayer::kHomeTrack);
    if (UITool* home = OpenPanel(kHomePanel, UIManager::Canvas(), false)) {
        sHomePanel = home;
        if (auto* panel = dynamic_cast<HomePanel*>(home)) {
            panel->temp_map = temp_map;
            panel->ED_OnStart.Add([self] {
                if (self) self->OnStartGame();
            });
        }
    }
    // The tip opens in addition to the home screen, so the player can start the level from either
    // one.
    if (IsAwardLevel() && en_abTestBonusLevel == ABTest::C) {
        if (auto* tip = dynamic_cast<AwardTipsPanel*>(OpenPanel(kAwardTipsPanel, UIManager::Canvas(), false)))
            tip->ED_OnClick.Add([self](bool start) {
                if (self) self->OnAwardTipsClick(start);
            });
    }
}

void GameController::OnAwardTipsClick(bool start) {
    if (start)
        OnStartGame();
    else
        RestGame();  // the bonus sign is already consumed, so the normal level follows
}

// With a view, the key is that of the weapon it holds, or empty when it holds none. The saved
// choice is asked only when there is no view at all, so a trial weapon in the view's hands is the
// one reported.
std::string GameController::WeaponKey() const {
    if (playerView) {
        const PlayerView* view = View();
        return view && view->temp_Weapon ? view->temp_Weapon->key : std::string();
    }
    return Archives::GetUseingArchiveItem(ArchivesType::Weapon, "98k");
}

void GameController::SendLevelEvent(const std::string& name, int chapter, bool withTime) {
    AnalyseTools::Parameters p;
    p.Set("map", temp_map ? temp_map->LevelPrefab : std::string());
    p.Set("weapon", WeaponKey());
    p.Set("chapter", chapter);
    // Measured from the timer OnStartGame sets, so only the win and lose events ask for it.
    if (withTime) p.Set("time", GamePlayerPrefs::GetActionTimer(kGameStartTime, 0));
    p.Set("viewlevel", Archives::GetArchiveCount(ArchivesType::ViewLevel));
    p.Set("rangelevel", Archives::GetArchiveCount(ArchivesType::RangeLevel));
    p.Set("profitlevel", Archives::GetArchiveCount(ArchivesType::ProfitLevel));
    AnalyseTools::Send(name, p, false);
}

void GameController::OnStartGame() {
    // One start per level: the home screen and the bonus tip cannot both start it.
    if (m_started) return;
    m_started = true;
    GetABTest();
    // From here on the level can end once: GameWin, GameLose and the in-game next button each do
    // nothing when this is true, and set it when they act.
    b_NoGame = false;
    GamePlayerPrefs::SetActionTimer(kGameStartTime, 0);
    // The offset keeps the events of a bonus level apart from those of the normal level of the
    // same chapter. GameWin builds its number the same way, so start and finish agree.
    const int n = GameManager::Inst().Chapter() + (IsAwardLevel() ? kBonusChapterOffset : 0);
    SendLevelEvent("StartGame", n, false);
    if (VornApplication* app = VornApplication::Current()) app->UmengLevelStart(std::to_string(n));
    ClosePanel(sHomePanel);
    if (SampleSound2D* sound = SampleSound2D::Find())
        sound->PlayMusic(MusicPlayer::TrackForSceneType(temp_map ? temp_map->SceneType : 0));
    StartMovieAnimation();
    // A row with LevelIndex -1 does not wait for the clip event and enters play immediately.
    if (temp_map && temp_map->LevelIndex == -1) EndMovieView();
}

void GameController::StartMovieAnimation() {
    engine::Animator* camera = CameraControl();
    if (camera && !camera->controller() && !camera->controllerPath().empty()) {
        // The intro's clip event is what starts play: without its controller no level ever begins.
        InstallationFault::Of(gameObject()->world())
            .Report(camera->controllerPath() + ": the camera's animator controller cannot be read, so no level can start");
        return;
    }
    if (camera) camera->SetTrigger("start");
    if (sMapController) sMapController->StartMovie();
}

// This method and the three after it are called by the clip events bound in Start. The level may
// be missing, so each one tests sMapController before passing the call on.
void GameController::GiantsAttack() {
    if (sMapController) sMapController->GiantsAttack();
}
void GameController::LookSmallHuman() {
    if (sMapController) sMapController->LookSmallHuman();
}
void GameController::LookGiants() {
    if (sMapController) sMapController->LookGiants();
}
void GameController::StartAction() {
    if (sMapController) sMapController->ReadyComplete();
}

void GameController::EndMovieView() {
    // A level already won or lost during its intro does not enter play.
    if (m_started && b_NoGame) return;
    engine::Ref<GameController> self(this);
    if (UITool* panel = OpenPanel(kGamePanel, UIManager::Canvas(), false)) {
        sGamePanel = panel;
        if (auto* game = dynamic_cast<GamePanel*>(panel)) {
            // The next button leaves the level without a result: no event is sent, no reward is
            // drawn and the chapter stays. Setting b_NoGame first makes a second press, or a win
            // arriving afterwards, do nothing.
            game->ED_OnNext.Add([self] {
                if (!self || self->b_NoGame) return;
                self->b_NoGame = true;
                self->RestGame();
            });
            if (sMapController) game->LoadMapData(*sMapController);
        }
    }
    if (PlayerView* view = View()) {
        if (engine::Animator* weapon = view->an_Weapon.Get()) weapon->SetBool("b_pickup", true);
        view->PlayReloadingAn();
        view->b_InGame = true;
    }
    // The level is told last, when the in-game screen has its data and the view already accepts
    // play through b_InGame.
    if (sMapController) sMapController->EndMovieView();
}

namespace {

// The in-game screen's rocket and detonator buttons (go_Rpg, go_Det).
void ShowRewardWeapons(UITool* panel, bool show) {
    // A null panel passes through the cast as null, so a call made before the in-game screen
    // opens, or after it was closed, does nothing.
    auto* game = dynamic_cast<GamePanel*>(panel);
    if (!game) return;
    if (game->go_Rpg) game->go_Rpg->SetActive(show);
    if (game->go_Det) game->go_Det->SetActive(show);
}

}  // namespace

void GameController::HideRewardWeapon() { ShowRewardWeapons(sGamePanel.Get(), false); }
void GameController::ShowRewardWeapon() { ShowRewardWeapons(sGamePanel.Get(), true); }

void GameController::DoShake(engine::Transform* tran_Body) {
    engine::Animator* camera = CameraControl();
    const PlayerView* view = View();
    engine::Transform* eye = view ? view->tran_Camera.Get() : nullptr;
    if (!camera || !eye || !tran_Body) return;
    const float d = glm::distance(tran_Body->position(), eye->position());
    // Strength falls in a straight line with distance: 1 at the camera, 0.5 at half of
    // kShakeRange, and 0 from kShakeRange outward, where min stops it from going negative. It is
    // set before the trigger so that the shake starts with the new value.
    camera->SetFloat("f_shake", 1 - std::min(d / kShakeRange, 1.0f));
    camera->SetTrigger("t_shake");
}

void GameController::AnimatorBulletTimeStart(float timescale) {
    SKUtils::TimeSlow(timescale, 0.1f, 0, true);
    if (sMapController) sMapController->AnimatorBulletTimeStart(timescale);
}

void GameController::AnimatorBulletTimeEnd() {
    SKUtils::TimeSlow(1, 1.5f, 0, true);
    if (sMapController) sMapController->AnimatorBulletTimeEnd();
}

void GameController::GameWin() {
    // GameLose tests the same flag, so whichever result comes first counts and a later one is
    // dropped.
    if (b_NoGame) return;
    b_NoGame = true;
    const bool award = IsAwardLevel();
    // Taken before AddChapter runs below, so the events name the chapter that was played and not
    // the next one.
    const int n = GameManager::Inst().Chapter() + (award ? kBonusChapterOffset : 0);
    SendLevelEvent("GameWin", n, true);
    if (VornApplication* app = VornApplication::Current()) app->UmengLevelFinish(std::to_string(n));
    if (PlayerView* view = View()) {
        view->ResetTouch();
        view->b_InGame = false;
    }
    ClosePanel(sGamePanel);
    {
        // The chapter and the pending reward are one commit: a run killed after it pays the reward at
        // the next start, one killed before it replays the level.
        GamePlayerPrefs::Transaction transaction;
        if (!award) {
            GameManager::Inst().AddChapter();
            // The boss level was just won: the kill progress restarts. A bonus level won while a boss is
            // pending leaves the boss pending.
            const std::string boss =
                Archives::GetSignArchive(ArchivesType::SceneStyle, ActionType::AddBossLevel, "");
            // Lookup is used instead of a test for an empty key: a boss level that cannot be built
            // counts as not pending, as it does in LoadMap, so its sign and the kill progress
            // stay.
            if (Lookup(boss)) {
                Archives::ExpendAllArchiveItem(ArchivesType::SceneKill);
                Archives::SignArchive(ArchivesType::SceneStyle, ActionType::AddBossLevel, "");
            }
        }
        // Drawn once and kept for OpenWinPanel. The amounts are random, so a second draw there
        // would show other numbers than the ones stored as pending here.
        m_winRewards = DrawWinRewards();
        WinPanel::StorePendingReward(WinPanel::BaseGoldOf(m_winRewards.characterGold.value_or(0),
                                                          m_winRewards.shatterGold.value_or(0),
                                                          m_winRewards.penetrate.value_or(0)));
    }
    // The end of a level is a flush point: signs and items in use written during it are committed.
    // Its pause is also where the store's log may be folded into the file (that waits on the disk).
    GamePlayerPrefs::Save();
    GamePlayerPrefs::Checkpoint();
    engine::Ref<GameController> self(this);
    if (TimerManager* timers = TimerManager::Instance())
        timers->DoTime(kWinDelay, [self] {
            if (self) self->DelayedWinStep();
        });
}

// Runs kWinDelay after the win. After a level played with a trial weapon the offer comes first,
// and the win screen follows when the offer reports ED_OnStart; otherwise the win screen opens
// directly.
void GameController::DelayedWinStep() {
    const PlayerView* view = View();
    const bool trial = view && view->b_UseTryWeapon;
    if (!trial) {
        OpenWinPanel();
        return;
    }
    const std::string key = Archives::GetSignArchive(ArchivesType::Weapon, ActionType::WeaponTryUse, "");
    // A trial flag without a trial weapon, or an offer that cannot be shown, goes straight to the
    // win screen rather than leaving the player without one.
    if (key.empty()) {
        OpenWinPanel();
        return;
    }
    WeaponTemplate::RowPtr weapon = WeaponTemplate::Tem(key);
    // The weapon has been looked up already, so clearing the sign loses nothing, and the same
    // trial is not offered again after a later level.
    Archives::SignArchive(ArchivesType::Weapon, ActionType::WeaponTryUse, "");
    auto* offer = dynamic_cast<NewWeaponPanel*>(OpenPanel(kTryWeaponPanel, UIManager::Canvas(), true));
    if (!offer) {
        OpenWinPanel();
        return;
    }
    engine::Ref<GameController> self(this);
    offer->temp_Weapon = weapon;
    offer->ED_OnStart.Add([self] {
        if (self) self->OpenWinPanel();
    });
}

void GameController::OpenWinPanel() {
    SKUtils::TimeSlow(1, 0.01f, 0, true);
    GamePlayerPrefs::SetInt(kTryWeaponTimes, GamePlayerPrefs::SaturatingAdd(GamePlayerPrefs::GetInt(kTryWeaponTimes, 0), 1));
    // DelayedWinStep clears this sign only on the trial path. One left over from a level played
    // without the trial weapon is cleared here.
    if (!Archives::GetSignArchive(ArchivesType::Weapon, ActionType::WeaponTryUse, "").empty())
        Archives::SignArchive(ArchivesType::Weapon, ActionType::WeaponTryUse, "");

    // In group A of the new-level test the value is absent and reads as 0, so the player gets
    // kWinPanelB, the same screen as after a level without penetrations.
    const int penetrate = m_winRewards.penetrate.value_or(0);
    const std::string name = penetrate > 0 ? kWinPanelD : kWinPanelB;
    UITool* win = OpenPanel(std::string(kPanelFolder) + name, UIManager::Canvas(), false);
    if (!win) return;
    sWinPanel = win;

    // Decided when the screen opens and copied into the callback. After a normal win GameWin has
    // already advanced the chapter, so the limit is compared with the chapter to be played next.
    const bool route = en_abTestNewLevel == ABTest::C && GameManager::Inst().Chapter() <= kRouteLastChapter;
    engine::Ref<GameController> self(this);
    auto* panel = dynamic_cast<WinPanel*>(win);
    if (!panel) return;
    // A value that was not drawn leaves the panel's own field alone instead of overwriting it with
    // 0.
    if (m_winRewards.characterGold) panel->i_characterGold = *m_winRewards.characterGold;
    if (m_winRewards.shatterGold) panel->i_shatterGold = *m_winRewards.shatterGold;
    if (m_winRewards.killCount) panel->i_KillCount = *m_winRewards.killCount;
    if (m_winRewards.penetrate) panel->i_Penetrate = *m_winRewards.penetrate;
    panel->ED_OnNext.Add([self, route] {
        if (!self) return;
        if (route)
            self->GameFinish();
        else
            self->RestGame();
    });
}

GameController::WinRewards GameController::DrawWinRewards() {
    // This is the generator LoadMap draws from as well, so adding, removing or reordering a draw
    // here changes which levels and rewards a run with a fixed seed gets afterwards.
    engine::Random& rng = gameObject()->world().random();
    const int chapter = GameManager::Inst().Chapter();
    WinRewards rewards;
    if (IsAwardLevel()) {
        // A bonus level pays by kills and chapter: r = 1.25 with i_KillAward 4 in chapter 10 gives
        // 1.25 * 4 * 10 * 30 = 1500. The cast drops any fraction.
        const float r = rng.Range(1.0f, 1.4f);
        rewards.characterGold = static_cast<int>(r * static_cast<float>(sMapController->i_KillAward) *
                                                 static_cast<float>(chapter) * 30.0f);
    } else if (temp_map) {
        const int rows = static_cast<int>(GameManager::Inst().MapTemp().size());
        // Past the end of the table the row's own gold no longer applies. With 50 rows, chapter 50
        // still pays the row's Gold, while chapter 51 draws an amount from 14000 to 18000.
        rewards.characterGold = chapter > rows ? rng.Range(14000, 18000) : temp_map->Gold;
        if (!temp_map->IsBoss && sMapController) rewards.killCount = sMapController->EnemyListsLength();
        // Between 30 and 60 percent of the row's gold, so a row with Gold 1000 gives about 300 to
        // 600. This stays tied to the row even when characterGold was drawn from the range above.
        rewards.shatterGold = static_cast<int>(rng.Range(0.3f, 0.6f) * static_cast<float>(temp_map->Gold));
    }
    if (en_abTestNewLevel != ABTest::A) rewards.penetrate = sMapController ? sMapController->i_PenetrateTimes : 0;
    return rewards;
}

// Ends the level without touching the chapter, the boss sign or the pending reward, so a pending
// boss level is still pending at the next LoadMap.
void GameController::GameLose() {
    if (b_NoGame) return;
    b_NoGame = true;
    PlayerView* view = View();
    if (view) view->ResetTouch();
    SKUtils::TimeSlow(1, 0.01f, 0, true);
    const int chapter = GameManager::Inst().Chapter();
    SendLevelEvent("GameLose", chapter, true);
    if (VornApplication* app = VornApplication::Current()) app->UmengLevelFail(std::to_string(chapter));
    if (view) view->b_InGame = false;
    ClosePanel(sGamePanel);
    GamePlayerPrefs::Save();
    GamePlayerPrefs::Checkpoint();

    engine::Ref<GameController> self(this);
    engine::Tweens::DelayedCall(kLoseDelay, [self] {
        GameController* gc = self.Get();
        if (!gc) return;
        UITool* lose = gc->OpenPanel(std::string(kPanelFolder) + kLosePanelB, UIManager::Canvas(), false);
        if (!lose) return;
        gc->sLosePanel = lose;
        const int gold = gc->temp_map ? gc->temp_map->Gold : 0;
        // Drawn when the delay has passed, not at the moment of losing. Without a row gold is 0,
        // and so is the result.
        const int shatter =
            static_cast<int>(gc->gameObject()->world().random().Range(0.3f, 0.6f) * static_cast<float>(gold));
        if (auto* panel = dynamic_cast<LosePanel*>(lose)) {
            panel->i_characterGold = 0;
            panel->i_shatterGold = shatter;
            // The reset button goes through RestGame like the win screen does, so a retry is a
            // full scene reload with a fresh choice of level.
            panel->ED_OnReset.Add([self] {
                if (self) self->RestGame();
            });
        }
    }).SetTarget(this);
}

void GameController::GameFinish() {
    if (UITool* win = sWinPanel.Get())
        if (UIManager* ui = UIManager::Instance())
            ui->Close(win, UIManager::CloseType::None, {}, 0.3f, engine::Ease::Linear);
    // With the reference gone, the ClosePanel(sWinPanel) in RestGame finds nothing and does not
    // close the same screen a second time.
    sWinPanel.Reset();
    if (engine::GameObject* hud = gameObject()->world().Find(kHudCanvas)) hud->SetActive(false);
    engine::Ref<GameController> self(this);
    auto rest = [self] {
        if (self) self->RestGame();
    };
    // RestGame is handed over as the completion callback, so the scene changes after the map's
    // move. Without a map controller it runs right away, or the player would be stuck here with
    // the win screen closed.
    if (mapNodeController)
        mapNodeController->StartMove(rest);
    else
        rest();
}

// The common way out of a level, whether won, lost or skipped. Event listeners, timers and pooled
// objects are dropped before the scene change, because a timer left running could call into a
// level that is gone.
void GameController::RestGame() {
    ClosePanel(sLosePanel);
    ClosePanel(sWinPanel);
    Archives::CleanAllEvent();
    if (TimerManager* timers = TimerManager::Instance()) timers->ClearAllTimer();
    if (PoolManager* pool = PoolManager::Instance()) pool->DestroyAllObj();
    LoadingScene::GotoScene(kGameScene, kLoadingScene);
}

void GameController::OnApplicationFocus(bool focused) {
    if (focused) {
        OnlineGold::OnlineRestTime();
        OffLinePanel::OpenGame();
    } else {
        OnlineGold::OfflineRestTime();
        OffLinePanel::CloseGame();
    }
}

// Handles the offline income only. The online gold time is kept by the focus hook alone, so a
// pause without a focus change leaves it as it is.
void GameController::OnApplicationPause(bool paused) {
    if (paused)
        OffLinePanel::CloseGame();
    else
        OffLinePanel::OpenGame();
}

}  // namespace game
