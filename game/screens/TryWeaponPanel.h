#pragma once

#include <functional>

#include "game/screens/WeaponOfferPanel.h"

namespace game {

// The offer before a level to play it with a weapon the player does not own
// ("UI/Prefabs/TryWeaponPanel"). Lending costs nothing: it sets the lent-weapon sign, which the game
// controller clears after a won level and the in-game restart clears too.
class TryWeaponPanel : public WeaponOfferPanel {
public:
    static constexpr const char* kTemplate = "UI/Prefabs/TryWeaponPanel";

    // Opens the offer of `weapon` (kTemplate) under "UICanva/Canvas" as a pop-up; `closed` runs once when it
    // closes. Null (and `closed` never runs) when the panel cannot be made.
    static TryWeaponPanel* Open(const WeaponTemplate::RowPtr& weapon, std::function<void()> closed);

    void OnClickGetTryWeapon();

protected:
    void SuperOnAwake() override;
    void SuperOnStart() override;
};

}  // namespace game
