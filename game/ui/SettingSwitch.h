#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/data/CommonInheritTool.h"

namespace game {

// A settings toggle: the button on its own object flips a stored switch, and the button shows one of
// two labels (string-table keys; the label is optional) and one of two pictures. Which of the two
// belongs to which state is each toggle's own rule (ShowsOpen).
class SettingSwitch : public CommonInheritTool {
public:
    engine::Ref<engine::Image> img_Image;
    engine::Ref<engine::Text> tx_Text;
    std::string s_Open;
    std::string s_Close;
    engine::SpriteRef sp_Open;
    engine::SpriteRef sp_Close;

    void OnClickBtn();
    // Shows the label and picture of the switch's current state.
    void UpdateBtn();

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void Start() override;
    // Flips the switch.
    virtual void Flip() = 0;
    // Whether the state now shows the "open" label and picture.
    virtual bool ShowsOpen() const = 0;
};

}  // namespace game
