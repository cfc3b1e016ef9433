/*
 * Scrolls a content element inside a view by dragging, coasting and springing back. The drag
 * handlers place the content straight from the pointer, while LateUpdate turns that motion into a
 * velocity and, once the drag is over, carries it on or pulls the content back to the edges. Both
 * rest on the bounds that UpdateBounds measures in the view's space. CalculateOffset reads the
 * stored bounds as they are, so they must be refreshed before it is used. LateUpdate ends by
 * comparing the state with the last one recorded and reports a change through onValueChanged.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

COLOSSUS_COMPONENT(ScrollRect);

namespace {
bool SameRect(const Rect& a, const Rect& b) {
    return a.min == b.min && a.max == b.max;
}

// A critically damped spring towards `target` (the standard game-engine smoothing).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below defined when the elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x), the share of the distance left after this step.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // The step passed the target, so it lands there and stops: going from 0 to 10, an output of
    // 10.2 becomes 10 with no velocity.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}
}  // namespace

RectTransform* ScrollRect::viewRect() const {
    // Without a viewport, the object's own rectangle is the view.
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    RectTransform* c = content.Get();
    m_viewBounds = view ? view->rect() : Rect{};
    if (!c || !view) {
        m_contentBounds = Rect{};
        return;
    }
    // The content's corners in the viewport's space.
    const auto corners = c->GetWorldCorners();
    // The view need not be an ancestor of the content, so its own chain is synced before its
    // matrix is used.
    view->SyncChain();
    const Transform* vt = view->transform();
    Rect b{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
    for (const glm::vec3& w : corners) {
        const glm::vec2 p(vt->InverseTransformPoint(w));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    // Content smaller than the view counts as the view's size, grown around the content's pivot.
    glm::vec2 size = b.size(), centre = b.center();
    const glm::vec2 excess = m_viewBounds.size() - size;
    const glm::vec2 pivot = c->pivot();
    for (int i = 0; i < 2; ++i)
        if (excess[i] > 0) {
            // With a view 400 tall and content from 0 to 100 with pivot 1, the excess is 300 and
            // the centre moves from 50 to -100. The bounds become -300 to 100, so the top edge
            // stays put.
            centre[i] -= excess[i] * (pivot[i] - 0.5f);
            size[i] = m_viewBounds.size()[i];
        }
    m_contentBounds = Rect{centre - size * 0.5f, centre + size * 0.5f};
}

// Returns the correction that closes the gap between content and view edge after the content has
// moved by delta. With a view from 0 to 400 and content moved to 30 to 630, offset.x is -30. The
// 0.001 tolerance keeps rounding errors from counting as gaps.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted) return offset;
    glm::vec2 min = m_contentBounds.min, max = m_contentBounds.max;
    if (horizontal) {
        min.x += delta.x;
        max.x += delta.x;
        const float maxOffset = m_viewBounds.max.x - max.x;
        const float minOffset = m_viewBounds.min.x - min.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        min.y += delta.y;
        max.y += delta.y;
        const float maxOffset = m_viewBounds.max.y - max.y;
        const float minOffset = m_viewBounds.min.y - min.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // Grows ever more slowly and approaches viewSize: a stretch of 100 in a view of 400 gives
    // about 48, and the sign follows overStretching.
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    const glm::vec2 current = c->anchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    // Bounds are measured again only after a real move, so they match the content when this
    // returns.
    if (position != current) {
        c->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    m_velocity = glm::vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    UpdateBounds();
    RectTransform* view = viewRect();
    // From the press, so the content keeps up with the finger over the drag threshold too.
    m_pointerStartLocal = glm::vec2(0.0f);
    if (view) view->ScreenPointToLocalPoint(e.pressPosition, m_pointerStartLocal);
    m_contentStartPosition = content->anchoredPosition();
    m_dragging = true;
    onBeginDrag.Invoke(e);
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!m_dragging || !isActiveAndEnabled() || !content) return;
    RectTransform* view = viewRect();
    glm::vec2 local;
    if (!view || !view->ScreenPointToLocalPoint(e.position, local)) return;
    UpdateBounds();
    // Worked out from the start of the drag and not from the last event, so the resistance at an
    // edge does not add up, and moving the pointer back retraces the same path.
    glm::vec2 position = m_contentStartPosition + (local - m_pointerStartLocal);
    const glm::vec2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        // The offset has already put the content at the edge; this lets it out again by the damped
        // amount. Pulled 100 past the edge of a view of 400, it shows about 48.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, m_viewBounds.width());
        if (offset.y != 0) position.y -= RubberDelta(offset.y, m_viewBounds.height());
    }
    SetContentAnchoredPosition(position);
    onDrag.Invoke(e);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (!m_dragging) return;
    // The velocity is kept, so LateUpdate can let the content coast from here.
    m_dragging = false;
    onEndDrag.Invoke(e);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    // Unscaled time keeps the scrolling independent of the time scale.
    const float dt = gameObject()->world().time().unscaledDeltaTime();
    const glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    if (dt > 0) {
        if (!m_dragging && (offset != glm::vec2(0.0f) || m_velocity != glm::vec2(0.0f))) {
            const glm::vec2 current = c->anchoredPosition();
            glm::vec2 position = current;
            for (int axis = 0; axis < 2; ++axis) {
                if (movementType == MovementType::Elastic && offset[axis] != 0) {
                    float speed = m_velocity[axis];
                    position[axis] =
                        SmoothDamp(current[axis], current[axis] + offset[axis], speed, elasticity, dt);
                    if (std::abs(speed) < 1) speed = 0;
                    m_velocity[axis] = speed;
                } else if (inertia) {
                    // Raising the rate to dt makes the slowing independent of the frame rate: at a
                    // rate of 0.25, a velocity of 800 is 400 after half a second and 200 after
                    // one.
                    m_velocity[axis] *= std::pow(decelerationRate, dt);
                    // Cutting off slow motion lets the velocity reach exactly zero, so the block
                    // is skipped once the content rests.
                    if (std::abs(m_velocity[axis]) < 1) m_velocity[axis] = 0;
                    position[axis] += m_velocity[axis] * dt;
                } else {
                    m_velocity[axis] = 0;
                }
            }
            // The stored bounds still belong to current, so the planned move is passed as delta
            // and any overshoot is removed before it is applied.
            if (movementType == MovementType::Clamped) position += CalculateOffset(position - current);
            SetContentAnchoredPosition(position);
        }
        if (m_dragging && inertia) {
            const glm::vec2 newVelocity = (c->anchoredPosition() - m_prevPosition) / dt;
            // Smooths out uneven pointer steps: at 60 frames a second each frame takes over about
            // a sixth of the new velocity, and from 0.1 seconds upwards all of it.
            m_velocity = glm::mix(m_velocity, newVelocity, std::min(1.0f, dt * 10.0f));
        }
    }
    if (!horizontal) m_velocity.x = 0;
    if (!vertical) m_velocity.y = 0;
    const glm::vec2 now = c->anchoredPosition();
    if (!m_havePrev || !SameRect(m_viewBounds, m_prevViewBounds) ||
        !SameRect(m_contentBounds, m_prevContentBounds) || now != m_prevPosition) {
        // The first pass only records the state, so no change is reported for the initial layout.
        const bool report = m_havePrev;
        m_prevViewBounds = m_viewBounds;
        m_prevContentBounds = m_contentBounds;
        m_prevPosition = now;
        m_havePrev = true;
        // Invoked after the state is stored, so a move made by a listener is noticed in the next
        // LateUpdate.
        if (report) onValueChanged.Invoke(normalizedPosition());
    }
}

void ScrollRect::OnDisable() {
    // Drops the drag without onEndDrag; later drag and end events are ignored until a new drag
    // begins.
    m_dragging = false;
    m_velocity = glm::vec2(0.0f);
}

glm::vec2 ScrollRect::normalizedPosition() {
    UpdateBounds();
    glm::vec2 out(0.0f);
    for (int i = 0; i < 2; ++i) {
        const float hidden = m_contentBounds.size()[i] - m_viewBounds.size()[i];
        // With nothing hidden there is no range to divide by, so the result is just 0 or 1.
        if (hidden <= 0.001f)
            out[i] = m_viewBounds.min[i] > m_contentBounds.min[i] + 0.001f ? 1.0f : 0.0f;
        else
            out[i] = (m_viewBounds.min[i] - m_contentBounds.min[i]) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 value) {
    SetNormalizedPositionOn(value.x, 0);
    SetNormalizedPositionOn(value.y, 1);
}

// Moves the content even on an axis whose scrolling is switched off, and does not clamp the value.
void ScrollRect::SetNormalizedPositionOn(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    const float hidden = m_contentBounds.size()[axis] - m_viewBounds.size()[axis];
    const float wantMin = m_viewBounds.min[axis] - value * hidden;
    glm::vec2 position = c->anchoredPosition();
    // With value 0.25, 600 hidden and the view starting at 0, the content should start at -150; if
    // it starts at -300, it moves by 150.
    const float next = position[axis] + wantMin - m_contentBounds.min[axis];
    if (std::abs(next - position[axis]) > 0.01f) {
        position[axis] = next;
        c->SetAnchoredPosition(position);
        m_velocity[axis] = 0;
        UpdateBounds();
    }
}

// Velocity, drag state and remembered bounds are not archived, only the settings.
void ScrollRect::Fields(FieldArchive& a) {
    Component::Fields(a);
    a.Field("content", content);
    a.Field("viewport", viewport);
    a.Field("horizontal", horizontal);
    a.Field("vertical", vertical);
    a.Field("movementType", movementType);
    a.Field("elasticity", elasticity);
    a.Field("inertia", inertia);
    a.Field("decelerationRate", decelerationRate);
}

}  // namespace engine
