/*
 * Keeps a toggle button's label and picture in step with a switch that subclasses store. Start
 * draws the current state, and each click flips the switch and redraws from ShowsOpen, so no copy
 * of the state is held here.
 */
#include "game/ui/SettingSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/resources/FieldArchive.h"
#include "game/services/SKUtils.h"

namespace game {

void SettingSwitch::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("img_Image", img_Image);
    archive.Field("tx_Text", tx_Text);
    archive.Field("s_Open", s_Open);
    archive.Field("s_Close", s_Close);
    archive.Field("sp_Open", sp_Open);
    archive.Field("sp_Close", sp_Close);
}

void SettingSwitch::LoadState() {
    CommonInheritTool::LoadState();
    if (!img_Image) img_Image = GetComponent<engine::Image>();
    if (!tx_Text) tx_Text = gameObject()->GetComponentInChildren<engine::Text>(true);
}

void SettingSwitch::Start() {
    if (auto* button = GetComponent<engine::Button>()) button->onClick.Add(this, &SettingSwitch::OnClickBtn);
    UpdateBtn();
}

void SettingSwitch::OnClickBtn() {
    Flip();
    // Must follow Flip, because UpdateBtn reads the state afresh.
    UpdateBtn();
}

void SettingSwitch::UpdateBtn() {
    const bool open = ShowsOpen();
    if (tx_Text) SKUtils::SetTextFromTemp(tx_Text.Get(), open ? s_Open : s_Close);
    if (img_Image) {
        const engine::SpriteRef& picture = open ? sp_Open : sp_Close;
        // A picture that yields no sprite leaves the one now shown in place.
        if (auto sprite = picture.Get()) img_Image->SetSprite(sprite);
    }
}

}  // namespace game
