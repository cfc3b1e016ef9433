#include "game/screens/WeaponOfferPanel.h"

#include "engine/resources/FieldArchive.h"
#include "game/screens/ScreenUtils.h"
#include "game/screens/WeaponShop.h"

namespace game {

void WeaponOfferPanel::Fields(engine::FieldArchive& archive) {
    ClosablePanel::Fields(archive);
    archive.Field("Item_Weapon", Item_Weapon);
    archive.Field("tx_WeaponName", tx_WeaponName);
    archive.Field("btn_GetWeapon", btn_GetWeapon);
    archive.Field("btn_No", btn_No);
    archive.Field("tran_Light", tran_Light);
}

void WeaponOfferPanel::LoadState() {
    ClosablePanel::LoadState();
    engine::GameObject& root = *gameObject();
    ScreenUtils::Bind(Item_Weapon, root, "Item_Weapon");
    ScreenUtils::Bind(tx_WeaponName, root, "tx_WeaponName");
    ScreenUtils::Bind(btn_GetWeapon, root, "btn_GetWeapon");
    ScreenUtils::Bind(btn_No, root, "btn_No");
    if (!tran_Light)
        if (engine::GameObject* light = ScreenUtils::ChildObject(root, "tran_Light")) tran_Light = light->transform();
}

bool WeaponOfferPanel::ShowOffer() {
    WeaponShop::Spin(tran_Light.Get(), 6.0f);
    if (!temp_Weapon) return false;
    WeaponShop::SetText(tx_WeaponName.Get(), temp_Weapon->WeaponName);
    if (Item_Weapon) Item_Weapon->ShowWeapon(temp_Weapon);
    return true;
}

void WeaponOfferPanel::OnClosing() {
    // Cleared first, so that it cannot run twice.
    const engine::ED_Void start = ED_OnStart;
    ED_OnStart.Clear();
    start.Invoke();
}

}  // namespace game
