#include "game/screens/TryWeaponPanel.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/data/ActionType.h"
#include "game/data/Archives.h"
#include "game/screens/ScreenUtils.h"
#include "game/screens/WeaponShop.h"

namespace game {

COLOSSUS_COMPONENT(TryWeaponPanel);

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
