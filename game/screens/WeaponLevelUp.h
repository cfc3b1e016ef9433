#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/CommonInheritTool.h"
#include "game/data/WeaponTemplate.h"
#include "game/screens/WeaponUpType.h"
#include "game/ui/SliderProgressBars.h"

namespace game {

// One row of the workshop: the type's icon, its name, the value now ("tx_now"), what the next level
// adds ("tx_add") and two bars, `Slider_Fill` (now) over `Slider_Add` (next). Accessory rows
// (`b_Max` set) have five levels; the damage row (`b_Max` clear) shows the damage the weapon's next
// shot deals at the shared damage level and the current chapter, and has no maximum.
class WeaponLevelUp : public CommonInheritTool {
public:
    using WeaponUpType = game::WeaponUpType;

    static constexpr float kDamageBarMax = 200.0f;

    WeaponUpType weaponUpType = WeaponUpType::Damage;
    engine::Ref<engine::Image> sp_iconbg;
    engine::Ref<engine::Image> sp_icon;
    engine::Ref<engine::Text> tx_name;
    engine::Ref<engine::Text> tx_add;
    engine::Ref<engine::Text> tx_now;
    engine::Ref<SliderProgressBars> Slider_Add;
    engine::Ref<SliderProgressBars> Slider_Fill;
    bool b_Max = false;

    // Shows the row's values for `weapon`; true when the accessory is at its maximum (level 5).
    bool UpdateLevel(const WeaponTemplate& weapon);
    // The icon background tinted as the selected row / back to white.
    void Select();
    void UnSelect();

    // The damage a shot of the weapon deals at a damage level and chapter, as the row shows it: the
    // number bought is the number dealt, so a weapon at its floor shows "+0" for the next level.
    static int DamageAt(const WeaponTemplate& weapon, int level, int chapter);
    // One decimal, C locale ("1.3", "-0.2").
    static std::string OneDecimal(float value);

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void Start() override;
};

}  // namespace game
