#pragma once

#include <functional>

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/WeaponTemplate.h"
#include "game/screens/WeaponItem.h"
#include "game/ui/UITool.h"

namespace game {

// The offer before a level to play it with a weapon the player does not own
// ("UI/Prefabs/TryWeaponPanel"). Lending costs nothing: it sets the lent-weapon sign, which the game
// controller clears after a won level and the in-game restart clears too.
class TryWeaponPanel : public UITool {
public:
    static constexpr const char* kTemplate = "UI/Prefabs/TryWeaponPanel";

    // Opens the offer of `weapon` (kTemplate) under "UICanva/Canvas" as a pop-up; `closed` runs once when it
    // closes. Null (and `closed` never runs) when the panel cannot be made.
    static TryWeaponPanel* Open(const WeaponTemplate::RowPtr& weapon, std::function<void()> closed);

    WeaponTemplate::RowPtr temp_Weapon;
    engine::ED_Void ED_OnStart;
    engine::Ref<WeaponItem> Item_Weapon;
    engine::Ref<engine::Text> tx_WeaponName;
    engine::Ref<engine::Button> btn_GetWeapon;
    engine::Ref<engine::Button> btn_No;
    engine::Ref<engine::Transform> tran_Light;

    void OnClickGetTryWeapon();
    // Raises ED_OnStart once and pops the offer out; once.
    void OnClickNo();

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void SuperOnAwake() override;
    void SuperOnStart() override;

private:
    bool m_closed = false;
};

}  // namespace game
