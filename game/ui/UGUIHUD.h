#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UITool.h"

namespace game {

// A screen-space element that follows a scene object: every physics step it puts itself where the
// main camera sees its target (`Tager`), in the coordinates of the main canvas "Canvas".
class UGUIHUD : public UITool {
public:
    engine::Ref<engine::Transform> Tager;
    // Kept for the designers; the follow does not smooth.
    float f_Smooth = 20;
    engine::Ref<engine::RectTransform> Rect_HUDUI;
    engine::Ref<engine::RectTransform> sCanvas;
    bool b_first = false;
    glm::vec2 HUDPos{0.0f};
    glm::vec2 CanvasSizeDelta{0.0f};

    void HUDFollow(engine::Transform* node) { Tager = node; }

    void Fields(engine::FieldArchive& archive) override;

protected:
    void SuperOnAwake() override;
    void SuperOnStart() override {}
    void OnEnable() override;
    void FixedUpdate() override;
    // Places the element at the target's viewport position × the canvas size.
    virtual void Follow();
    void RefreshCanvasSize();
};

}  // namespace game
