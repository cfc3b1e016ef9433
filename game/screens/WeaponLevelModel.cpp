/*
 * Gathers the accessories under a weapon model and passes weapon and upgrade changes on to them.
 * SetWeaponTemp must run before SwitchoverACC, because it fills the lookup by type; until then a
 * switch request finds nothing and is ignored.
 */
#include "game/screens/WeaponLevelModel.h"

#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"

namespace game {

COLOSSUS_COMPONENT(WeaponLevelModel);

void WeaponLevelModel::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("lis_WeaponACC", lis_WeaponACC);
}

void WeaponLevelModel::LoadState() {
    CommonInheritTool::LoadState();
    lis_WeaponACC.clear();
    for (WeaponACC* acc : gameObject()->GetComponentsInChildren<WeaponACC>(true))
        lis_WeaponACC.emplace_back(acc);
}

void WeaponLevelModel::SetWeaponTemp(const WeaponTemplate::RowPtr& weapon) {
    temp_Weapon = weapon;
    dic_WeaponACC.clear();
    for (const engine::Ref<WeaponACC>& acc : lis_WeaponACC) {
        if (!acc) continue;
        // The weapon goes in first because Switchover reads the level under its key. Calling
        // Switchover directly shows the new weapon's state without playing the swap clip.
        acc->DoLoadLevel(weapon);
        acc->Switchover();
        dic_WeaponACC[acc->weaponUpType] = acc;
    }
}

WeaponACC* WeaponLevelModel::Accessory(WeaponUpType type) const {
    auto it = dic_WeaponACC.find(type);
    return it != dic_WeaponACC.end() ? it->second.Get() : nullptr;
}

void WeaponLevelModel::SwitchoverACC(WeaponUpType type) {
    // The muffler is part of the damage accessory, so its change is sent there.
    if (type == WeaponUpType::Muffler) {
        if (WeaponACC* damage = Accessory(WeaponUpType::Damage)) damage->UpdateMuffler();
        return;
    }
    if (WeaponACC* acc = Accessory(type)) acc->DOLevelUp();
}

}  // namespace game
