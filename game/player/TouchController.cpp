/*
 * Turns pointer input into a virtual aim point and reports it through delegates. MeasureScreen has
 * to run first, since it sets the centre and the box that dragging is clamped to. OnPointerDown
 * opens a press by setting b_Down; UpdateTouch, called once a frame, then sends movement to OnDrag
 * and the release to OnPointerUp. StartScreenPoint is the aim itself, while OldScreenPoint is a
 * smoothed copy of the finger that trails behind it.
 */
#include "game/player/TouchController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "game/data/GameSetting.h"

namespace game {

COLOSSUS_COMPONENT(TouchController);

void TouchController::Fields(engine::FieldArchive& archive) {
    UITool::Fields(archive);
    archive.Field("Max_Top", Max_Top);
    archive.Field("Max_Down", Max_Down);
    archive.Field("Max_Left", Max_Left);
    archive.Field("Max_Right", Max_Right);
    archive.Field("CamareRotationSpeed", CamareRotationSpeed);
    archive.Field("IsBeginPointerForCenter", IsBeginPointerForCenter);
    archive.Field("IsFollowFinger", IsFollowFinger);
    archive.Field("IsUpdateDrag", IsUpdateDrag);
    archive.Field("f_sensitivity", f_sensitivity);
    archive.Field("TheCanvas", TheCanvas);
    archive.Field("rectTransform", rectTransform);
}

// Each edge lies its fraction of a half screen from the centre. On a screen 1000 pixels high,
// Max_Top 0.5 puts the top edge at 500 + 250 = 750. The aim point is also put back to the centre.
void TouchController::MeasureScreen() {
    const engine::Screen& screen = engine::Screen::Get();
    const float w = static_cast<float>(screen.width());
    const float h = static_cast<float>(screen.height());
    ScreenCenter = glm::vec2(w / 2, h / 2);
    StartScreenPoint = ScreenCenter;
    offect_top = h / 2 + Max_Top * h / 2;
    offect_down = h / 2 - Max_Down * h / 2;
    offect_left = w / 2 - Max_Left * w / 2;
    offect_right = w / 2 + Max_Right * w / 2;
}

void TouchController::SuperOnAwake() {
    if (!rectTransform) rectTransform = GetComponent<engine::RectTransform>();
    if (!TheCanvas)
        if (engine::GameObject* canvas = FindByName(gameObject()->world(), "Canvas"))
            TheCanvas = canvas->GetComponent<engine::Canvas>();
    MeasureScreen();
}

void TouchController::OnPointerDown(engine::PointerEventData& eventData) {
    if (!b_CanTouch) return;
    // Presses on buttons above the aim area never aim: only the panel itself may be under the finger.
    if (engine::EventSystem::Get().RaycastAll(eventData.position).size() != 1) return;
    b_Down = true;
    // With neither flag set, the aim stays where the last press left it and only the finger
    // reference below is renewed.
    if (IsBeginPointerForCenter)
        StartScreenPoint = ScreenCenter;
    else if (IsFollowFinger)
        StartScreenPoint = eventData.position;
    OldScreenPoint = eventData.position;
    OldMousePosition = glm::vec3(engine::Input::Get().mousePosition(), 0.0f);
    OnTouchDown(StartScreenPoint, PositionConvert(rectTransform.Get(), StartScreenPoint));
}

void TouchController::UpdateTouch() {
    if (!b_CanTouch || !b_Down) return;
    engine::Input& input = engine::Input::Get();
    const glm::vec2 pointer = input.mousePosition();
    // The release is handled before any drag, so the aim doesn't move in the frame that ends the
    // press.
    if (input.GetMouseButtonUp()) {
        OnPointerUp(pointer);
        return;
    }
    if (!input.GetMouseButton()) return;
    const glm::vec3 now(pointer, 0.0f);
    // A finger at rest normally stops the drag. IsUpdateDrag keeps it running, so the smoothing
    // can go on closing the gap that is left.
    if (!IsUpdateDrag && now == OldMousePosition) return;
    OldMousePosition = now;
    OnDrag(pointer, 0);
}

void TouchController::OnDrag(glm::vec2 t, float jump) {
    if (!b_CanTouch) return;
    if (!b_CanDrag) {
        // The finger is followed without moving the aim, so the first drag after the sight opens
        // continues from where the finger is.
        OldScreenPoint = t;
        return;
    }
    // The step covers the whole gap between finger and trailing point. `jump` enters only the aim,
    // so a kick never shifts the finger reference.
    const glm::vec2 step((t.x - OldScreenPoint.x) * f_sensitivity, (t.y - OldScreenPoint.y) * f_sensitivity + jump);
    touch_offects = step;
    // The share of the gap covered this frame, capped at 1 so a long frame can't overshoot. With c
    // at 0.25, a 40 pixel gap and both gains at 1, the aim and the trailing point each move 10,
    // leaving 30 for the next frame.
    const float c = std::clamp(engine::Time::Get().deltaTime() * GameSetting::Instance().CamareSmoothFactor, 0.0f, 1.0f);
    StartScreenPoint += step * CamareRotationSpeed * c;
    OldScreenPoint += (t - OldScreenPoint) * c;
    // std::clamp needs its bounds in order, and negative fractions would swap the edges, hence the
    // min and max.
    StartScreenPoint.x = std::clamp(StartScreenPoint.x, std::min(offect_left, offect_right), std::max(offect_left, offect_right));
    StartScreenPoint.y = std::clamp(StartScreenPoint.y, std::min(offect_down, offect_top), std::max(offect_down, offect_top));
    // A box of no size gives no angle rather than a division by zero.
    const float across = offect_left + offect_right;
    const float high = offect_top + offect_down;
    // With equal left and right fractions the two edges add up to the screen width, so the angle
    // at an edge equals the fraction: width 1000 and fractions of 0.5 give 2 * (750 - 500) / 1000
    // = 0.5.
    Angle.x = across != 0 ? 2 * (StartScreenPoint.x - ScreenCenter.x) / across : 0.0f;
    Angle.y = high != 0 ? -2 * (StartScreenPoint.y - ScreenCenter.y) / high : 0.0f;
    OnTouchMove(Angle, StartScreenPoint, PositionConvert(rectTransform.Get(), StartScreenPoint));
}

void TouchController::OnPointerUp(glm::vec2 /*t*/) {
    if (!b_CanTouch) return;
    b_Down = false;
    OnTouchUp(StartScreenPoint, PositionConvert(rectTransform.Get(), StartScreenPoint));
}

glm::vec2 TouchController::PositionConvert(engine::RectTransform* rect, glm::vec2 pos) {
    if (!TheCanvas)
        if (engine::GameObject* canvas = FindByName(gameObject()->world(), "Canvas"))
            TheCanvas = canvas->GetComponent<engine::Canvas>();
    glm::vec2 local(0.0f);
    // A failed conversion gives zero instead of whatever the call left in `local`.
    if (rect && !rect->ScreenPointToLocalPoint(pos, local)) local = glm::vec2(0.0f);
    return local;
}

// Ends the press without raising the release event, so subscribers hear nothing of it.
void TouchController::ResetTouch() {
    b_Down = false;
    StartScreenPoint = ScreenCenter;
}

// The events are raised from these virtual methods, so an override has to call the base version if
// subscribers are still to be told.
void TouchController::OnTouchDown(glm::vec2 screen, glm::vec2 uiPos) {
    ED_OnTouchDown.Invoke(screen, uiPos);
}

void TouchController::OnTouchUp(glm::vec2 screen, glm::vec2 uiPos) {
    ED_OnTouchUp.Invoke(screen, uiPos);
}

void TouchController::OnTouchMove(glm::vec2 angle, glm::vec2 screen, glm::vec2 uiPos) {
    ED_OnTouchMove.Invoke(angle, screen, uiPos);
}

void TouchController::OnTouchRotation(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    ED_OnTouchRotation.Invoke(a, b, c);
}

}  // namespace game
