#pragma once

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/rig/PathCart.h"
#include "game/data/CommonInheritTool.h"
#include "game/data/MapTemplate.h"
#include "game/level/MapController.h"
#include "game/level/MapNodeController.h"
#include "game/player/PlayerView.h"
#include "game/ui/UITool.h"

namespace game {

// The flow of one level in the game scene: it chooses and builds the level from the save archive and
// the level table, opens the home screen, runs the intro when the player starts, ends the level on
// the level's win or loss, records progress, opens the result screens and reloads the scene for the
// next level. The game scene is reloaded after every level, so a controller lives for one level.
//
// States, each entered once: home (after Start; b_NoGame true) · intro (OnStartGame) · playing
// (EndMovieView) · won or lost (the first of GameWin and GameLose; b_NoGame true again, so the other is
// ignored) · leaving (RestGame).
class GameController : public CommonInheritTool {
public:
    enum class ABTest { A = 0, B = 1, C = 2, D = 3, E = 4, F = 5 };

    static constexpr const char* kHomePanel = "UI/Prefabs/HomePanel";
    static constexpr const char* kAwardTipsPanel = "UI/Prefabs/AwardTipsPanel";
    static constexpr const char* kGamePanel = "UI/Prefabs/GamePanel";
    static constexpr const char* kTryWeaponPanel = "UI/Prefabs/GetTryWeaponPanel";
    static constexpr const char* kPanelFolder = "UI/Prefabs/";
    static constexpr const char* kWinPanelB = "WinPanel_B";
    static constexpr const char* kWinPanelD = "WinPanel_D";
    static constexpr const char* kLosePanelB = "LosePanel_B";
    static constexpr const char* kTestLevel = "level_test";
    static constexpr const char* kGameScene = "GameScene";
    static constexpr const char* kLoadingScene = "LoadingScene";
    static constexpr const char* kHudCanvas = "UICanva/2DHUDCanvas";
    static constexpr const char* kWeaponGrantDone = "en_abTestLevel";
    static constexpr const char* kTryWeaponTimes = "TryWeaponTimes";
    static constexpr const char* kGameStartTime = "GameStartTime";
    static constexpr int kBonusChapterOffset = 1000;
    static constexpr int kRouteLastChapter = 65;
    static constexpr float kShakeRange = 130;
    static constexpr float kWinDelay = 2;
    static constexpr float kLoseDelay = 2;

    // --- wired in the scene
    // The first-person player view (a PlayerView); the scene's own when the scene does not name one.
    engine::Ref<engine::Component> playerView;
    engine::Ref<engine::GameObject> City;
    engine::Ref<engine::PathCart> dollyCartFollow;
    engine::Ref<MapNodeController> mapNodeController;
    bool b_Test = false;

    // --- run time
    bool b_NoGame = true;
    engine::Ref<MapController> sMapController;
    MapTemplate::RowPtr temp_map;
    engine::Ref<UITool> sHomePanel;
    engine::Ref<UITool> sGamePanel;
    engine::Ref<UITool> sWinPanel;
    engine::Ref<UITool> sLosePanel;
    ABTest en_abTestTimerTest = ABTest::A;
    ABTest en_abTestBonusLevel = ABTest::A;
    ABTest en_abTestNewLevel = ABTest::A;

    // What the win screen is handed; a value left empty keeps the screen's default.
    struct WinRewards {
        std::optional<int> characterGold;  // i_characterGold
        std::optional<int> shatterGold;    // i_shatterGold
        std::optional<int> killCount;      // i_KillCount
        std::optional<int> penetrate;      // i_Penetrate
    };

    // The controller of the current world's scene: the first one made, while it lives.
    static GameController* Instance();
    // The controller of `world`'s scene, as Instance().
    static GameController* Of(engine::World& world);
    // The player view, or null when none is wired or it is no player view.
    PlayerView* View() const;

    void Fields(engine::FieldArchive& archive) override;

    // A group name as the remote configuration spells it ("A" .. "F", case-sensitive); anything else
    // is A.
    static ABTest ParseABTest(const std::string& text);
    void GetABTest();

    // Grants the weapon progress of the chapters already reached, once per installation.
    void UpdateWeapon();
    // Chooses the level row (pending bonus level, pending boss level, the style's chapter level, a
    // random level of the style, a random level) and builds it.
    void LoadMap();
    void OpenHomePanel();
    void OnAwardTipsClick(bool start);
    void OnStartGame();
    void StartMovieAnimation();

    // --- intro animation events
    void GiantsAttack();
    void LookSmallHuman();
    void LookGiants();
    void StartAction();
    void EndMovieView();

    void HideRewardWeapon();
    void ShowRewardWeapon();
    // Shakes the camera by the body's distance: full strength at the camera, none from 130 units on.
    void DoShake(engine::Transform* tran_Body);
    void AnimatorBulletTimeStart(float timescale);
    void AnimatorBulletTimeEnd();

    // Ends the level as won: advances the chapter (not on a bonus level), draws the win's gold and
    // stores it as the pending win reward, all in one commit, so that a quit or kill before the win
    // screen pays out loses nothing (the next start pays the pending reward).
    void GameWin();
    // The win's gold, drawn from the level row (or the bonus level's kill award) and the chapter.
    WinRewards DrawWinRewards();
    void GameLose();
    void OpenWinPanel();
    void GameFinish();
    void RestGame();

    // Whether the level being played is a bonus level.
    bool IsAwardLevel() const { return sMapController && sMapController->b_award; }
    // --- what the level-loop screens ask
    bool BonusLevelTestOn() const { return en_abTestBonusLevel != ABTest::A; }
    int TimerTestGroup() const { return static_cast<int>(en_abTestTimerTest); }
    bool NoGame() const { return b_NoGame; }
    void SetNoGame(bool value) { b_NoGame = value; }

    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Animator* CameraControl() const;
    void DelayedWinStep();
    void ClosePanel(engine::Ref<UITool>& panel);
    // Opens the panel template at `path` under `parent` and hands it to `onOpen` at once; null when the
    // template cannot be made or carries no panel.
    UITool* OpenPanel(const std::string& path, engine::GameObject* parent, bool popup);
    void SendLevelEvent(const std::string& name, int chapter, bool withTime);
    std::string WeaponKey() const;
    bool m_started = false;
    WinRewards m_winRewards;  // drawn at the win, handed to the win screen
};

}  // namespace game
