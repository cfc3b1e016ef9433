#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/CommonInheritTool.h"

namespace game {

// A value bar with a text. With `MaxValue` above 1 the value is a count (fill = progress ÷ MaxValue,
// text = its whole part + unit); at 1 or below it is a fraction (text = the whole part of fill × 100 +
// unit, so "%" shows a percentage). Values above MaxValue are held at it.
class SliderProgressBars : public CommonInheritTool {
public:
    engine::Ref<engine::RectTransform> size;
    engine::Ref<engine::Image> FillRect;
    engine::Ref<engine::Text> tx_Progress;
    std::string unit = "%";
    int fillMethod = 0;  // 0 horizontal, 1 vertical
    bool b_UpdateValue = false;
    float progress = 1;
    bool b_SizeProgress = false;
    glm::vec2 v_StartSize{0.0f};
    float MaxValue = 1;
    float TweenSpeed = 3;
    float nowValue = 0;
    float toValue = 0;

    float Value() const { return progress; }
    void SetValue(float v);
    // Glides towards `value` every frame (while b_UpdateValue) by Lerp with frame time × TweenSpeed.
    void LinerAdd(float value);
    // A linear tween from the current value to `value` over TweenSpeed × |difference| seconds; each step
    // only ever moves towards `value`. A new call replaces a running one. `callback` runs at the end.
    void LerpAdd(float value, std::function<void()> callback = {});

    void Fields(engine::FieldArchive& archive) override;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
