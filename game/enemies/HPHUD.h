#pragma once

#include "engine/core/Callbacks.h"
#include "game/ui/SliderProgressBars.h"
#include "game/ui/UGUIHUD.h"

namespace game {

// The floating health bar of a giant: it follows the giant's `tran_HUD` on screen; when the giant is
// off screen it sits at the screen's edge and shows an arrow pointing at it instead of the bar. The
// aim marker shows while the strike aims at the giant.
class HPHUD : public UGUIHUD {
public:
    engine::Ref<engine::RectTransform> rect_pointing;
    engine::Ref<engine::RectTransform> rect_aim;
    engine::Ref<SliderProgressBars> slider_hp;
    bool b_showAim = false;
    bool b_showHUD = false;
    bool b_showPoint = false;

    bool IsShowHUD() const { return b_showHUD; }

    void LoadHp(float hp, float maxhp);
    // Animates the bar to `hp`, then calls `callback`.
    void UpdateHp(float hp, engine::ED_Void callback = {});
    void SetHUDActive(bool active);
    void SetAimActive(bool active);
    void SetPointctive(bool active);

    void Fields(engine::FieldArchive& archive) override;

protected:
    void FixedUpdate() override;
    void Follow() override;
};

}  // namespace game
