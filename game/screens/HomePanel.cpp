/*
 * Prepares the start screen and hands over to the level when a start button is clicked. The awake
 * hook decides what is visible and connects the buttons; the start hook fills the texts from
 * `temp_map` and caps the frame rate. A start click may detour through a weapon offer, but both
 * routes end in StartLevel, which undoes the cap and raises `ED_OnStart`. The opener must
 * therefore have set `temp_map` and `ED_OnStart` before those steps run. The log flag is shared
 * through the world, the offer counter through the saved preferences.
 */
#include "game/screens/HomePanel.h"

#include "engine/core/World.h"
#include <vector>

#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/data/Archives.h"
#include "game/data/GameManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/WeaponTemplate.h"
#include "game/screens/GuidePanel.h"
#include "game/screens/ItemPanel.h"
#include "game/screens/ScreenUtils.h"
#include "game/screens/SignInPanel.h"
#include "game/screens/TryWeaponPanel.h"
#include "game/services/SKUtils.h"
#include "game/ui/UIManager.h"

namespace game {

COLOSSUS_COMPONENT(HomePanel);

namespace {

// Lives in the world rather than in the panel, so the flag outlasts a single home screen and
// begins as true again in a new world.
struct FirstHome {
    explicit FirstHome(engine::World&) {}
    bool shotLog = true;
};

}  // namespace

// Returns a reference into the world's service, so the assignment in SuperOnStart changes what the
// next home screen reads in its awake hook.
bool& HomePanel::b_ShotLog() { return engine::World::Current().Service<FirstHome>().shotLog; }

void HomePanel::Fields(engine::FieldArchive& archive) {
    UITool::Fields(archive);
    archive.Field("btn_Shop", btn_Shop);
    archive.Field("btn_SignIn", btn_SignIn);
    archive.Field("btn_ReadyGame", btn_ReadyGame);
    archive.Field("btn_StartGame", btn_StartGame);
    archive.Field("Log", Log);
    archive.Field("LevelUpA", LevelUpA);
    archive.Field("Online", Online);
    archive.Field("go_Level", go_Level);
    archive.Field("go_Kill", go_Kill);
    archive.Field("tx_name", tx_name);
    archive.Field("tx_data", tx_data);
    archive.Field("tx_tips", tx_tips);
    archive.Field("img_Icon", img_Icon);
    archive.Field("an_Page", an_Page);
}

void HomePanel::LoadState() {
    UITool::LoadState();
    engine::GameObject& root = *gameObject();
    ScreenUtils::Bind(btn_Shop, root, "btn_Shop");
    ScreenUtils::Bind(btn_SignIn, root, "btn_SignIn");
    ScreenUtils::Bind(btn_ReadyGame, root, "btn_ReadyGame");
    ScreenUtils::Bind(btn_StartGame, root, "btn_StartGame");
    ScreenUtils::BindObject(Log, root, "Log");
    ScreenUtils::BindObject(LevelUpA, root, "LevelUpA");
    ScreenUtils::BindObject(Online, root, "Online");
    ScreenUtils::BindObject(go_Level, root, "go_Level");
    ScreenUtils::BindObject(go_Kill, root, "go_Kill");
    ScreenUtils::Bind(tx_name, root, "tx_name");
    ScreenUtils::Bind(tx_data, root, "tx_data");
    ScreenUtils::Bind(tx_tips, root, "tx_tips");
    ScreenUtils::Bind(img_Icon, root, "img_Icon");
    ScreenUtils::Bind(an_Page, root, "an_Page");
}

void HomePanel::SuperOnAwake() {
    const int chapter = GameManager::Inst().Chapter();
    // The rows are hidden before the tutorial opens and come back through its ED_OnOver. The
    // handler goes in by way of the open callback, so it is attached as part of opening the
    // tutorial.
    if (chapter == 2 && !GamePlayerPrefs::GetBool(GuidePanel::kDoneKey)) {
        if (LevelUpA) LevelUpA->SetActive(false);
        // The tutorial may outlive this screen, so its handler holds a Ref and checks it instead
        // of using a bare `this`.
        engine::Ref<HomePanel> self(this);
        engine::ED_1Param<GuidePanel*> setUp;
        setUp.Add([self](GuidePanel* guide) {
            guide->ED_OnOver.Add([self] {
                if (self && self->LevelUpA) self->LevelUpA->SetActive(true);
            });
        });
        UIManager* ui = UIManager::Instance();
        GuidePanel* guide =
            ui ? ui->Open<GuidePanel>(GuidePanel::kTemplate, UIManager::CanvasTop(), setUp) : nullptr;
        // Without the tutorial the rows it would have pointed at come back at once.
        if (!guide && LevelUpA) LevelUpA->SetActive(true);
    }
    // Chapter 2 meets this condition as well as the tutorial's, so a tutorial run also has these
    // shortcuts hidden; from chapter 3 on they are left as they are.
    if (chapter <= 2) {
        if (Online) Online->SetActive(false);
        if (btn_Shop) btn_Shop->gameObject()->SetActive(false);
        if (btn_SignIn) btn_SignIn->gameObject()->SetActive(false);
    }
    // This must be read before SuperOnStart clears the flag, otherwise the first home screen would
    // hide its log too.
    if (!b_ShotLog() && Log) Log->SetActive(false);
    if (btn_SignIn) btn_SignIn->onClick.Add(this, &HomePanel::OnClickSignIn);
    if (btn_Shop) btn_Shop->onClick.Add(this, &HomePanel::OnClickShop);
    if (btn_ReadyGame) btn_ReadyGame->onClick.Add(this, &HomePanel::OnClickStartGame);
    if (btn_StartGame) btn_StartGame->onClick.Add(this, &HomePanel::OnClickStartGame);
}

void HomePanel::SuperOnStart() {
    if (temp_map) {
        if (tx_name) SKUtils::SetTextFromTemp(tx_name.Get(), temp_map->strName);
        if (tx_data) SKUtils::SetTextFromTemp(tx_data.Get(), temp_map->strData);
        if (tx_tips) SKUtils::SetTextFromTemp(tx_tips.Get(), temp_map->strTips);
    }
    if (go_Level) go_Level->SetActive(false);
    if (go_Kill) go_Kill->SetActive(true);
    // The old rate has to be read before the cap is set, because StartLevel restores exactly this
    // value; `m_capped` records that there is something to restore.
    oldFrame = engine::Time::Get().targetFrameRate();
    engine::Time::Get().SetTargetFrameRate(30);
    m_capped = true;
    b_ShotLog() = false;
}

void HomePanel::OnClickSignIn() {
    ScreenUtils::OpenPlain(SignInPanel::kTemplate, UIManager::CanvasTop(), false);
}

void HomePanel::OnClickShop() {
    ScreenUtils::OpenPlain(ItemPanel::kTemplate, UIManager::Canvas(), false);
}

void HomePanel::OnClickReadyGame() {
    if (an_Page) an_Page->SetTrigger("t_ready");
}

void HomePanel::OnClickStartGame() {
    // Both start buttons lead here; the level starts once.
    if (m_starting) return;
    m_starting = true;
    // The counter is only read and reset here. A value of 2 starts the level directly, while 3
    // allows an offer.
    const int n = GamePlayerPrefs::GetInt(kTryWeaponTimesKey, 0);
    std::vector<WeaponTemplate::RowPtr> candidates;
    // A weapon qualifies when its Level is above 0, it is not a sign-in reward and the player does
    // not own it yet.
    for (const WeaponTemplate::RowPtr& row : WeaponTemplate::Lis())
        if (row->Level > 0 && row->UnlockType != "signin" &&
            !Archives::IsHaveArchive(ArchivesType::Weapon, row->key))
            candidates.push_back(row);
    // Random needs a non-empty list, hence the first test. With nothing left to offer the counter
    // keeps its value.
    if (!candidates.empty() && n > 2) {
        // Reset before the offer opens, so the count is spent even if the panel cannot be shown.
        GamePlayerPrefs::SetInt(kTryWeaponTimesKey, 0);
        const WeaponTemplate::RowPtr weapon = *SKUtils::Random(candidates);
        engine::Ref<HomePanel> self(this);
        const bool opened = TryWeaponPanel::Open(weapon, [self] {
                                if (self) self->StartLevel();
                            }) != nullptr;
        // An offer that cannot be shown must never keep the level from starting.
        if (!opened) StartLevel();
        return;
    }
    StartLevel();
}

void HomePanel::StartLevel() {
    // The callbacks are copied and cleared before they are invoked, so a second call finds none to
    // raise. Invoking the local copy last also means that no member is touched after a handler
    // that may tear this screen down.
    const engine::ED_Void start = ED_OnStart;
    ED_OnStart.Clear();
    if (m_capped) {
        m_capped = false;
        engine::Time::Get().SetTargetFrameRate(oldFrame);
    }
    start.Invoke();
}

}  // namespace game
