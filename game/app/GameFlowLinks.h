#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/data/MapTemplate.h"
#include "game/data/WeaponTemplate.h"

namespace engine {
class Animator;
class Component;
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace game {

class MapController;
class UGUIAnimationEvent;
class UITool;

// How the game controller reaches the player view, the screens it opens and the reward logic that
// wants to know when the game is open: the subsystems that own them install these operations, so the
// controller holds the player view and its screens as plain components and depends on none of their
// classes; tests install stand-ins. An operation that is not installed does nothing.
class GameFlowLinks {
public:
    // The player view (the first-person view and its camera animation).
    struct Player {
        // The scene's player view, for a controller that was not wired to one.
        std::function<engine::Component*(engine::World&)> Find;
        std::function<UGUIAnimationEvent*(engine::Component&)> CameraEvents;   // event_Camera
        std::function<engine::Animator*(engine::Component&)> CameraControl;   // an_CameraControl
        std::function<engine::Transform*(engine::Component&)> Camera;         // tran_Camera
        std::function<engine::GameObject*(engine::Component&)> CityPlane;     // tran_CityPlanel
        std::function<engine::Animator*(engine::Component&)> WeaponAnimator;  // the weapon's animator
        // Look along `path` (or nowhere in particular) during this level.
        std::function<void(engine::Component&, engine::Transform* path, const MapTemplate& level)> LookAtPoint;
        std::function<void(engine::Component&)> PlayReloadingAn;
        std::function<void(engine::Component&, bool)> SetInGame;  // b_InGame
        std::function<void(engine::Component&)> ResetTouch;
        std::function<bool(const engine::Component&)> UseTryWeapon;  // b_UseTryWeapon
        // The key of the weapon row in the player's hands; without it, the weapon in use.
        std::function<std::string(const engine::Component&)> WeaponKey;
    };

    // What the win screen is handed; a value left empty keeps the screen's default.
    struct WinRewards {
        std::optional<int> characterGold;  // i_characterGold
        std::optional<int> shatterGold;    // i_shatterGold
        std::optional<int> killCount;      // i_KillCount
        std::optional<int> penetrate;      // i_Penetrate
    };

    // The screens, handed their inputs once they are open.
    struct Screens {
        // Home screen: temp_map and ED_OnStart.
        std::function<void(UITool&, const MapTemplate::RowPtr& level, std::function<void()> onStart)> Home;
        // Bonus-level tip: ED_OnClick.
        std::function<void(UITool&, std::function<void(bool)> onClick)> AwardTips;
        // In-game screen: ED_OnNext, then LoadMapData(level) when there is a level.
        std::function<void(UITool&, MapController* level, std::function<void()> onNext)> Game;
        // In-game screen: show or hide the reward-weapon buttons (go_Rpg, go_Det).
        std::function<void(UITool&, bool show)> RewardWeapons;
        // Win screen: rewards and ED_OnNext.
        std::function<void(UITool&, const WinRewards&, std::function<void()> onNext)> Win;
        // Lose screen: i_characterGold, i_shatterGold and ED_OnReset.
        std::function<void(UITool&, int characterGold, int shatterGold, std::function<void()> onReset)> Lose;
        // Trial-weapon offer: temp_Weapon and ED_OnStart.
        std::function<void(UITool&, const WeaponTemplate::RowPtr& weapon, std::function<void()> onStart)> TryWeapon;
    };

    // The online and offline rewards' clocks.
    struct Rewards {
        std::function<void()> OpenGame;         // OffLinePanel.OpenGame
        std::function<void()> CloseGame;        // OffLinePanel.CloseGame
        std::function<void()> OnlineRestTime;   // OnlineGold.OnlineRestTime
        std::function<void()> OfflineRestTime;  // OnlineGold.OfflineRestTime
    };

    Player player;
    Screens screens;
    Rewards rewards;

    // The installed operations (process-wide).
    static GameFlowLinks& Get();
};

}  // namespace game
