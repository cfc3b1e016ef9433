#pragma once

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

// A value between `minValue` and `maxValue` shown as a fill: `fillRect` is stretched from the start
// edge of its parent to the value's fraction (or, when it carries a filled Image, that image's fill
// amount is set instead), and `handleRect` is anchored at the fraction. Progress bars use it without
// interaction; while interactable, a press or drag on it sets the value from the pointer.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    ED_Void_F onValueChanged;

    float GetValue() const;
    // Clamped into the range (and rounded with wholeNumbers); listeners run when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

    void Fields(FieldArchive& archive) override;

protected:
    void Awake() override;

private:
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(PointerEventData& eventData);
};

}  // namespace engine
