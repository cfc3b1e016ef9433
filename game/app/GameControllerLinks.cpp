// The game controller's operations over the game's own player view and screens.
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "game/app/GameController.h"
#include "game/app/GameFlowLinks.h"
#include "game/data/Archives.h"
#include "game/player/PlayerView.h"
#include "game/screens/AwardTipsPanel.h"
#include "game/screens/GamePanel.h"
#include "game/screens/HomePanel.h"
#include "game/screens/LosePanel.h"
#include "game/screens/OffLinePanel.h"
#include "game/screens/OnlineGold.h"
#include "game/screens/WinPanel.h"

namespace game {

namespace {

// Gives null when the component is some other class. The operations below that take a component
// test for this and then do nothing or answer null or false; WeaponKey alone falls back to the
// archive.
PlayerView* View(engine::Component& c) { return dynamic_cast<PlayerView*>(&c); }
const PlayerView* View(const engine::Component& c) { return dynamic_cast<const PlayerView*>(&c); }

}  // namespace

// Builds a complete table on each call and returns it by value. The lambdas that take a component
// keep no view or screen of their own: the caller hands it in each time, and the cast is made
// afresh.
GameFlowLinks GameFlowLinks::Default() {
    GameFlowLinks links;
    Player& p = links.player;
    p.Find = [](engine::World& world) -> engine::Component* { return world.FindObjectOfType<PlayerView>(); };
    // Wires the opposite direction: the view's own callbacks lead back to the controller. Each one
    // captures a Ref and tests it when called, so an empty Ref turns the callback into a no-op.
    p.Bind = [](engine::Component& c, GameController& gc) {
        PlayerView* view = View(c);
        if (!view) return;
        engine::Ref<GameController> ref(&gc);
        view->links.HideRewardWeapon = [ref] {
            if (ref) ref->HideRewardWeapon();
        };
        view->links.ShowRewardWeapon = [ref] {
            if (ref) ref->ShowRewardWeapon();
        };
        view->links.AnimatorBulletTimeStart = [ref](float t) {
            if (ref) ref->AnimatorBulletTimeStart(t);
        };
        view->links.AnimatorBulletTimeEnd = [ref] {
            if (ref) ref->AnimatorBulletTimeEnd();
        };
        // With an empty Ref the answer is false, so the view treats the level as an ordinary one.
        view->links.IsBonusLevel = [ref] { return ref && ref->IsAwardLevel(); };
    };
    p.CameraEvents = [](engine::Component& c) -> UGUIAnimationEvent* {
        PlayerView* v = View(c);
        return v ? v->event_Camera.Get() : nullptr;
    };
    p.CameraControl = [](engine::Component& c) -> engine::Animator* {
        PlayerView* v = View(c);
        return v ? v->an_CameraControl.Get() : nullptr;
    };
    p.Camera = [](engine::Component& c) -> engine::Transform* {
        PlayerView* v = View(c);
        return v ? v->tran_Camera.Get() : nullptr;
    };
    // Two things can be absent here, the view and its tran_CityPlanel; either one gives null
    // instead of a call through an empty reference.
    p.CityPlane = [](engine::Component& c) -> engine::GameObject* {
        PlayerView* v = View(c);
        return v && v->tran_CityPlanel ? v->tran_CityPlanel->gameObject() : nullptr;
    };
    p.WeaponAnimator = [](engine::Component& c) -> engine::Animator* {
        PlayerView* v = View(c);
        return v ? v->an_FpsWeapon.Get() : nullptr;
    };
    // A null `path` is handed on as it is. The level goes on as the address of the caller's
    // object; no copy is made here.
    p.LookAtPoint = [](engine::Component& c, engine::Transform* path, const MapTemplate& level) {
        if (PlayerView* v = View(c)) v->LookAtPoint(path, &level);
    };
    p.PlayReloadingAn = [](engine::Component& c) {
        if (PlayerView* v = View(c)) v->PlayReloadingAn();
    };
    p.SetInGame = [](engine::Component& c, bool inGame) {
        if (PlayerView* v = View(c)) v->b_InGame = inGame;
    };
    p.ResetTouch = [](engine::Component& c) {
        if (PlayerView* v = View(c)) v->ResetTouch();
    };
    p.UseTryWeapon = [](const engine::Component& c) {
        const PlayerView* v = View(c);
        return v && v->b_UseTryWeapon;
    };
    // The row in the view's hands wins. With no row set, or a component that is not a PlayerView,
    // the key comes from the archive's weapon entry, so the caller still gets a key without
    // testing for a missing view.
    p.WeaponKey = [](const engine::Component& c) {
        const PlayerView* v = View(c);
        if (v && v->temp_Weapon) return v->temp_Weapon->key;
        return Archives::GetUseingArchiveItem(ArchivesType::Weapon, "98k");
    };

    Screens& s = links.screens;
    // The map is stored before the start handler is added, so a start from this handler finds
    // temp_map already set.
    s.Home = [](UITool& panel, const MapTemplate::RowPtr& level, std::function<void()> start) {
        auto* home = dynamic_cast<HomePanel*>(&panel);
        if (!home) return;
        home->temp_map = level;
        home->ED_OnStart.Add(std::move(start));
    };
    s.AwardTips = [](UITool& panel, std::function<void(bool)> click) {
        if (auto* tip = dynamic_cast<AwardTipsPanel*>(&panel)) tip->ED_OnClick.Add(std::move(click));
    };
    // The handler is added before the map data loads, so it is already in place during
    // LoadMapData. A null level skips only the loading; the next handler still works.
    s.Game = [](UITool& panel, MapController* level, std::function<void()> next) {
        auto* game = dynamic_cast<GamePanel*>(&panel);
        if (!game) return;
        game->ED_OnNext.Add(std::move(next));
        if (level) game->LoadMapData(level->Map());
    };
    // The two buttons are tested separately, so a screen that has just one of them still shows or
    // hides it.
    s.RewardWeapons = [](UITool& panel, bool show) {
        auto* game = dynamic_cast<GamePanel*>(&panel);
        if (!game) return;
        if (game->go_Rpg) game->go_Rpg->SetActive(show);
        if (game->go_Det) game->go_Det->SetActive(show);
    };
    // Only values that are present are written, and zero counts as present. With characterGold 50,
    // killCount 0 and the others empty, the screen gets 50 and 0 and keeps its own i_shatterGold
    // and i_Penetrate. The values go in before the next handler is added.
    s.Win = [](UITool& panel, const WinRewards& rewards, std::function<void()> next) {
        auto* win = dynamic_cast<WinPanel*>(&panel);
        if (!win) return;
        if (rewards.characterGold) win->i_characterGold = *rewards.characterGold;
        if (rewards.shatterGold) win->i_shatterGold = *rewards.shatterGold;
        if (rewards.killCount) win->i_KillCount = *rewards.killCount;
        if (rewards.penetrate) win->i_Penetrate = *rewards.penetrate;
        win->ED_OnNext.Add(std::move(next));
    };
    // Both amounts are plain ints, so unlike the win screen's they overwrite the screen's values
    // every time, zero included.
    s.Lose = [](UITool& panel, int characterGold, int shatterGold, std::function<void()> reset) {
        auto* lose = dynamic_cast<LosePanel*>(&panel);
        if (!lose) return;
        lose->i_characterGold = characterGold;
        lose->i_shatterGold = shatterGold;
        lose->ED_OnReset.Add(std::move(reset));
    };
    // These four go to static functions and need no open panel or component.
    links.rewards.OpenGame = [] { OffLinePanel::OpenGame(); };
    links.rewards.CloseGame = [] { OffLinePanel::CloseGame(); };
    links.rewards.OnlineRestTime = [] { OnlineGold::OnlineRestTime(); };
    links.rewards.OfflineRestTime = [] { OnlineGold::OfflineRestTime(); };
    // The trial-weapon offer joins with the armoury's new-weapon screen; until then the win screen
    // follows at once.
    return links;
}

}  // namespace game
