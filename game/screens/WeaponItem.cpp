/*
 * Displays a weapon in a showcase cell, building its slot on first use and reusing it afterwards.
 * ShowWeapon drives everything: it finds or makes the slot, switches the others off and applies
 * the grey or own material to the renderers MakeSlot collected. The grey state is worked out on
 * each call, so a cell must be shown again after its weapon becomes available.
 */
#include "game/screens/WeaponItem.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/Material.h"
#include "engine/fx/RendererComponent.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/resources/Resources.h"
#include "game/data/Archives.h"
#include "game/screens/ScreenUtils.h"
#include "game/services/PoolManager.h"

namespace game {

COLOSSUS_COMPONENT(WeaponItem);

void WeaponItem::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("Toggle_Item", Toggle_Item);
}

void WeaponItem::LoadState() {
    CommonInheritTool::LoadState();
    ScreenUtils::BindObject(Toggle_Item, *gameObject(), "Toggle_Item");
}

// All three conditions must hold. With UnlockCount 10, an unowned weapon that is not a sign-in
// reward is grey at 9 parts and normal at 10.
bool WeaponItem::IsGrey(const WeaponTemplate& weapon) {
    return !Archives::IsHaveArchive(ArchivesType::Weapon, weapon.key) && weapon.UnlockType != "signin" &&
           Archives::GetArchiveCount(ArchivesType::WeaponDebris, weapon.key) < weapon.UnlockCount;
}

// The pointer is into lis_WeaponData, so it stays valid only until another slot is added.
const WeaponItem::WeaponData* WeaponItem::Slot(const std::string& key) const {
    for (const WeaponData& data : lis_WeaponData)
        if (data.str_Key == key) return &data;
    return nullptr;
}

// Slots are made when a weapon is first shown rather than one per table row up front: a carousel
// holds several cells and most of them never show most weapons.
WeaponItem::WeaponData& WeaponItem::MakeSlot(const WeaponTemplate& weapon) {
    WeaponData data;
    data.str_Key = weapon.key;
    data.Lock = kSkinFolder + weapon.key;
    engine::World& world = engine::World::Current();
    engine::GameObject* slot = nullptr;
    if (Toggle_Item) {
        slot = world.Instantiate(*Toggle_Item, transform());
    } else {
        slot = world.CreateGameObject("Toggle_Item");
        // With no template to clone, a bare object takes its place, so the model still has a
        // parent that can be switched on and off.
        slot->transform()->SetParent(transform(), false);
    }
    slot->SetName("Toggle_" + weapon.key);
    engine::Transform* point = slot->transform()->FindDeep("model_point");
    if (PoolManager* pool = PoolManager::Instance())
        if (engine::GameObject* model =
                pool->CreatePool(kModelFolder + weapon.WeaponPrefab, point ? point : slot->transform()))
            for (engine::RendererComponent* r : model->GetComponentsInChildren<engine::RendererComponent>(true))
                data.weapons.emplace_back(r);
    data.tl_Select = slot;
    lis_WeaponData.push_back(std::move(data));
    return lis_WeaponData.back();
}

void WeaponItem::ShowWeapon(const WeaponTemplate::RowPtr& weapon) {
    Select_Weapon = weapon;
    // A null weapon clears the selection but leaves the last slot and its grey state showing.
    if (!weapon) return;
    if (!Slot(weapon->key)) MakeSlot(*weapon);
    for (WeaponData& data : lis_WeaponData) {
        const bool on = data.str_Key == weapon->key;
        if (data.tl_Select) data.tl_Select->SetActive(on);
        if (!on) continue;
        m_grey = IsGrey(*weapon);
        auto material = engine::Resources::Get().Load<engine::Material>(m_grey ? data.Unlock : data.Lock);
        // If the material cannot be loaded, the model keeps the one it has.
        if (!material) continue;
        for (auto& r : data.weapons)
            if (r) r->SetSharedMaterial(material);
    }
}

}  // namespace game
