/*
 * Places a giant's health bar, or the arrow that stands in for it, on the canvas. Each fixed step
 * FixedUpdate refreshes the cached canvas size, switches the whole HUD off once its target is
 * gone, and otherwise hands over to Follow, which projects the target and picks bar or arrow. The
 * setters store flags that these steps read back, so a caller's choice outlasts the current step.
 */
#include "game/enemies/HPHUD.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/enemies/BodyPart.h"
#include "game/enemies/CharacterController.h"
#include "game/services/SKUtils.h"

namespace game {

COLOSSUS_COMPONENT(HPHUD);

void HPHUD::Fields(engine::FieldArchive& archive) {
    UGUIHUD::Fields(archive);
    archive.Field("rect_pointing", rect_pointing);
    archive.Field("rect_aim", rect_aim);
    archive.Field("slider_hp", slider_hp);
    archive.Field("b_showAim", b_showAim);
    archive.Field("b_showHUD", b_showHUD);
    archive.Field("b_showPoint", b_showPoint);
}

void HPHUD::LoadHp(float hp, float maxhp) {
    if (SliderProgressBars* slider = slider_hp.Get()) {
        slider->MaxValue = maxhp;
        slider->SetValue(hp);
    }
}

// With no slider there is nothing to animate, so the callback runs at once and a caller waiting on
// it still continues.
void HPHUD::UpdateHp(float hp, engine::ED_Void callback) {
    if (SliderProgressBars* slider = slider_hp.Get())
        slider->LerpAdd(hp, [callback] { callback.Invoke(); });
    else
        callback.Invoke();
}

void HPHUD::SetHUDActive(bool active) {
    b_showHUD = active;
    if (slider_hp) slider_hp->gameObject()->SetActive(active);
}

void HPHUD::SetAimActive(bool active) {
    b_showAim = active;
}

void HPHUD::SetPointctive(bool active) {
    b_showPoint = active;
    if (rect_pointing) rect_pointing->gameObject()->SetActive(active);
}

void HPHUD::FixedUpdate() {
    if (sCanvas) {
        const glm::vec2 size = sCanvas->size();
        const glm::vec2 d = size - CanvasSizeDelta;
        // The test is on the squared difference, so size changes under 0.00001 units are ignored.
        if (glm::dot(d, d) >= 1e-10f) CanvasSizeDelta = size;
    }
    if (!Tager) {
        gameObject()->SetActive(false);
        return;
    }
    // Reads the arrow as Follow left it in an earlier step, so the aim marker reacts to a change
    // one step late.
    const bool arrowHidden = !rect_pointing || !rect_pointing->gameObject()->activeSelf();
    if (rect_aim) rect_aim->gameObject()->SetActive(b_showAim && arrowHidden);
    if (SKUtils::ContainsNaN(Tager->position(), "6")) {
        if (auto* giant = Tager->GetComponentInParent<CharacterController>(true))
            giant->DropOutBody(BodyPart::None, 9999, glm::vec3(0.0f), glm::vec3(0.0f));
        engine::Log::Error("Kill Giants When NaN");
        // Leaving before Follow keeps the NaN out of the canvas position.
        return;
    }
    Follow();
}

void HPHUD::Follow() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !Tager || !Rect_HUDUI) return;
    const glm::vec3 world = Tager->position();
    glm::vec3 vp = camera->WorldToViewportPoint(world);
    // Behind the camera the projection mirrors: flip it so the arrow still points the right way.
    const bool behind = vp.z < 0;
    // For example, (0.2, 0.4, -3) becomes (0.8, 0.6, 3).
    if (behind) vp = glm::vec3(1.0f - vp.x, 1.0f - vp.y, -vp.z);
    glm::vec2 pos = glm::vec2(vp.x, vp.y) * CanvasSizeDelta;
    const bool offScreen = behind || pos.x < 0 || pos.y < 0 || pos.x > CanvasSizeDelta.x || pos.y > CanvasSizeDelta.y;
    if (offScreen) {
        // The direction is taken from the unclamped point, because clamping would bend it near the
        // corners.
        const glm::vec2 unclamped = pos;
        pos = glm::clamp(pos, glm::vec2(0.0f), CanvasSizeDelta);
        if (rect_pointing) {
            // The arrow points from the canvas centre out towards the giant.
            const glm::vec2 dir = unclamped - CanvasSizeDelta * 0.5f;
            // atan2 gives 0 for right and 90 for up, so a giant straight above leaves the arrow
            // unrotated and one to the right turns it by -90.
            const float angle = glm::degrees(std::atan2(dir.y, dir.x)) - 90.0f;
            rect_pointing->transform()->SetLocalEulerAngles(glm::vec3(0, 0, angle));
            if (b_showPoint) rect_pointing->gameObject()->SetActive(true);
        }
        // The bar is touched only while b_showHUD is set, so one hidden through SetHUDActive stays
        // hidden when the giant comes back on screen.
        if (b_showHUD && slider_hp) slider_hp->gameObject()->SetActive(false);
    } else {
        if (rect_pointing) rect_pointing->gameObject()->SetActive(false);
        if (b_showHUD && slider_hp) slider_hp->gameObject()->SetActive(true);
    }
    const float distance = glm::length(world - camera->transform()->position());
    // Nearness lifts the HUD: 200 units at distance 0, 150 at 25, none from 100 on.
    pos.y += std::max(0.0f, 100.0f - distance) / 100.0f * 200.0f;
    HUDPos = pos;
    Rect_HUDUI->SetAnchoredPosition(pos);
}

}  // namespace game
