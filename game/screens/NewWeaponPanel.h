#pragma once

#include <functional>

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/WeaponTemplate.h"
#include "game/screens/WeaponItem.h"
#include "game/ui/UITool.h"

namespace game {

// The offer of a weapon whose parts are complete ("UI/Prefabs/NewWeaponPanel"), also the offer after
// a level won with a lent weapon ("UI/Prefabs/GetTryWeaponPanel"). The opener sets `temp_Weapon`
// (and `ED_OnStart`) before the start hook. Buttons by unlock type: counted ads for "ads", gold when
// a "gold" weapon is affordable, else one ad.
class NewWeaponPanel : public UITool {
public:
    static constexpr const char* kTemplate = "UI/Prefabs/NewWeaponPanel";
    static constexpr const char* kTryTemplate = "UI/Prefabs/GetTryWeaponPanel";

    // Opens the offer of `weapon` (kTemplate) under "UICanva/Canvas" as a pop-up; null when the panel cannot
    // be made.
    static NewWeaponPanel* Open(const WeaponTemplate::RowPtr& weapon);

    WeaponTemplate::RowPtr temp_Weapon;
    engine::ED_Void ED_OnStart;
    engine::Ref<WeaponItem> Item_Weapon;
    engine::Ref<engine::Text> tx_WeaponName;
    engine::Ref<engine::Text> tx_gold;
    engine::Ref<engine::Text> tx_ads;
    engine::Ref<engine::Button> btn_GetWeapon;
    engine::Ref<engine::Button> btn_GetWeaponAds;
    engine::Ref<engine::Button> btn_GetWeaponGold;
    engine::Ref<engine::Button> btn_No;
    engine::Ref<engine::Transform> tran_Light;

    void OnClickGetWeapon();
    void CallbackAdsGetWeapon(bool rewarded);
    void OnClickGetWeaponAds();
    void CallbackAdsGetWeaponAds(bool rewarded);
    void OnClickGetWeaponGold();
    // Raises ED_OnStart once and pops the offer out; once.
    void OnClickNo();

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void SuperOnAwake() override;
    void SuperOnStart() override;

private:
    void PlayAd(void (NewWeaponPanel::*callback)(bool));
    bool m_closed = false;
};

}  // namespace game
