#pragma once

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/WeaponTemplate.h"
#include "game/screens/WeaponItem.h"
#include "game/ui/ClosablePanel.h"

namespace game {

// What the offers of one weapon share (the new weapon, the lent weapon): the weapon shown with its name
// under a turning light, the take and decline buttons, and the close that lets the level go on. The
// opener sets `temp_Weapon` (and `ED_OnStart`) before the start hook.
class WeaponOfferPanel : public ClosablePanel {
public:
    WeaponTemplate::RowPtr temp_Weapon;
    // Raised once when the offer closes, however it closes.
    engine::ED_Void ED_OnStart;
    engine::Ref<WeaponItem> Item_Weapon;
    engine::Ref<engine::Text> tx_WeaponName;
    engine::Ref<engine::Button> btn_GetWeapon;
    engine::Ref<engine::Button> btn_No;
    engine::Ref<engine::Transform> tran_Light;

    // Raises ED_OnStart once and pops the offer out; once.
    void OnClickNo() { OnClickClose(); }

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    // The light turns; with a weapon set, its name and picture are shown. False without a weapon.
    bool ShowOffer();
    UIManager::CloseType CloseKind() const override { return UIManager::CloseType::PopupOutAndDestroy; }
    void OnClosing() override;
};

}  // namespace game
