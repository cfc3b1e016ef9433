#include "game/screens/TryWeaponPanel.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/data/ActionType.h"
#include "game/data/Archives.h"
#include "game/screens/ScreenUtils.h"
#include "game/screens/WeaponShop.h"
#include "game/ui/UIManager.h"

namespace game {

COLOSSUS_COMPONENT(TryWeaponPanel);

TryWeaponPanel* TryWeaponPanel::Open(const WeaponTemplate::RowPtr& weapon, std::function<void()> closed) {
    UIManager* ui = UIManager::Instance();
    if (!ui || !weapon) return nullptr;
    engine::ED_1Param<TryWeaponPanel*> setUp;
    setUp.Add([weapon, closed = std::move(closed)](TryWeaponPanel* panel) {
        panel->temp_Weapon = weapon;
        if (closed) panel->ED_OnStart.Add(closed);
    });
    return ui->Open<TryWeaponPanel>(kTemplate, UIManager::Canvas(), setUp, UIManager::OpenType::Popup, 0.3f, engine::Ease::InOutSine);
}

void TryWeaponPanel::Fields(engine::FieldArchive& archive) {
    UITool::Fields(archive);
    archive.Field("Item_Weapon", Item_Weapon);
    archive.Field("tx_WeaponName", tx_WeaponName);
    archive.Field("btn_GetWeapon", btn_GetWeapon);
    archive.Field("btn_No", btn_No);
    archive.Field("tran_Light", tran_Light);
}

void TryWeaponPanel::LoadState() {
    UITool::LoadState();
    engine::GameObject& root = *gameObject();
    ScreenUtils::Bind(Item_Weapon, root, "Item_Weapon");
    ScreenUtils::Bind(tx_WeaponName, root, "tx_WeaponName");
    ScreenUtils::Bind(btn_GetWeapon, root, "btn_GetWeapon");
    ScreenUtils::Bind(btn_No, root, "btn_No");
    if (!tran_Light)
        if (engine::GameObject* light = ScreenUtils::ChildObject(root, "tran_Light")) tran_Light = light->transform();
}

void TryWeaponPanel::SuperOnAwake() {
    if (btn_GetWeapon) btn_GetWeapon->onClick.Add(this, &TryWeaponPanel::OnClickGetTryWeapon);
    if (btn_No) btn_No->onClick.Add(this, &TryWeaponPanel::OnClickNo);
}

void TryWeaponPanel::SuperOnStart() {
    WeaponShop::Spin(tran_Light.Get(), 6.0f);
    if (!temp_Weapon) return;
    WeaponShop::SetText(tx_WeaponName.Get(), temp_Weapon->WeaponName);
    if (Item_Weapon) Item_Weapon->ShowWeapon(temp_Weapon);
}

void TryWeaponPanel::OnClickGetTryWeapon() {
    if (m_closed || !temp_Weapon) return;
    Archives::SignArchive(ArchivesType::Weapon, ActionType::WeaponTryUse, temp_Weapon->key);
    WeaponShop::ReloadPlayerWeapon();
    OnClickNo();
}

void TryWeaponPanel::OnClickNo() {
    if (m_closed) return;
    m_closed = true;
    WeaponShop::CloseOffer(*this, ED_OnStart);
}

}  // namespace game
