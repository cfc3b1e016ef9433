#pragma once

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/CommonInheritTool.h"
#include "game/data/OnlineTemplate.h"

namespace game {

// One row of the timed-gift list: counting down (refreshed each second), claimable (plainly or doubled
// for a rewarded video) or claimed for today. A claim raises ED_DoUpdateList so the list re-sorts.
class OnlineItem : public CommonInheritTool {
public:
    OnlineTemplate::RowPtr temp_Online;
    engine::Ref<engine::Button> btn_get;
    engine::Ref<engine::Button> btn_ad;
    engine::Ref<engine::Button> btn_time;
    engine::Ref<engine::Button> btn_received;
    engine::Ref<engine::Text> tx_time;
    engine::Ref<engine::Text> tx_count;
    engine::ED_Void ED_DoUpdateList;

    void LoadTemp(const OnlineTemplate::RowPtr& row);
    void UpdateTime();
    void OnClickGet();
    void OnClickAd();
    // The video's answer for the gift `pressed` (the one shown when its button was pressed).
    void CallBackClickDouble(bool watched, const OnlineTemplate::RowPtr& pressed);
    void OnClickTime();
    void OnClickReceived() {}

    // Whether the gift of `row` can be claimed now: its timer is over and it is not claimed today.
    static bool Claimable(const OnlineTemplate& row);

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void Claim(int multiple, const char* label, const OnlineTemplate::RowPtr& row);
    bool m_counting = false;
    double m_nextRefresh = 0;
};

}  // namespace game
