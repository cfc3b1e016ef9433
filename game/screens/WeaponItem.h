#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/fx/RendererComponent.h"
#include "game/data/CommonInheritTool.h"
#include "game/data/WeaponTemplate.h"

namespace game {

// A showcase cell that can display any weapon: one slot per weapon (a clone of `Toggle_Item` with
// the weapon's showcase model under its "model_point"), exactly one slot shown at a time. A weapon
// that cannot be had yet is drawn with the grey material.
class WeaponItem : public CommonInheritTool {
public:
    static constexpr const char* kModelFolder = "Entities/Prefabs/weapon_ui/ui_";
    static constexpr const char* kGreyMaterial = "Entities/Materials/skin_-2";
    static constexpr const char* kSkinFolder = "Entities/Materials/skin_";

    struct WeaponData {
        std::string str_Key;
        engine::Ref<engine::GameObject> tl_Select;
        std::vector<engine::Ref<engine::RendererComponent>> weapons;
        // The grey look and the weapon's own look (named the other way round of old).
        std::string Unlock = kGreyMaterial;
        std::string Lock;
    };

    engine::Ref<engine::GameObject> Toggle_Item;
    std::vector<WeaponData> lis_WeaponData;
    WeaponTemplate::RowPtr Select_Weapon;

    // Shows `weapon`'s slot and hides every other; greys it while it cannot be had.
    void ShowWeapon(const WeaponTemplate::RowPtr& weapon);
    // True while `weapon` is drawn grey: not owned, not a sign-in weapon and its parts short.
    static bool IsGrey(const WeaponTemplate& weapon);
    // The slot showing `key`, or null (made on first use).
    const WeaponData* Slot(const std::string& key) const;
    bool ShowsGrey() const { return m_grey; }

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

private:
    WeaponData& MakeSlot(const WeaponTemplate& weapon);
    bool m_grey = false;
};

}  // namespace game
