/*
 * Turns a gear click into a flip of b_IsOpen and two separate tweens, one on the column's spacing
 * and one on its alpha. Awake resolves the references through LoadState before it hooks up the
 * click. A missing layout or group skips just its own tween, while the flag still flips.
 */
#include "game/ui/BtnSetting.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/tween/Tweens.h"
#include "game/data/AnalyseTools.h"
#include "game/data/GameManager.h"

namespace game {

COLOSSUS_COMPONENT(BtnSetting);

void BtnSetting::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("s_BtnGroup", s_BtnGroup);
    archive.Field("s_CanvasGroup", s_CanvasGroup);
}

void BtnSetting::LoadState() {
    CommonInheritTool::LoadState();
    if (engine::Transform* column = transform()->FindDeep("Btn")) {
        // A reference that is already set is kept; the lookup fills only an empty one.
        if (!s_BtnGroup) s_BtnGroup = column->gameObject()->GetComponent<engine::VerticalLayoutGroup>();
        if (!s_CanvasGroup) s_CanvasGroup = column->gameObject()->GetComponent<engine::CanvasGroup>();
    }
}

void BtnSetting::Awake() {
    LoadState();
    if (engine::Transform* gear = transform()->FindDeep("btn_setting"))
        m_button = gear->gameObject()->GetComponent<engine::Button>();
    if (m_button) m_button->onClick.Add(this, &BtnSetting::OnClickSetting);
}

void BtnSetting::OnClickSetting() {
    b_IsOpen = !b_IsOpen;
    // Tested after the flip, so b_IsOpen already holds the new state and closing sends nothing.
    if (b_IsOpen) AnalyseTools::Send("click", "setting", {{"chapter", GameManager::Inst().Chapter()}});
    engine::Ref<engine::VerticalLayoutGroup> layout = s_BtnGroup;
    engine::Ref<engine::CanvasGroup> group = s_CanvasGroup;
    if (layout) {
        // Two clicks within 0.3 s would otherwise leave two tweens pulling the same spacing
        // towards opposite ends.
        engine::Tweens::Kill(engine::TweenId(layout.Get()));
        // The lambdas test their own Ref on each call, because the layout may be gone before the
        // tween ends.
        engine::Tweens::To<float>([layout] { return layout ? layout->spacing : 0.0f; },
                                  [layout](float s) {
                                      if (layout) layout->spacing = s;
                                  },
                                  b_IsOpen ? kOpenSpacing : kClosedSpacing, 0.3f)
            .SetId(engine::TweenId(layout.Get()))
            .SetTarget(layout.Get());
    }
    if (group) {
        // A folded column is invisible and must not take taps meant for what lies under it.
        group->blocksRaycasts = b_IsOpen;
        engine::Tweens::Kill(engine::TweenId(group.Get()));
        auto fade = engine::Tweens::To<float>([group] { return group ? group->alpha : 0.0f; },
                                              [group](float a) {
                                                  if (group) group->SetAlpha(a);
                                              },
                                              b_IsOpen ? 1.0f : 0.0f, 0.15f)
                        .SetId(engine::TweenId(group.Get()))
                        .SetTarget(group.Get());
        // Opening fades from 0.1 s to 0.25 s, inside the 0.3 s spread; closing is invisible after
        // 0.15 s, halfway through the slide.
        if (b_IsOpen) fade.SetDelay(0.1f);
    }
}

}  // namespace game
