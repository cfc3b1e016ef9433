#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/CommonInheritTool.h"
#include "game/data/WeaponTemplate.h"
#include "game/data/WeaponType.h"
#include "game/screens/WeaponItem.h"
#include "game/ui/ListScrollRect.h"
#include "game/ui/UGUIToggleGroup.h"

namespace game {

// One page of the armoury: a carousel of the weapons of one type, with the buttons to equip,
// upgrade, buy or unlock the centred weapon. Ownership and equipment live in the archive; the page
// keeps nothing across openings.
class WeaponPanel : public CommonInheritTool {
public:
    WeaponType em_WeaponType = WeaponType::Sniper;
    std::vector<WeaponTemplate::RowPtr> lis_WeaponTemplate;
    WeaponTemplate::RowPtr temp_Select;
    engine::Ref<WeaponItem> SelectWeaponItem;
    std::map<int, engine::Ref<WeaponItem>> mDic_ItemWeapon;
    int i_WeaponCanUnlock = 0;
    std::string str_UseWeaponKey;
    engine::ED_Void ED_OnClickClose;

    engine::Ref<engine::Text> tx_Name, tx_Tips, tx_UnlockTips, tx_Ads, tx_GoldBuy;
    // The shown weapon's numbers: damage, its floor and recoil (may be absent).
    engine::Ref<engine::Text> tx_Stats;
    engine::Ref<UGUIToggleGroup> tg_Weapon;
    engine::Ref<engine::GameObject> go_Toggle_Weapon;
    engine::Ref<ListScrollRect> ScrollRect_Weapon;
    engine::Ref<engine::GameObject> Item_Weapon;
    engine::Ref<engine::Button> btn_ok, btn_useing, btn_unlock, btn_adsget, btn_signin, btn_Left, btn_Right,
        btn_level, btn_GoldBuy;

    // The page's weapons (level ≥ 0, of `type`, table order) and the target that brings the first
    // weapon to be had within `chapter` (else the equipped one, else the first) to the centre.
    static std::vector<WeaponTemplate::RowPtr> WeaponsOf(WeaponType type);
    static int UnlockTarget(const std::vector<WeaponTemplate::RowPtr>& list, int chapter, const std::string& equipped);

    void UpdateData();
    void CenterItem(int modelIndex, int dataIndex);
    void UpdateWeaponItemInfo(int modelIndex, int dataIndex);
    engine::GameObject* InstantiateWeaponItem(int modelIndex, int dataIndex);
    engine::GameObject* InstantiateWeaponToggle(int index);
    void OnClickOk();
    void OnClickUseing();
    void OnClickUnlock();
    void OnClickSignin();
    void OnClickAdsGetWeapon();
    void CallbackAdsGetWeapon(bool rewarded);
    void OnClickGoldBuy();
    void OnCliclLevel();
    void OnClickLeft();
    void OnClickRight();
    void OnClickHome();
    void UpdateAllItemByGold(int balance);

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace game
