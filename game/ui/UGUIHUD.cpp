/*
 * Turns the scene target's position into an anchored position on the canvas. SuperOnAwake finds
 * the rectangle and the canvas, FixedUpdate rereads the canvas size and then calls Follow, and
 * OnEnable calls Follow too, so the element need not wait at its old place for the next physics
 * step.
 */
#include "game/ui/UGUIHUD.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"

namespace game {

COLOSSUS_COMPONENT(UGUIHUD);

void UGUIHUD::Fields(engine::FieldArchive& archive) {
    UITool::Fields(archive);
    archive.Field("Tager", Tager);
    archive.Field("f_Smooth", f_Smooth);
    archive.Field("Rect_HUDUI", Rect_HUDUI);
}

void UGUIHUD::SuperOnAwake() {
    if (!Rect_HUDUI) Rect_HUDUI = GetComponent<engine::RectTransform>();
    if (engine::GameObject* canvas = FindByName(gameObject()->world(), "Canvas"))
        sCanvas = canvas->GetComponent<engine::RectTransform>();
    RefreshCanvasSize();
}

void UGUIHUD::OnEnable() {
    UITool::OnEnable();
    if (Tager && Rect_HUDUI) Follow();
}

void UGUIHUD::RefreshCanvasSize() {
    if (sCanvas) CanvasSizeDelta = sCanvas->size();
}

void UGUIHUD::FixedUpdate() {
    RefreshCanvasSize();
    if (!Tager || !Rect_HUDUI) return;
    if (Tager->gameObject()->activeInHierarchy()) {
        Follow();
    } else {
        // Only the children are hidden; this object itself stays active.
        for (engine::Transform* child : transform()->children())
            child->gameObject()->SetActive(false);
    }
}

void UGUIHUD::Follow() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !Tager || !Rect_HUDUI) return;
    const glm::vec3 vp = camera->WorldToViewportPoint(Tager->position());
    // A viewport point of (0.5, 0.25) on a 1920 by 1080 canvas gives (960, 270).
    HUDPos = glm::vec2(vp.x, vp.y) * CanvasSizeDelta;
    Rect_HUDUI->SetAnchoredPosition(HUDPos);
}

}  // namespace game
