#pragma once

#include "engine/core/Callbacks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/CommonInheritTool.h"
#include "game/data/SignInTemplate.h"

namespace game {

// One day cell of the sign-in calendar: claimed, claimable or waiting, with the day's label and its
// reward (gold amount, or the weapon's or ammunition's name and picture). A claim pays the reward and
// raises ED_OnSignIn, which the calendar records.
class SignInItem : public CommonInheritTool {
public:
    engine::ED_Void ED_OnSignIn;
    engine::Ref<engine::GameObject> go_end;
    engine::Ref<engine::GameObject> go_can;
    engine::Ref<engine::GameObject> go_wait;
    engine::Ref<engine::Text> tx_time;
    engine::Ref<engine::Text> tx_description;
    engine::Ref<engine::Text> tx_goods_name;
    engine::Ref<engine::Image> sp_icon;
    engine::Ref<engine::Image> sp_bg;
    bool b_autoBg = true;
    SignInTemplate::RowPtr sSignInTemplate;

    // Shows `row`; the cell itself when that day can be claimed now, otherwise null.
    SignInItem* ShowSignIn(const SignInTemplate::RowPtr& row);
    // Pays the day: `v` 1 plainly, 2 doubled (gold only).
    void DoSignIn(int v);
    void OnClickGoldGet(int v);
    void OnClickGoodsGet();

    // Today's date as the calendar compares it (yyyymmdd).
    static int Today();

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;
};

}  // namespace game
