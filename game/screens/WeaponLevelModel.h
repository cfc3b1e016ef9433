#pragma once

#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "game/data/CommonInheritTool.h"
#include "game/data/WeaponTemplate.h"
#include "game/screens/WeaponACC.h"
#include "game/screens/WeaponUpType.h"

namespace game {

// The root of a workshop weapon model ("Entities/Prefabs/weapon_level/level_" + WeaponPrefab): it
// hands the weapon to its accessories and plays the one a purchase changed.
class WeaponLevelModel : public CommonInheritTool {
public:
    WeaponTemplate::RowPtr temp_Weapon;
    // Every accessory below the model, gathered by the authoring step.
    std::vector<engine::Ref<WeaponACC>> lis_WeaponACC;
    std::map<WeaponUpType, engine::Ref<WeaponACC>> dic_WeaponACC;

    // Gives every accessory the weapon, shows its stage and files it under its type (a later
    // accessory of a type replaces an earlier one).
    void SetWeaponTemp(const WeaponTemplate::RowPtr& weapon);
    // A level type plays its accessory's level-up; Muffler plays the damage accessory's muffler swap.
    void SwitchoverACC(WeaponUpType type);
    // The accessory filed under `type`, or null.
    WeaponACC* Accessory(WeaponUpType type) const;

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;
};

}  // namespace game
