#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/data/SignInTemplate.h"
#include "game/screens/SignInItem.h"
#include "game/ui/UITool.h"

namespace game {

// The 7-day sign-in calendar ("UI/Prefabs/SignInPanel", top layer). Once per calendar day the next day
// may be claimed, plainly or (gold only) doubled for a rewarded video. Claims are sequential: a missed
// day costs nothing. The first seven days are played once, then days 7..13 repeat for ever.
class SignInPanel : public UITool {
public:
    static constexpr const char* kTemplate = "UI/Prefabs/SignInPanel";
    static constexpr const char* kDayKey = "start_day";
    static constexpr const char* kCycleKey = "level";
    static constexpr const char* kGold = "Gold";
    static constexpr const char* kWeapon = "Weapon";
    static constexpr int kDays = 7;

    engine::Ref<engine::Button> btn_Can;
    engine::Ref<engine::Button> btn_Ads;
    engine::Ref<engine::Button> btn_No;
    engine::Ref<engine::Button> btn_Close;
    std::vector<engine::Ref<SignInItem>> lis_SignInItem;
    std::vector<SignInTemplate::RowPtr> lis_SignInTemplate;
    engine::Ref<SignInItem> CanSignInItem;

    void UpdateTask();
    void OnSignIn();
    void OnClickCan();
    void OnClickAds();
    void CallbackAdsGet(bool watched);
    void OnClickOff();

    // Whether the calendar should open by itself: from the third chapter on, when a day is claimable.
    static bool PopupSignInPanel();
    // The rows of the current cycle, in table order.
    static std::vector<SignInTemplate::RowPtr> CurrentCycle();
    // The first date (yyyymmdd) the next claim is allowed; today when none is stored or it is unreadable.
    static int NextClaimDate();
    // Records one claim: the next claim waits for tomorrow and the claim index moves on.
    static void RecordSignIn();

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void SuperOnAwake() override;
    void SuperOnStart() override;
    void OnDestroy() override;

private:
    void Close();
    bool m_subscribed = false;
    bool m_closed = false;
};

}  // namespace game
