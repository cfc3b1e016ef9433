/*
 * Stateless helpers that put weapon ownership, the equipped weapon and gold spending behind static
 * calls over Archives and MoneyManager. Nothing is cached here, so a screen that asks again after
 * a change sees the stored state.
 */
#include "game/screens/WeaponShop.h"

#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/data/Archives.h"
#include "game/data/MoneyManager.h"
#include "game/player/PlayerView.h"
#include "game/services/SKUtils.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

bool WeaponShop::Owns(const std::string& key) { return Archives::IsHaveArchive(ArchivesType::Weapon, key); }

std::string WeaponShop::Equipped() { return Archives::GetUseingArchiveItem(ArchivesType::Weapon, kDefaultWeapon); }

void WeaponShop::Equip(const std::string& key) { Archives::UseArchiveItem(ArchivesType::Weapon, key); }

void WeaponShop::Give(const std::string& key, const std::string& from) {
    // The weapon is added before it is equipped, so the key in use is one the archive holds.
    Archives::AddArchive(ArchivesType::Weapon, key, from);
    Equip(key);
}

int WeaponShop::Gold() {
    MoneyManager* money = MoneyManager::Instance();
    // Without a currency store the balance reads as 0, which puts a positive price out of reach.
    return money ? money->GetMoney(MoneyType::Gold).i_Count : 0;
}

bool WeaponShop::Buy(int price, const std::string& from, const std::function<void()>& grant) {
    MoneyManager* money = MoneyManager::Instance();
    return money && money->Buy(MoneyType::Gold, price, from, grant);
}

void WeaponShop::ReloadPlayerWeapon() {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return;
    if (PlayerView* view = world->FindObjectOfType<PlayerView>()) view->LoadWeapon(true);
}

void WeaponShop::Spin(engine::Transform* light, float seconds) {
    if (!light) return;
    light->SetLocalRotation(glm::quat(1, 0, 0, 0));
    engine::Ref<engine::Transform> rot(light);
    auto angle = std::make_shared<float>(0.0f);
    // With `seconds` 8 the angle grows by 45° a second. 360° looks the same as 0°, so the restart
    // of the loop does not show.
    engine::Tweens::To<float>(
        [angle] { return *angle; },
        [angle, rot](float a) {
            *angle = a;
            if (rot) rot->SetLocalRotation(glm::angleAxis(glm::radians(a), glm::vec3(0, 0, 1)));
        },
        360.0f, seconds)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1)
        .SetTarget(light);
}

void WeaponShop::SetText(engine::Text* text, const std::string& key) {
    if (text) SKUtils::SetTextFromTemp(text, key);
}

}  // namespace game
