#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UITool.h"

namespace game {

// Offline income ("UI/Prefabs/OffLinePanel", top layer): after at least the least time away the player
// is offered gold for each started minute away (up to the most time that counts), plainly or doubled by
// a rewarded video. The leave moment is kept until the reward is collected, so leaving again before
// that does not shorten the time away. When no offline reward is due, coming back runs the sign-in
// calendar's check instead.
class OffLinePanel : public UITool {
public:
    static constexpr const char* kTemplate = "UI/Prefabs/OffLinePanel";
    static constexpr const char* kSignInTemplate = "UI/Prefabs/SignInPanel";
    static constexpr const char* kLeaveTimer = "OfflineEarnings";
    static constexpr const char* kOpenTimerId = "OfflineEarningsPanel";

    // The current world's open offline panel and open 7-day calendar; empty once they are gone. Each
    // world (run of the game) has its own.
    static engine::Ref<OffLinePanel>& sOffLinePanel();
    static engine::Ref<engine::GameObject>& sSignInPanel();

    engine::Ref<engine::Transform> tran_Light;
    engine::Ref<engine::Text> tx_Earnings;
    float OfflineTime = 0;
    engine::Ref<engine::Button> btn_Get;
    engine::Ref<engine::Button> btn_Ads;
    int goldCount = 0;

    // The game comes back (created, focused or resumed): offers the offline income when due.
    static void OpenGame();
    // The game goes away (focus lost or paused): remembers the moment unless one is pending.
    static void CloseGame();
    // The gold for `seconds` away at offline-profit level `profitLevel`.
    static int GoldFor(float seconds, int profitLevel);
    // The offline-profit level: the profit levels bought, i.e. the workshop's profit level less the
    // one every player starts with.
    static int ProfitLevel();

    void OnClickGet();
    void OnClickAds();
    void CallBackClickDouble(bool rewarded);

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void SuperOnAwake() override;
    void SuperOnStart() override;

private:
    static void SignInCheck();
    static void OpenPanel(float seconds);
    void Collect(int multiple, const char* label);
    bool m_collected = false;
};

}  // namespace game
