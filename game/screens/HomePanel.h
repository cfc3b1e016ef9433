#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Callbacks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/MapTemplate.h"
#include "game/ui/UITool.h"

namespace game {

// The start screen of every level ("UI/Prefabs/HomePanel", under "UICanva/Canvas"). The opener sets
// `temp_map` and `ED_OnStart` in the open callback. Start may first offer a weapon for one level
// (at most once every three wins); the level starts when that offer closes, or at once without it.
// The frame rate is capped at 30 while the screen is up and goes back when the level starts.
//
// On the second chapter the tutorial runs once; up to the second chapter the armoury, sign-in and
// gift shortcuts are hidden. `Log` shows on the first home screen of the run only.
//
// It hosts the level indicator, the attribute rows (`LevelUpA`), the gift shortcut (`Online`) and the
// settings column, which their own components drive.
class HomePanel : public UITool {
public:
    static constexpr const char* kTemplate = "UI/Prefabs/HomePanel";
    static constexpr const char* kTryWeaponTimesKey = "TryWeaponTimes";

    // --- inputs
    MapTemplate::RowPtr temp_map;
    engine::ED_Void ED_OnStart;

    // True until the first home screen of the run (world) has started.
    static bool& b_ShotLog();

    engine::Ref<engine::Button> btn_Shop;
    engine::Ref<engine::Button> btn_SignIn;
    engine::Ref<engine::Button> btn_ReadyGame;
    engine::Ref<engine::Button> btn_StartGame;
    engine::Ref<engine::GameObject> Log;
    engine::Ref<engine::GameObject> LevelUpA;
    engine::Ref<engine::GameObject> Online;
    engine::Ref<engine::GameObject> go_Level;
    engine::Ref<engine::GameObject> go_Kill;
    engine::Ref<engine::Text> tx_name;
    engine::Ref<engine::Text> tx_data;
    engine::Ref<engine::Text> tx_tips;
    engine::Ref<engine::Image> img_Icon;
    engine::Ref<engine::Animator> an_Page;
    int oldFrame = -1;

    void OnClickSignIn();
    void OnClickShop();
    void OnClickReadyGame();
    void OnClickStartGame();

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void SuperOnAwake() override;
    void SuperOnStart() override;

private:
    void StartLevel();
    bool m_starting = false;
    bool m_capped = false;
};

}  // namespace game
