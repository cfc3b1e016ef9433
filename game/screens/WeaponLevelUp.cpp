#include "game/screens/WeaponLevelUp.h"

#include <charconv>

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/data/ACCLevelTemplate.h"
#include "game/data/GameManager.h"
#include "game/player/PlayerView.h"
#include "game/screens/ScreenUtils.h"
#include "game/screens/Upgrades.h"
#include "game/ui/UGUIAtlas.h"

namespace game {

COLOSSUS_COMPONENT(WeaponLevelUp);

namespace {
constexpr glm::vec4 kSelected{1.0f, 0.52f, 1.0f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}
void SetBar(const engine::Ref<SliderProgressBars>& bar, float value) {
    if (bar) bar->SetValue(value);
}
}  // namespace

// weaponUpType and b_Max have no child object that LoadState could bind, so this class gets them
// from the archive or leaves them at their defaults.
void WeaponLevelUp::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("weaponUpType", weaponUpType);
    archive.Field("sp_iconbg", sp_iconbg);
    archive.Field("sp_icon", sp_icon);
    archive.Field("tx_name", tx_name);
    archive.Field("tx_add", tx_add);
    archive.Field("tx_now", tx_now);
    archive.Field("Slider_Add", Slider_Add);
    archive.Field("Slider_Fill", Slider_Fill);
    archive.Field("b_Max", b_Max);
}

void WeaponLevelUp::LoadState() {
    CommonInheritTool::LoadState();
    engine::GameObject& root = *gameObject();
    ScreenUtils::Bind(tx_add, root, "tx_add");
    ScreenUtils::Bind(tx_now, root, "tx_now");
    ScreenUtils::Bind(sp_iconbg, root, "sp_iconbg");
    ScreenUtils::Bind(sp_icon, root, "sp_icon");
    ScreenUtils::Bind(tx_name, root, "tx_name");
    ScreenUtils::Bind(Slider_Add, root, "Slider_Add");
    ScreenUtils::Bind(Slider_Fill, root, "Slider_Fill");
}

void WeaponLevelUp::Start() {
    if (sp_icon) sp_icon->SetSprite(UGUIAtlas::GetSprite(AtlasType::Game, "level_" + ToString(weaponUpType)));
}

int WeaponLevelUp::DamageAt(const WeaponTemplate& weapon, int level, int chapter) {
    return PlayerView::ShotDamage(weapon, level, chapter);
}

std::string WeaponLevelUp::OneDecimal(float value) {
    char buffer[48];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    std::string text(buffer, result.ptr);
    // A small negative such as -0.04 rounds to "-0.0"; dropping the sign keeps a vanishing
    // difference from reading as minus zero.
    return text == "-0.0" ? "0.0" : text;
}

bool WeaponLevelUp::UpdateLevel(const WeaponTemplate& weapon) {
    SetText(tx_add, "");
    if (!b_Max) {
        if (weaponUpType != WeaponUpType::Damage) return false;
        const int level = Upgrades::AttributeLevel(ArchivesType::RangeLevel);
        const int chapter = GameManager::Inst().Chapter();
        const int now = DamageAt(weapon, level, chapter);
        const int next = DamageAt(weapon, level + 1, chapter);
        SetText(tx_add, "+" + std::to_string(next - now));
        SetText(tx_now, std::to_string(now));
        for (const auto* bar : {&Slider_Add, &Slider_Fill})
            if (*bar) (*bar)->MaxValue = kDamageBarMax;
        SetBar(Slider_Add, kDamageBarMax);
        SetBar(Slider_Fill, static_cast<float>(weapon.BaseDamage));
        return false;
    }
    const int level = Upgrades::AccessoryLevel(weaponUpType, weapon.key);
    const bool atMax = level >= Upgrades::kMaxAccessoryLevel;
    const ACCLevelTemplate::RowPtr b = ACCLevelTemplate::Tem(weapon.key, level);
    if (!b) return atMax;
    const ACCLevelTemplate::RowPtr c = atMax ? nullptr : ACCLevelTemplate::Tem(weapon.key, level + 1);
    switch (weaponUpType) {
        case WeaponUpType::Reload:
            // Seconds, with the change signed as the other rows' are.
            if (c) {
                SetBar(Slider_Fill, c->Reload);
                const float change = c->Reload - b->Reload;
                SetText(tx_add, (change >= 0 ? "+" : "") + OneDecimal(change) + " s");
            }
            SetText(tx_now, OneDecimal(b->Reload) + " s");
            SetBar(Slider_Add, b->Reload);
            break;
        case WeaponUpType::Crit:
        case WeaponUpType::Stability: {
            const int now = weaponUpType == WeaponUpType::Crit ? b->Crit : b->Stability;
            if (c) {
                const int next = weaponUpType == WeaponUpType::Crit ? c->Crit : c->Stability;
                SetBar(Slider_Add, static_cast<float>(next));
                if (next - now > 0) SetText(tx_add, "+" + std::to_string(next - now) + "%");
            }
            SetText(tx_now, std::to_string(now) + "%");
            SetBar(Slider_Fill, static_cast<float>(now));
            break;
        }
        default: break;
    }
    return atMax;
}

void WeaponLevelUp::Select() {
    if (sp_iconbg) sp_iconbg->color = kSelected;
}

void WeaponLevelUp::UnSelect() {
    if (sp_iconbg) sp_iconbg->color = kWhite;
}

}  // namespace game
