/*
 * Keeps a number inside a range and mirrors it into the anchors of a fill and a handle. A press or
 * drag is turned into a fraction of the track, then into a value, and ends in the same Set that
 * calls from code use, so clamping, redrawing and notifying stay in one place. The public fields
 * can also be written directly, which is why reading clamps again.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

COLOSSUS_COMPONENT(Slider);

float Slider::ClampValue(float v) const {
    // std::clamp requires lo <= hi, so the bounds are sorted first and a range running from 10
    // down to 0 still works.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::GetValue() const {
    return ClampValue(value);
}
void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero below. A descending range needs no special case: 10 to 0
    // at 7.5 gives -2.5 / -10 = 0.25.
    if (maxValue == minValue) return 0;
    return std::clamp((GetValue() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(v, 0.0f, 1.0f));
}

void Slider::Set(float v, bool notify) {
    const float next = ClampValue(v);
    const bool changed = next != value;
    // Stored before the listeners run, so one that reads the slider sees the new value.
    value = next;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value);
}

void Slider::UpdateVisuals() {
    const float f = normalizedValue();
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    if (RectTransform* fill = fillRect.Get()) {
        Image* image = fill->GetComponent<Image>();
        if (image && image->type == Image::Type::Filled) {
            image->SetFillAmount(f);
        } else {
            // At a fraction of 0.25, left to right spans 0 to 0.25 and right to left spans 0.75 to
            // 1; the other axis stays fully stretched.
            glm::vec2 min(0.0f), max(1.0f);
            if (reverse)
                min[axis] = 1.0f - f;
            else
                max[axis] = f;
            fill->SetAnchors(min, max);
        }
    }
    if (RectTransform* handle = handleRect.Get()) {
        glm::vec2 min(0.0f), max(1.0f);
        min[axis] = max[axis] = reverse ? 1.0f - f : f;
        handle->SetAnchors(min, max);
    }
}

void Slider::SetFromPointer(PointerEventData& e) {
    RectTransform* area = nullptr;
    // The fill itself shrinks with the value, so its parent serves as the track to measure
    // against.
    if (RectTransform* fill = fillRect.Get()) area = fill->parentRectTransform();
    if (!area) area = GetComponent<RectTransform>();
    glm::vec2 local;
    if (!area || !area->ScreenPointToLocalPoint(e.position, local)) return;
    const Rect r = area->rect();
    const int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    if (r.size()[axis] <= 0) return;
    float f = std::clamp((local[axis] - r.min[axis]) / r.size()[axis], 0.0f, 1.0f);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) f = 1.0f - f;
    SetNormalizedValue(f);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (isActiveAndEnabled() && IsInteractable()) SetFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (isActiveAndEnabled() && IsInteractable()) SetFromPointer(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

void Slider::Awake() {
    // Loaded data may lie outside the range; it is corrected here without notifying listeners.
    value = ClampValue(value);
    UpdateVisuals();
}

void Slider::Fields(FieldArchive& a) {
    Selectable::Fields(a);
    a.Field("fillRect", fillRect);
    a.Field("handleRect", handleRect);
    a.Field("direction", direction);
    a.Field("minValue", minValue);
    a.Field("maxValue", maxValue);
    a.Field("wholeNumbers", wholeNumbers);
    a.Field("value", value);
}

}  // namespace engine
