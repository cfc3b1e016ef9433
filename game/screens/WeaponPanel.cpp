/*
 * Drives a carousel of the weapons of one type and decides which buttons the centred weapon gets.
 * Awake builds the list, the toggles and the cells, and the scroll view then reports back through
 * UpdateWeaponItemInfo and CenterItem. CenterItem stores the weapon in temp_Select, and UpdateData
 * turns that selection, the archive and the gold balance into visible buttons. The click handlers
 * act on temp_Select, and those that hand over a weapon call UpdateData again. Cells, toggles and
 * scroll targets share one index into lis_WeaponTemplate, negated for the targets.
 */
#include "game/screens/WeaponPanel.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/tween/Tweens.h"
#include "game/data/Archives.h"
#include "game/data/GameManager.h"
#include "game/data/MoneyManager.h"
#include "game/platform/AdManager.h"
#include "game/screens/ScreenUtils.h"
#include "game/screens/WeaponLevelUp.h"
#include "game/screens/WeaponShop.h"
#include "game/screens/WeaponUpPanel.h"
#include "game/ui/UGUITipsPanel.h"

namespace game {

COLOSSUS_COMPONENT(WeaponPanel);

namespace {
void Show(const engine::Ref<engine::Button>& button, bool on) {
    if (button) button->gameObject()->SetActive(on);
}
}  // namespace

void WeaponPanel::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("em_WeaponType", em_WeaponType);
    archive.Field("tx_Name", tx_Name);
    archive.Field("tx_Tips", tx_Tips);
    archive.Field("tx_UnlockTips", tx_UnlockTips);
    archive.Field("tx_Ads", tx_Ads);
    archive.Field("tx_GoldBuy", tx_GoldBuy);
    archive.Field("tx_Stats", tx_Stats);
    archive.Field("tg_Weapon", tg_Weapon);
    archive.Field("go_Toggle_Weapon", go_Toggle_Weapon);
    archive.Field("ScrollRect_Weapon", ScrollRect_Weapon);
    archive.Field("Item_Weapon", Item_Weapon);
    archive.Field("btn_ok", btn_ok);
    archive.Field("btn_useing", btn_useing);
    archive.Field("btn_unlock", btn_unlock);
    archive.Field("btn_adsget", btn_adsget);
    archive.Field("btn_signin", btn_signin);
    archive.Field("btn_Left", btn_Left);
    archive.Field("btn_Right", btn_Right);
    archive.Field("btn_level", btn_level);
    archive.Field("btn_GoldBuy", btn_GoldBuy);
}

void WeaponPanel::LoadState() {
    engine::GameObject& root = *gameObject();
    ScreenUtils::Bind(tx_Name, root, "tx_Name");
    ScreenUtils::Bind(tx_Tips, root, "tx_Tips");
    ScreenUtils::Bind(tx_UnlockTips, root, "tx_UnlockTips");
    ScreenUtils::Bind(tx_Ads, root, "tx_Ads");
    ScreenUtils::Bind(tx_GoldBuy, root, "tx_GoldBuy");
    ScreenUtils::Bind(tx_Stats, root, "tx_Stats");
    ScreenUtils::Bind(tg_Weapon, root, "tg_Weapon");
    ScreenUtils::BindObject(go_Toggle_Weapon, root, "go_Toggle_Weapon");
    ScreenUtils::Bind(ScrollRect_Weapon, root, "ScrollRect_Weapon");
    ScreenUtils::BindObject(Item_Weapon, root, "Item_Weapon");
    ScreenUtils::Bind(btn_ok, root, "btn_ok");
    ScreenUtils::Bind(btn_useing, root, "btn_useing");
    ScreenUtils::Bind(btn_unlock, root, "btn_unlock");
    ScreenUtils::Bind(btn_adsget, root, "btn_adsget");
    ScreenUtils::Bind(btn_signin, root, "btn_signin");
    ScreenUtils::Bind(btn_Left, root, "btn_Left");
    ScreenUtils::Bind(btn_Right, root, "btn_Right");
    ScreenUtils::Bind(btn_level, root, "btn_level");
    ScreenUtils::Bind(btn_GoldBuy, root, "btn_GoldBuy");
}

// The position in this list is the dataIndex used by cells and toggles. With rows A (Level 0), B
// (Level -1) and C (Level 2) of the right type, the result is A, C, and C has index 1.
std::vector<WeaponTemplate::RowPtr> WeaponPanel::WeaponsOf(WeaponType type) {
    std::vector<WeaponTemplate::RowPtr> list;
    for (const WeaponTemplate::RowPtr& row : WeaponTemplate::Lis())
        if (row->Level >= 0 && row->en_WeaponType == type) list.push_back(row);
    return list;
}

// Targets are negated indices. The equipped weapon is only a fallback remembered on the way, since
// a weapon to be had returns at once. Example for chapter 3: index 0 is owned and equipped, index
// 1 is unowned with UnlockCount 5, index 2 is unowned with UnlockCount 3. Then 0 is remembered, 1
// is passed over and -2 is returned. An empty list gives 0.
int WeaponPanel::UnlockTarget(const std::vector<WeaponTemplate::RowPtr>& list, int chapter,
                              const std::string& equipped) {
    int target = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int b = -static_cast<int>(i);
        const WeaponTemplate& w = *list[i];
        if (!WeaponShop::Owns(w.key) && w.UnlockCount <= chapter) return b;
        if (w.key == equipped) target = b;
    }
    return target;
}

// The references, the list and the equipped key must be ready before UnlockTarget, and the list
// must be filled before the cells, which index into it. The target is only stored here; Start
// scrolls to it.
void WeaponPanel::Awake() {
    LoadState();
    lis_WeaponTemplate = WeaponsOf(em_WeaponType);
    str_UseWeaponKey = WeaponShop::Equipped();
    i_WeaponCanUnlock = UnlockTarget(lis_WeaponTemplate, GameManager::Inst().Chapter(), str_UseWeaponKey);
    // Both objects are templates for ShownCopy, so they are hidden to keep them from appearing
    // beside their copies.
    if (go_Toggle_Weapon) go_Toggle_Weapon->SetActive(false);
    if (Item_Weapon) Item_Weapon->SetActive(false);

    if (btn_ok) btn_ok->onClick.Add(this, &WeaponPanel::OnClickOk);
    if (btn_useing) btn_useing->onClick.Add(this, &WeaponPanel::OnClickUseing);
    if (btn_unlock) btn_unlock->onClick.Add(this, &WeaponPanel::OnClickUnlock);
    if (btn_signin) btn_signin->onClick.Add(this, &WeaponPanel::OnClickSignin);
    if (btn_adsget) btn_adsget->onClick.Add(this, &WeaponPanel::OnClickAdsGetWeapon);
    if (btn_GoldBuy) btn_GoldBuy->onClick.Add(this, &WeaponPanel::OnClickGoldBuy);
    if (btn_level) btn_level->onClick.Add(this, &WeaponPanel::OnCliclLevel);
    if (btn_Left) btn_Left->onClick.Add(this, &WeaponPanel::OnClickLeft);
    if (btn_Right) btn_Right->onClick.Add(this, &WeaponPanel::OnClickRight);

    const int count = static_cast<int>(lis_WeaponTemplate.size());
    if (tg_Weapon)
        tg_Weapon->SetToggleCount(count, 0, [this](int i) { return InstantiateWeaponToggle(i); });
    if (ScrollRect_Weapon) {
        // Subscribed before the cells are built, so an event raised during ListViewTranCount
        // already reaches this page.
        ScrollRect_Weapon->ED_UpdateItem.Add(this, &WeaponPanel::UpdateWeaponItemInfo);
        ScrollRect_Weapon->ED_CenterItem.Add(this, &WeaponPanel::CenterItem);
        if (count > 0)
            ScrollRect_Weapon->ListViewTranCount(count, [this](int cell, int data) {
                return InstantiateWeaponItem(cell, data);
            });
    }
    // Gold can change while the page is open and switch the centred weapon between btn_GoldBuy and
    // btn_adsget. OnDestroy must undo this subscription, or the store would go on calling a
    // destroyed page.
    if (MoneyManager* money = MoneyManager::Instance())
        money->GetMoney(MoneyType::Gold).ED_OnBalanceChanged.Add(this, &WeaponPanel::UpdateAllItemByGold);
}

// The scroll waits 0.2 seconds. The captured Ref is tested when the delay ends, so a page
// destroyed meanwhile is not touched.
void WeaponPanel::Start() {
    engine::Ref<WeaponPanel> self(this);
    engine::Tweens::DelayedCall(0.2f, [self] {
        if (self && self->ScrollRect_Weapon) self->ScrollRect_Weapon->SetTargetPos(self->i_WeaponCanUnlock);
    }).SetTarget(this);
}

void WeaponPanel::OnDestroy() {
    if (MoneyManager* money = MoneyManager::Instance())
        money->GetMoney(MoneyType::Gold).ED_OnBalanceChanged.RemoveAll(this);
}

engine::GameObject* WeaponPanel::InstantiateWeaponItem(int modelIndex, int dataIndex) {
    if (!Item_Weapon || !ScrollRect_Weapon) return nullptr;
    engine::GameObject* cell =
        ScreenUtils::ShownCopy(*Item_Weapon, ScrollRect_Weapon->transform(), "Item_Weapon_" + std::to_string(modelIndex));
    // The cell is registered before it is filled, because UpdateWeaponItemInfo finds it through
    // this map. A copy with no WeaponItem is skipped there.
    mDic_ItemWeapon[modelIndex] = cell->GetComponent<WeaponItem>();
    UpdateWeaponItemInfo(modelIndex, dataIndex);
    return cell;
}

engine::GameObject* WeaponPanel::InstantiateWeaponToggle(int index) {
    if (!go_Toggle_Weapon || !tg_Weapon) return nullptr;
    return ScreenUtils::ShownCopy(*go_Toggle_Weapon, tg_Weapon->transform(), std::to_string(index));
}

// modelIndex picks the cell and dataIndex the weapon it should show, so the two may differ. An
// unknown cell or an index outside the list changes nothing.
void WeaponPanel::UpdateWeaponItemInfo(int modelIndex, int dataIndex) {
    auto it = mDic_ItemWeapon.find(modelIndex);
    if (it == mDic_ItemWeapon.end() || !it->second) return;
    if (dataIndex < 0 || dataIndex >= static_cast<int>(lis_WeaponTemplate.size())) return;
    it->second->ShowWeapon(lis_WeaponTemplate[static_cast<std::size_t>(dataIndex)]);
}

void WeaponPanel::CenterItem(int modelIndex, int dataIndex) {
    if (dataIndex < 0 || dataIndex >= static_cast<int>(lis_WeaponTemplate.size())) return;
    const WeaponTemplate::RowPtr& weapon = lis_WeaponTemplate[static_cast<std::size_t>(dataIndex)];
    // Recentring the same weapon does no work. A change in its ownership does not come through
    // here, so the handlers call UpdateData themselves.
    if (weapon == temp_Select) return;
    temp_Select = weapon;
    WeaponShop::SetText(tx_Name.Get(), weapon->WeaponName);
    WeaponShop::SetText(tx_Tips.Get(), weapon->WeaponTips);
    if (tx_Stats)
        tx_Stats->SetText(ScreenUtils::FormatTemp(
            "@armoury_stats", {std::to_string(weapon->BaseDamage), std::to_string(weapon->MinDamage),
                               WeaponLevelUp::OneDecimal(weapon->Recoil)}));
    auto it = mDic_ItemWeapon.find(modelIndex);
    SelectWeaponItem = it != mDic_ItemWeapon.end() ? it->second : engine::Ref<WeaponItem>();
    if (tg_Weapon) tg_Weapon->ActiveToggle(dataIndex);
    UpdateData();
}

// Hides every state button, then shows those of one state. An owned weapon gets btn_level plus
// btn_useing or btn_ok; an unowned one gets a single button. For a gold weapon with UnlockCount 3
// and GetCondition 500, 2 debris show btn_unlock, 3 debris with 499 gold show btn_adsget, and 3
// debris with 500 gold show btn_GoldBuy.
void WeaponPanel::UpdateData() {
    for (auto* b : {&btn_ok, &btn_useing, &btn_unlock, &btn_adsget, &btn_signin, &btn_level, &btn_GoldBuy})
        Show(*b, false);
    // Only two states below set the hint; every other state shows none, not the last weapon's.
    if (tx_UnlockTips) tx_UnlockTips->SetText("");
    // A gold change can arrive before a weapon has been centred; all the buttons then stay hidden.
    if (!temp_Select) return;
    const WeaponTemplate& w = *temp_Select;
    str_UseWeaponKey = WeaponShop::Equipped();
    if (WeaponShop::Owns(w.key)) {
        Show(btn_level, true);
        Show(w.key == str_UseWeaponKey ? btn_useing : btn_ok, true);
        return;
    }
    if (w.UnlockType == "signin") {
        Show(btn_signin, true);
        return;
    }
    if (Archives::GetArchiveCount(ArchivesType::WeaponDebris, w.key) < w.UnlockCount) {
        Show(btn_unlock, true);
        WeaponShop::SetText(tx_UnlockTips.Get(), w.UnlockTips);
        // A weapon sold for gold says what it will cost.
        if (tx_UnlockTips && w.UnlockType == "gold" && w.GetCondition > 0)
            tx_UnlockTips->SetText(tx_UnlockTips->GetText() + "\n" +
                                   ScreenUtils::FormatTemp("@armoury_price", {std::to_string(w.GetCondition)}));
        return;
    }
    const std::string video = ScreenUtils::FormatTemp("@2015", {});
    if (w.UnlockType == "gold" && WeaponShop::Gold() >= w.GetCondition) {
        Show(btn_GoldBuy, true);
        if (tx_GoldBuy) tx_GoldBuy->text = std::to_string(w.GetCondition);
    } else if (w.UnlockType == "gold") {
        Show(btn_adsget, true);
        if (tx_Ads) tx_Ads->text = video;
    } else if (w.UnlockType == "ads") {
        Show(btn_adsget, true);
        if (tx_Ads)
            tx_Ads->text = video + "\n" + std::to_string(Archives::GetArchiveCount(ArchivesType::WeaponAds, w.key)) +
                           "/" + std::to_string(w.GetCondition);
    } else {
        Show(btn_adsget, true);
        WeaponShop::SetText(tx_UnlockTips.Get(), w.UnlockTips);
        if (tx_Ads) tx_Ads->text = video;
    }
}

// The page does not close itself; after equipping it raises ED_OnClickClose for whoever
// subscribed.
void WeaponPanel::OnClickOk() {
    if (!temp_Select || !WeaponShop::Owns(temp_Select->key)) return;
    WeaponShop::Equip(temp_Select->key);
    ED_OnClickClose.Invoke();
}

void WeaponPanel::OnClickUseing() { UGUITipsPanel::PopupForTemp("@1024"); }
void WeaponPanel::OnClickUnlock() { UGUITipsPanel::PopupForTemp("@1023"); }
void WeaponPanel::OnClickSignin() { UGUITipsPanel::PopupForTemp("@1025"); }

void WeaponPanel::OnClickAdsGetWeapon() {
    AdManager* ads = AdManager::Instance();
    if (!ads || !temp_Select) return;
    // The ad reports back later, so the callback holds a Ref and does nothing if the page has
    // gone.
    engine::Ref<WeaponPanel> self(this);
    ads->PlayIncentivizedAndTag(
        "WeaponPanel_getWeapon", "Shop_Unlock_Weapon",
        [self](bool rewarded) {
            if (self) self->CallbackAdsGetWeapon(rewarded);
        },
        nullptr, false, this);
}

void WeaponPanel::CallbackAdsGetWeapon(bool rewarded) {
    if (!temp_Select) return;
    if (!rewarded) {
        UGUITipsPanel::PopupForTemp("@adsfail");
        return;
    }
    // One watched ad is enough here, whatever the caption counts.
    WeaponShop::Give(temp_Select->key, "WeaponPanel");
    UpdateData();
}

// An owned weapon is refused, so a second click cannot charge again. The lambda takes `key` by
// reference, which relies on Buy running it before returning; a deferred grant would need a copy.
void WeaponPanel::OnClickGoldBuy() {
    if (!temp_Select || WeaponShop::Owns(temp_Select->key)) return;
    const std::string key = temp_Select->key;
    if (!WeaponShop::Buy(temp_Select->GetCondition, "BugWeapon", [&key] { WeaponShop::Give(key, "WeaponPanel"); }))
        return;
    UpdateData();
}

void WeaponPanel::OnCliclLevel() {
    if (temp_Select) WeaponUpPanel::Open(temp_Select);
}

// Left adds 1 and Right subtracts 1, in keeping with the negated targets: going from -2 to -1 is a
// step towards the start of the list.
void WeaponPanel::OnClickLeft() {
    if (ScrollRect_Weapon) ScrollRect_Weapon->AddTargetIndex(1);
}

void WeaponPanel::OnClickRight() {
    if (ScrollRect_Weapon) ScrollRect_Weapon->AddTargetIndex(-1);
}

void WeaponPanel::OnClickHome() { ED_OnClickClose.Invoke(); }

// The balance passed in is ignored, because UpdateData reads the gold itself.
void WeaponPanel::UpdateAllItemByGold(int) { UpdateData(); }

}  // namespace game
