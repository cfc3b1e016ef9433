#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct PointerEventData;

// A scroll view: dragging moves `content` (a child of `viewport`, or of this object without one)
// under the viewport, horizontally and/or vertically.
//  - Movement: Unrestricted lets the content go anywhere; Elastic lets it overshoot with growing
//    resistance and springs it back (over `elasticity` seconds) after the drag; Clamped keeps it in.
//  - Inertia: after a drag the content glides on with the drag's velocity, which decays by
//    `decelerationRate` per second (the fraction left after one second) until it is below 1 unit/s.
//  - The normalised position is 0..1 per axis (0 = left / bottom edge of the content in view).
//  - Drag events reach every handler on this object (PageView, ListToCenter live next to it); the
//    `onBeginDrag`/`onDrag`/`onEndDrag` delegates report them too, after the scroll view moved.
// Gliding and springing run in LateUpdate on real time.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;

    ED_Void_V1 onValueChanged;
    Delegate<void(PointerEventData&)> onBeginDrag;
    Delegate<void(PointerEventData&)> onDrag;
    Delegate<void(PointerEventData&)> onEndDrag;

    glm::vec2 velocity() const { return m_velocity; }
    void SetVelocity(glm::vec2 v) { m_velocity = v; }
    void StopMovement() { m_velocity = glm::vec2(0.0f); }
    bool dragging() const { return m_dragging; }

    glm::vec2 normalizedPosition();
    void SetNormalizedPosition(glm::vec2 value);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionOn(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPositionOn(value, 1); }

    // The viewport's rectangle (this object's without a viewport).
    RectTransform* viewRect() const;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    void Fields(FieldArchive& archive) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    void UpdateBounds();
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentAnchoredPosition(glm::vec2 position);
    void SetNormalizedPositionOn(float value, int axis);
    static float RubberDelta(float overStretching, float viewSize);

    Rect m_viewBounds;
    Rect m_contentBounds;
    Rect m_prevViewBounds;
    Rect m_prevContentBounds;
    glm::vec2 m_prevPosition{0.0f};
    bool m_havePrev = false;
    glm::vec2 m_velocity{0.0f};
    bool m_dragging = false;
    glm::vec2 m_pointerStartLocal{0.0f};
    glm::vec2 m_contentStartPosition{0.0f};
};

}  // namespace engine
