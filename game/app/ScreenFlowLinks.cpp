/*
 * Connects the level loop to the screens in both directions. Install fills the operations in
 * GameFlowLinks with lambdas that take a general UITool, cast it to the screen they expect, set
 * its inputs and add the caller's handler to its event. In the other direction, screens ask
 * through LevelFlow, and ControllerFlow passes each question to the current GameController. A
 * panel of another type is left untouched.
 */
#include "game/app/ScreenFlowLinks.h"

#include <memory>

#include "game/app/GameController.h"
#include "game/app/GameFlowLinks.h"
#include "game/screens/AwardTipsPanel.h"
#include "game/screens/GamePanel.h"
#include "game/screens/HomePanel.h"
#include "game/screens/LevelFlow.h"
#include "game/screens/LosePanel.h"
#include "game/screens/NewWeaponPanel.h"
#include "game/screens/OffLinePanel.h"
#include "game/screens/OnlineGold.h"
#include "game/screens/OnlinePanel.h"
#include "game/screens/ScreenLinks.h"
#include "game/screens/WinPanel.h"

namespace game {

namespace {

// The game controller of the current scene, asked afresh on every question.
class ControllerFlow final : public LevelFlow {
public:
    // Every group except A counts as on; with no controller the answer is false.
    bool BonusLevelTestOn() const override {
        const GameController* c = GameController::Instance();
        return c && c->en_abTestBonusLevel != GameController::ABTest::A;
    }
    bool IsAwardLevel() const override {
        const GameController* c = GameController::Instance();
        return c && c->IsAwardLevel();
    }
    // The group goes out as the enum's integer value, or 0 when there is no controller.
    int TimerTestGroup() const override {
        const GameController* c = GameController::Instance();
        return c ? static_cast<int>(c->en_abTestTimerTest) : 0;
    }
    bool NoGame() const override {
        const GameController* c = GameController::Instance();
        return c && c->b_NoGame;
    }
    // Without a controller the value is dropped, not kept for the next one.
    void SetNoGame(bool value) override {
        if (GameController* c = GameController::Instance()) c->b_NoGame = value;
    }
    void RestGame() override {
        if (GameController* c = GameController::Instance()) c->RestGame();
    }
};

// The object is static because its address outlives the Install call that hands it over. It holds
// no state, so sharing one between worlds is harmless.
ControllerFlow& Flow() {
    static ControllerFlow flow;
    return flow;
}

}  // namespace

void ScreenFlowLinks::Install(GameFlowLinks& links) {
    LevelFlow::SetFallback(&Flow());
    GameFlowLinks::Screens& s = links.screens;
    s.Home = [](UITool& panel, const MapTemplate::RowPtr& level, std::function<void()> onStart) {
        if (auto* home = dynamic_cast<HomePanel*>(&panel)) {
            home->temp_map = level;
            if (onStart) home->ED_OnStart.Add(std::move(onStart));
        }
    };
    s.AwardTips = [](UITool& panel, std::function<void(bool)> onClick) {
        if (auto* tips = dynamic_cast<AwardTipsPanel*>(&panel); tips && onClick)
            tips->ED_OnClick.Add(std::move(onClick));
    };
    s.Game = [](UITool& panel, MapController* level, std::function<void()> onNext) {
        auto* game = dynamic_cast<GamePanel*>(&panel);
        if (!game) return;
        if (onNext) game->ED_OnNext.Add(std::move(onNext));
        // The handler is added before the map data loads. A null level skips only the loading.
        if (level) game->LoadMapData(*level);
    };
    s.RewardWeapons = [](UITool& panel, bool show) {
        auto* game = dynamic_cast<GamePanel*>(&panel);
        if (!game) return;
        // Each object is checked by itself, so a panel with just one of them still has that one
        // switched.
        if (game->go_Rpg) game->go_Rpg->SetActive(show);
        if (game->go_Det) game->go_Det->SetActive(show);
    };
    s.Win = [](UITool& panel, const GameFlowLinks::WinRewards& rewards, std::function<void()> onNext) {
        auto* win = dynamic_cast<WinPanel*>(&panel);
        if (!win) return;
        // Only rewards that are present overwrite the panel's fields: a killCount holding 0 sets
        // i_KillCount to 0, while an absent one leaves the panel's own number.
        if (rewards.characterGold) win->i_characterGold = *rewards.characterGold;
        if (rewards.shatterGold) win->i_shatterGold = *rewards.shatterGold;
        if (rewards.killCount) win->i_KillCount = *rewards.killCount;
        if (rewards.penetrate) win->i_Penetrate = *rewards.penetrate;
        if (onNext) win->ED_OnNext.Add(std::move(onNext));
    };
    s.Lose = [](UITool& panel, int characterGold, int shatterGold, std::function<void()> onReset) {
        auto* lose = dynamic_cast<LosePanel*>(&panel);
        if (!lose) return;
        // Unlike the win rewards, both amounts are plain numbers and are always written, zero
        // included.
        lose->i_characterGold = characterGold;
        lose->i_shatterGold = shatterGold;
        if (onReset) lose->ED_OnReset.Add(std::move(onReset));
    };
    s.TryWeapon = [](UITool& panel, const WeaponTemplate::RowPtr& weapon, std::function<void()> onStart) {
        auto* offer = dynamic_cast<NewWeaponPanel*>(&panel);
        if (!offer) return;
        // The row is assigned unchecked, so a null weapon replaces whatever the panel held.
        offer->temp_Weapon = weapon;
        if (onStart) offer->ED_OnStart.Add(std::move(onStart));
    };
    GameFlowLinks::Rewards& r = links.rewards;
    r.OpenGame = [] { OffLinePanel::OpenGame(); };
    r.CloseGame = [] { OffLinePanel::CloseGame(); };
    r.OnlineRestTime = [] { OnlineGold::OnlineRestTime(); };
    r.OfflineRestTime = [] { OnlineGold::OfflineRestTime(); };
    // This hook does not belong to the links passed in, so one assignment serves every
    // GameFlowLinks.
    ScreenLinks::OpenOnlinePanel = &OnlinePanel::Open;
}

}  // namespace game
