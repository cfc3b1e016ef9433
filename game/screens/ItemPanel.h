#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/screens/BulletPanel.h"
#include "game/screens/WeaponPanel.h"
#include "game/ui/ClosablePanel.h"

namespace game {

// The armoury ("UI/Prefabs/ItemPanelB"): tabs for sniper rifles, muskets, cold weapons and
// ammunition, opened on the equipped weapon's tab. Closing it reloads the weapon in the player's
// hands.
class ItemPanel : public ClosablePanel {
public:
    static constexpr const char* kTemplate = "UI/Prefabs/ItemPanelB";

    engine::Ref<engine::Toggle> toggle_Weapon, toggle_Musket, toggle_ColdWeapon, toggle_Bullet;
    engine::Ref<engine::GameObject> go_Weapon, go_Musket, go_ColdWeapon, go_Bullet;
    engine::Ref<WeaponPanel> sWeaponPanel, sMusketPanel, sColdWeaponPanel;
    engine::Ref<BulletPanel> sBulletPanel;
    engine::Ref<engine::Button> btn_Home;
    // The tab to open on: 0 sniper, 1 musket, 2 cold, 3 ammunition.
    int b_Pendant = 0;

    // The tab of a weapon type (sniper 0, musket 1, cold 2).
    static int TabOf(WeaponType type);
    // Shows page `tab` (0..3) and turns its toggle on; hides the others.
    void ShowTab(int tab);
    void OnSelectWeapon() { ShowTab(0); }
    void OnSelectMusket() { ShowTab(1); }
    void OnSelectColdWeapon() { ShowTab(2); }
    void OnSelectPendant() { ShowTab(3); }
    // Reloads the weapon in use and closes the armoury; once.
    void OnClosePanel() { OnClickClose(); }

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void SuperOnAwake() override;
    void SuperOnStart() override;

    UIManager::CloseType CloseKind() const override { return UIManager::CloseType::None; }
    void OnClosing() override;
};

}  // namespace game
