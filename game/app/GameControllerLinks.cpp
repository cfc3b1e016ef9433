// The game controller's operations over the game's own player view and screens.
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "game/app/GameController.h"
#include "game/app/GameFlowLinks.h"
#include "game/enemies/AIPlaneController.h"
#include "game/enemies/CharacterController.h"
#include "game/enemies/HPHUD.h"
#include "game/level/MapController.h"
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

// Gives null for a component of another class. The operations below test that result and then
// answer null, false or an empty string, or do nothing, so a wrongly wired component raises no
// error here.
PlayerView* View(engine::Component& c) { return dynamic_cast<PlayerView*>(&c); }
const PlayerView* View(const engine::Component& c) { return dynamic_cast<const PlayerView*>(&c); }

}  // namespace

// Builds the set by value. The operations capture nothing, so the returned copy does not depend on
// this function's locals; the view, panel and handlers they work on arrive as arguments with each
// call. The callbacks that Bind installs in the view are the exception, as they hold references to
// the controller.
GameFlowLinks GameFlowLinks::Default() {
    GameFlowLinks links;
    Player& p = links.player;
    p.Find = [](engine::World& world) -> engine::Component* { return world.FindObjectOfType<PlayerView>(); };
    p.Bind = [](engine::Component& c, GameController& gc) {
        PlayerView* view = View(c);
        if (!view) return;
        // The callbacks stored in the view hold this Ref instead of the plain reference and test
        // it on each call, because the view may keep them longer than the controller lives.
        engine::Ref<GameController> ref(&gc);
        // From here to the end of the lambda, links means the view's own callbacks and hides the
        // outer set being built.
        PlayerView::LevelLinks& links = view->links;
        // This callback and the next four are assigned without a test, so binding a view again
        // points them at the newest controller. The ones further down are filled only while empty.
        links.HideRewardWeapon = [ref] {
            if (ref) ref->HideRewardWeapon();
        };
        links.ShowRewardWeapon = [ref] {
            if (ref) ref->ShowRewardWeapon();
        };
        links.AnimatorBulletTimeStart = [ref](float t) {
            if (ref) ref->AnimatorBulletTimeStart(t);
        };
        links.AnimatorBulletTimeEnd = [ref] {
            if (ref) ref->AnimatorBulletTimeEnd();
        };
        // Answers false when the controller is gone, and IsAwardLevel itself answers false while
        // there is no level.
        links.IsBonusLevel = [ref] { return ref && ref->IsAwardLevel(); };
        // The rest only where the view was not handed its own.
        if (!view->aIPlaneController)
            view->aIPlaneController = view->gameObject()->world().FindObjectOfType<AIPlaneController>(true);
        // Taken after the search above, so it holds either the wired planes or the ones just
        // found. If it is still null, no AirStrike is installed below.
        engine::Ref<AIPlaneController> strike = view->aIPlaneController;
        // Collects the level's living characters afresh on each call, so callers see the state of
        // that moment and not of the bind. Entries that are not a CharacterController are left
        // out: five live entries with one of another class give four. Without a controller or a
        // level the result is empty.
        auto live = [ref]() {
            std::vector<engine::Ref<CharacterController>> out;
            if (GameController* g = ref.Get())
                if (MapController* level = g->sMapController.Get())
                    for (engine::Component* character : level->GetLiveCharacter())
                        if (auto* one = dynamic_cast<CharacterController*>(character)) out.emplace_back(one);
            return out;
        };
        if (!links.ShowAimOnLiveCharacters)
            links.ShowAimOnLiveCharacters = [live] {
                // A character may have no HPHUD, and it is skipped so that the others still get
                // their aim mark.
                for (const engine::Ref<CharacterController>& character : live())
                    if (character && character->sHPHUD) character->sHPHUD->SetAimActive(true);
            };
        if (!links.AirStrike && strike)
            links.AirStrike = [strike, live](std::function<void()> onEnd) {
                AIPlaneController* planes = strike.Get();
                // The planes existed at the bind but may be gone by the time of the strike. onEnd
                // is then called at once, since a caller waiting for the end of the strike would
                // otherwise wait forever. It must hold a function, because calling an empty
                // std::function throws.
                if (!planes) {
                    onEnd();
                    return;
                }
                engine::ED_Void end;
                end.Add(std::move(onEnd));
                // The targets are gathered as the attack begins, so the list handed over is the
                // one of that moment.
                planes->DoAttack(live(), std::move(end));
            };
        // Read from the level on each call, with 0 standing for no controller or no level.
        if (!links.EnemyCount)
            links.EnemyCount = [ref] { return ref && ref->sMapController ? ref->sMapController->i_EnemyCount : 0; };
        if (!links.AddPenetrateTimes)
            links.AddPenetrateTimes = [ref] {
                if (ref && ref->sMapController) ++ref->sMapController->i_PenetrateTimes;
            };
        // The group is looked up when asked, so a value set on the controller after the bind still
        // counts.
        if (!links.NewLevelTest)
            links.NewLevelTest = [ref] { return ref && ref->en_abTestNewLevel != GameController::ABTest::A; };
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
    // The view holds a transform while callers want its object, so both the view and the transform
    // are tested before the step from one to the other.
    p.CityPlane = [](engine::Component& c) -> engine::GameObject* {
        PlayerView* v = View(c);
        return v && v->tran_CityPlanel ? v->tran_CityPlanel->gameObject() : nullptr;
    };
    p.WeaponAnimator = [](engine::Component& c) -> engine::Animator* {
        PlayerView* v = View(c);
        return v ? v->an_Weapon.Get() : nullptr;
    };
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
    // An empty key covers both a component that is no player view and a view with no weapon row,
    // so the caller cannot tell the two apart.
    p.WeaponKey = [](const engine::Component& c) -> std::string {
        const PlayerView* v = View(c);
        return v && v->temp_Weapon ? v->temp_Weapon->key : std::string();
    };

    Screens& s = links.screens;
    // On a panel of another class the start handler is dropped along with the row, so nothing
    // would then start the level from that screen.
    s.Home = [](UITool& panel, const MapTemplate::RowPtr& level, std::function<void()> start) {
        auto* home = dynamic_cast<HomePanel*>(&panel);
        if (!home) return;
        home->temp_map = level;
        home->ED_OnStart.Add(std::move(start));
    };
    s.AwardTips = [](UITool& panel, std::function<void(bool)> click) {
        if (auto* tip = dynamic_cast<AwardTipsPanel*>(&panel)) tip->ED_OnClick.Add(std::move(click));
    };
    s.Game = [](UITool& panel, MapController* level, std::function<void()> next) {
        auto* game = dynamic_cast<GamePanel*>(&panel);
        if (!game) return;
        game->ED_OnNext.Add(std::move(next));
        // Runs after the next handler has been added. Without a level the screen keeps its handler
        // and loads no map data.
        if (level) game->LoadMapData(level->Map());
    };
    s.RewardWeapons = [](UITool& panel, bool show) {
        auto* game = dynamic_cast<GamePanel*>(&panel);
        if (!game) return;
        // The two buttons are tested one by one, so a panel that has only one of them still shows
        // or hides it.
        if (game->go_Rpg) game->go_Rpg->SetActive(show);
        if (game->go_Det) game->go_Det->SetActive(show);
    };
    s.Win = [](UITool& panel, const WinRewards& rewards, std::function<void()> next) {
        auto* win = dynamic_cast<WinPanel*>(&panel);
        if (!win) return;
        // Only values that are present overwrite the panel. With characterGold 50 and the rest
        // empty, only i_characterGold changes; a present 0 is still a value and replaces the
        // panel's default.
        if (rewards.characterGold) win->i_characterGold = *rewards.characterGold;
        if (rewards.shatterGold) win->i_shatterGold = *rewards.shatterGold;
        if (rewards.killCount) win->i_KillCount = *rewards.killCount;
        if (rewards.penetrate) win->i_Penetrate = *rewards.penetrate;
        win->ED_OnNext.Add(std::move(next));
    };
    s.Lose = [](UITool& panel, int characterGold, int shatterGold, std::function<void()> reset) {
        auto* lose = dynamic_cast<LosePanel*>(&panel);
        if (!lose) return;
        // Plain numbers here, unlike the win rewards, so both replace the panel's values even when
        // they are 0.
        lose->i_characterGold = characterGold;
        lose->i_shatterGold = shatterGold;
        lose->ED_OnReset.Add(std::move(reset));
    };
    // The four clock operations forward to static functions, so they need neither a panel nor a
    // bound player view.
    links.rewards.OpenGame = [] { OffLinePanel::OpenGame(); };
    links.rewards.CloseGame = [] { OffLinePanel::CloseGame(); };
    links.rewards.OnlineRestTime = [] { OnlineGold::OnlineRestTime(); };
    links.rewards.OfflineRestTime = [] { OnlineGold::OfflineRestTime(); };
    // The trial-weapon offer joins with the armoury's new-weapon screen; until then the win screen
    // follows at once.
    return links;
}

}  // namespace game
