/*
 * Keeps a bar's fill, its text and, if asked, its rectangle's size in step with one number. The
 * per-frame glide and the tween both end in SetValue, which alone writes the three. LinerAdd only
 * stores a target that Update then approaches, while LerpAdd hands the work to the tween system
 * and leaves nowValue and toValue alone.
 */
#include "game/ui/SliderProgressBars.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/tween/Tweens.h"

namespace game {

COLOSSUS_COMPONENT(SliderProgressBars);

void SliderProgressBars::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("size", size);
    archive.Field("FillRect", FillRect);
    archive.Field("tx_Progress", tx_Progress);
    archive.Field("unit", unit);
    archive.Field("fillMethod", fillMethod);
    archive.Field("b_UpdateValue", b_UpdateValue);
    archive.Field("progress", progress);
    archive.Field("b_SizeProgress", b_SizeProgress);
    archive.Field("v_StartSize", v_StartSize);
    archive.Field("MaxValue", MaxValue);
    archive.Field("TweenSpeed", TweenSpeed);
    archive.Field("nowValue", nowValue);
    archive.Field("toValue", toValue);
}

void SliderProgressBars::Start() {
    if (FillRect) {
        FillRect->type = engine::Image::Type::Filled;
        FillRect->fillMethod =
            fillMethod == 1 ? engine::Image::FillMethod::Vertical : engine::Image::FillMethod::Horizontal;
    }
    SetValue(progress);
}

void SliderProgressBars::SetValue(float v) {
    progress = std::min(v, MaxValue);
    float fill = 0;
    std::string shown;
    // With MaxValue 200 and v 50 the fill is 0.25 and the text starts with 50; the cast drops
    // decimals, so 50.9 also shows 50.
    if (MaxValue > 1) {
        fill = progress / MaxValue;
        shown = std::to_string(static_cast<long long>(progress)) + unit;
    } else {
        fill = v;
        shown = std::to_string(static_cast<long long>(fill * 100.0f)) + unit;
    }
    if (FillRect) FillRect->SetFillAmount(fill);
    if (tx_Progress) tx_Progress->SetText(shown);
    if (b_SizeProgress && size) {
        const float f = MaxValue > 1 ? progress / MaxValue : progress;
        size->SetSizeDelta(fillMethod == 1 ? glm::vec2(v_StartSize.x, f * v_StartSize.y)
                                           : glm::vec2(f * v_StartSize.x, v_StartSize.y));
    }
}

void SliderProgressBars::LinerAdd(float value) {
    // Starts the glide at the value now shown, not where an earlier glide left nowValue.
    nowValue = progress;
    toValue = std::min(MaxValue, value);
}

void SliderProgressBars::Update() {
    if (!b_UpdateValue || progress == toValue) return;
    // At 0.02 s per frame and TweenSpeed 3, t is 0.06, so each frame covers 6% of what is left;
    // the clamp keeps a long frame from overshooting.
    const float t = std::clamp(engine::Time::Get().deltaTime() * TweenSpeed, 0.0f, 1.0f);
    nowValue = nowValue + (toValue - nowValue) * t;
    SetValue(nowValue);
}

void SliderProgressBars::LerpAdd(float value, std::function<void()> callback) {
    // Ends the earlier tween first, or two would write progress at once.
    engine::Tweens::Kill(engine::TweenId(this));
    const float from = progress;
    const bool up = value >= from;
    // From 2 to 5 with TweenSpeed 3 this gives 9 seconds: a larger TweenSpeed is slower here but
    // faster in Update.
    const float duration = TweenSpeed * std::fabs(value - from);
    engine::Ref<SliderProgressBars> self(this);
    engine::Tweens::To<float>([from] { return from; },
                              [self, up](float x) {
                                  if (!self) return;
                                  // Skips a step that would move back, for example when SetValue
                                  // has already taken progress past x.
                                  if (up ? x >= self->progress : x <= self->progress) self->SetValue(x);
                              },
                              value, duration)
        .SetEase(engine::Ease::Linear)
        .SetId(engine::TweenId(this))
        .SetTarget(this)
        .OnComplete(std::move(callback));
}

}  // namespace game
