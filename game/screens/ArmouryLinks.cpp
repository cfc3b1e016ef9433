/*
 * Installs the opener functions through which other screens raise the armoury's panels. Each
 * opener takes a weapon or bullet row, tries to open its panel and reduces the resulting pointer
 * to a bool, so a caller learns only whether a panel came up.
 */
#include "game/screens/ArmouryLinks.h"

#include <utility>

#include "game/screens/BulletUnlockPanel.h"
#include "game/screens/NewWeaponPanel.h"
#include "game/screens/ScreenLinks.h"
#include "game/screens/TryWeaponPanel.h"
#include "game/screens/WeaponPanel.h"
#include "game/screens/WeaponUpPanel.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

template <class T>
T* OpenOffer(const char* path, const WeaponTemplate::RowPtr& weapon, ScreenLinks::Closed closed) {
    UIManager* ui = UIManager::Instance();
    // A null row or an absent UI manager opens nothing, which the openers report as false.
    if (!ui || !weapon) return nullptr;
    engine::ED_1Param<T*> setUp;
    // The row and the callback are captured by value, so the setup does not depend on the caller's
    // arguments.
    setUp.Add([weapon, closed = std::move(closed)](T* panel) {
        panel->temp_Weapon = weapon;
        if (closed) panel->ED_OnStart.Add(closed);
    });
    return ui->Open<T>(path, UIManager::Canvas(), setUp, UIManager::OpenType::Popup, 0.3f, engine::Ease::InOutSine);
}

}  // namespace

void ArmouryLinks::Install() {
    ScreenLinks::OpenTryWeapon = [](const WeaponTemplate::RowPtr& weapon, ScreenLinks::Closed closed) {
        return OpenOffer<TryWeaponPanel>(TryWeaponPanel::kTemplate, weapon, std::move(closed)) != nullptr;
    };
    ScreenLinks::OpenNewWeapon = [](const WeaponTemplate::RowPtr& weapon) {
        return OpenOffer<NewWeaponPanel>(NewWeaponPanel::kTemplate, weapon, nullptr) != nullptr;
    };
    WeaponPanel::OpenWorkshop = [](const WeaponTemplate::RowPtr& weapon) {
        return WeaponUpPanel::Open(weapon) != nullptr;
    };
    ScreenLinks::OpenBulletUnlock = [](const BulletTemplate::RowPtr& bullet) {
        return BulletUnlockPanel::Open(bullet) != nullptr;
    };
}

}  // namespace game
