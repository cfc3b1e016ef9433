#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/screens/WeaponOfferPanel.h"

namespace game {

// The offer of a weapon whose parts are complete ("UI/Prefabs/NewWeaponPanel"), also the offer after
// a level won with a lent weapon ("UI/Prefabs/GetTryWeaponPanel"). Buttons by unlock type: counted ads
// for "ads", gold when a "gold" weapon is affordable, else one ad.
class NewWeaponPanel : public WeaponOfferPanel {
public:
    static constexpr const char* kTemplate = "UI/Prefabs/NewWeaponPanel";
    static constexpr const char* kTryTemplate = "UI/Prefabs/GetTryWeaponPanel";

    // Opens the offer of `weapon` (kTemplate) under "UICanva/Canvas" as a pop-up; null when the panel cannot
    // be made.
    static NewWeaponPanel* Open(const WeaponTemplate::RowPtr& weapon);

    engine::Ref<engine::Text> tx_gold;
    engine::Ref<engine::Text> tx_ads;
    engine::Ref<engine::Button> btn_GetWeaponAds;
    engine::Ref<engine::Button> btn_GetWeaponGold;

    void OnClickGetWeapon();
    void CallbackAdsGetWeapon(bool rewarded);
    void OnClickGetWeaponAds();
    void CallbackAdsGetWeaponAds(bool rewarded);
    void OnClickGetWeaponGold();

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void SuperOnAwake() override;
    void SuperOnStart() override;

private:
    void PlayAd(void (NewWeaponPanel::*callback)(bool));
};

}  // namespace game
