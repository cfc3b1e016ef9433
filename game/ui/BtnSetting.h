#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/data/CommonInheritTool.h"

namespace game {

// The settings menu's gear: its child button "btn_setting" folds the column "Btn" (a vertical layout
// with a UI group) out and in. Opening spreads the buttons and fades them in, and reports the opening
// with the chapter; closing slides them together under the gear and fades them out.
class BtnSetting : public CommonInheritTool {
public:
    static constexpr float kOpenSpacing = 10;
    static constexpr float kClosedSpacing = -75;

    engine::Ref<engine::VerticalLayoutGroup> s_BtnGroup;
    engine::Ref<engine::CanvasGroup> s_CanvasGroup;
    bool b_IsOpen = false;

    void OnClickSetting();

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void Awake() override;

private:
    engine::Ref<engine::Button> m_button;
};

}  // namespace game
