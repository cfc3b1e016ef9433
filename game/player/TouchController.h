#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UITool.h"

namespace game {

// The aim area: a press on the panel (and on nothing else above it) starts a press; while it lasts,
// every frame's pointer movement drags a virtual aim point (relative, smoothed, gain
// CamareRotationSpeed × f_sensitivity) inside the aim box around the screen centre, and the release
// ends it. The aim point's place in the box is reported as a normalised angle (x right, y negative
// above the centre); the press and release report the aim point, never the finger.
//
// Screen points are pixels with y up. Presses come from the UI event system in the frame update;
// moves and releases from the per-frame poll (UpdateTouch) of the primary pointer.
class TouchController : public UITool, public engine::IPointerDownHandler {
public:
    float Max_Top = 1;
    float Max_Down = 1;
    float Max_Left = 1;
    float Max_Right = 1;
    float CamareRotationSpeed = 1;
    bool IsBeginPointerForCenter = false;
    bool IsFollowFinger = false;
    bool IsUpdateDrag = false;
    bool b_CanTouch = true;
    bool b_CanDrag = false;
    float f_sensitivity = 1;
    bool b_Down = false;
    glm::vec2 StartScreenPoint{0.0f};
    glm::vec2 OldScreenPoint{0.0f};
    glm::vec2 ScreenCenter{0.0f};
    glm::vec2 Angle{0.0f};
    glm::vec2 touch_offects{0.0f};
    glm::vec3 OldMousePosition{0.0f};
    engine::Ref<engine::Canvas> TheCanvas;
    engine::Ref<engine::RectTransform> rectTransform;
    float offect_top = 0;
    float offect_down = 0;
    float offect_left = 0;
    float offect_right = 0;

    // (screen point, panel point)
    engine::ED_Void_V1_V2 ED_OnTouchDown;
    engine::ED_Void_V1_V2 ED_OnTouchUp;
    // (angle, screen point, panel point)
    engine::ED_Void_V1_V2_V3 ED_OnTouchMove;
    // Raised by nothing in the game; kept for the panel's subscribers.
    engine::ED_Void_V1_V2_V3 ED_OnTouchRotation;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    virtual void ResetTouch();
    // The per-frame poll of the primary pointer.
    virtual void UpdateTouch();
    virtual void OnTouchDown(glm::vec2 screen, glm::vec2 uiPos);
    virtual void OnTouchUp(glm::vec2 screen, glm::vec2 uiPos);
    virtual void OnTouchMove(glm::vec2 angle, glm::vec2 screen, glm::vec2 uiPos);
    virtual void OnTouchRotation(glm::vec2 a, glm::vec2 b, glm::vec2 c);

    // One drag step towards the pointer at `t`; `jump` is added to the vertical step (a recoil kick).
    void OnDrag(glm::vec2 t, float jump);
    void OnPointerUp(glm::vec2 t);
    // A screen point in the rectangle's local space (zero without a rectangle).
    glm::vec2 PositionConvert(engine::RectTransform* rect, glm::vec2 pos);

    // Recomputes the centre and the aim box from the screen size and the box fractions.
    void MeasureScreen();

    void Fields(engine::FieldArchive& archive) override;

protected:
    void SuperOnAwake() override;
    void SuperOnStart() override {}
};

}  // namespace game
