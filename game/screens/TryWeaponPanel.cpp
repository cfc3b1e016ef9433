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

void TryWeaponPanel::SuperOnAwake() {
    if (btn_GetWeapon) btn_GetWeapon->onClick.Add(this, &TryWeaponPanel::OnClickGetTryWeapon);
    if (btn_No) btn_No->onClick.Add(this, &TryWeaponPanel::OnClickNo);
}

void TryWeaponPanel::SuperOnStart() {
    ShowOffer();
}

void TryWeaponPanel::OnClickGetTryWeapon() {
    if (Closed() || !temp_Weapon) return;
    Archives::SignArchive(ArchivesType::Weapon, ActionType::WeaponTryUse, temp_Weapon->key);
    WeaponShop::ReloadPlayerWeapon();
    OnClickNo();
}

}  // namespace game
