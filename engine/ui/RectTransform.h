#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Canvas;

// An axis-aligned rectangle in some local space.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    // Edges included.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// The rectangle of a UI element, relative to the rectangle of its parent element.
//
// The object's Transform stays its placement; this component computes the rectangle from anchors,
// pivot, anchored position and size delta, and keeps the Transform's local position in step, so
// `transform()->position()` of a UI object is the world position of its pivot (for screen-space
// canvases that is the pixel position on screen, y up). Local rotation and scale are the Transform's.
//
//  - Anchors (fractions of the parent's rectangle) give an anchor box; the rectangle's size is the
//    anchor box's size plus `sizeDelta`. The pivot (fraction of the own rectangle) sits at
//    `anchoredPosition` from the anchor reference point, the point of the anchor box at the pivot's
//    fractions. The local rectangle has the pivot at its origin.
//  - Whoever moves the Transform directly (a tween of the local position, a re-parent keeping the world
//    position) moves the element: the anchored position is taken back from the Transform the next time
//    the rectangle is used, so both stay one value. The z of the local position is never touched.
//  - When the parent's rectangle changes (window resize, a layout), the anchored position is kept and
//    the local position follows at the next layout pass or query; setters apply at once.
//  - Read from data, the anchored position is the master and the Transform is brought in step with it.
//  - An object without a parent element lays out against an empty rectangle at its parent's origin;
//    the root of a canvas is sized and placed by its Canvas.
class RectTransform : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    glm::vec2 anchorMin() const { return m_anchorMin; }
    glm::vec2 anchorMax() const { return m_anchorMax; }
    glm::vec2 pivot() const { return m_pivot; }
    glm::vec2 sizeDelta() const { return m_sizeDelta; }
    glm::vec2 anchoredPosition() const;

    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    // Changing the pivot keeps the anchored position: the rectangle moves around the new pivot.
    void SetPivot(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    // Sets the size along one axis as the current anchors allow (the size delta is adjusted).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in the object's local space (pivot at the origin).
    Rect rect() const;
    glm::vec2 size() const { return rect().size(); }
    // The rectangle of the parent element in the parent's local space (empty without one).
    Rect parentRect() const;

    // Corners in world space, in the order bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetWorldCorners();
    std::array<glm::vec3, 4> GetLocalCorners() const;
    // The world-space rectangle's bounds projected onto the screen plane (x, y): for screen-space
    // canvases, the element's pixels on screen.
    Rect ScreenRect();

    // Converts a screen point (pixels, y up) into this rectangle's local space, by meeting the ray
    // through the point with the element's plane; false when the element is edge-on to the screen.
    // Canvases in camera mode fill their camera's view, so the same conversion holds for them.
    bool ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& localPoint);
    bool ContainsScreenPoint(glm::vec2 screenPoint);

    // Brings the Transform's local position in step with the layout (and takes over a direct move of
    // the Transform). The ancestors are brought in step first by SyncChain.
    void Sync();
    void SyncChain();
    // ContainsScreenPoint for a walk down the tree that has brought every ancestor in step already.
    bool ContainsScreenPointInStep(glm::vec2 screenPoint);
    // The object's RectTransform, found without trying the Transform (cheaper than GetComponent).
    static RectTransform* Of(const GameObject& go);

    // The nearest enabled canvas on this object or above it, or null.
    Canvas* canvas() const;
    // The parent element, or null.
    RectTransform* parentRectTransform() const;

    void Fields(FieldArchive& archive) override;

    // While one is alive (on this thread), rectangles are computed once and kept until any element's
    // layout values change: the event system's passes and ray-casts use it so that deep trees cost one
    // computation per element. Outside a scope every query computes afresh, so reparenting and direct
    // changes of canvas settings are always seen.
    class CacheScope {
    public:
        CacheScope();
        ~CacheScope();
        CacheScope(const CacheScope&) = delete;
        CacheScope& operator=(const CacheScope&) = delete;
    };

protected:
    void Awake() override;

private:
    friend class Canvas;
    static void LayoutChanged();
    bool LocalPointInStep(glm::vec2 screenPoint, glm::vec2& localPoint) const;
    Canvas* RootCanvasHere() const;
    Rect ComputeRect() const;
    glm::vec2 AnchorReference() const;
    void AbsorbTransformMove() const;

    glm::vec2 m_anchorMin{0.5f, 0.5f};
    glm::vec2 m_anchorMax{0.5f, 0.5f};
    mutable glm::vec2 m_anchoredPosition{0.0f};
    glm::vec2 m_sizeDelta{100.0f, 100.0f};
    glm::vec2 m_pivot{0.5f, 0.5f};

    // What the last sync wrote: a different local position now means somebody moved the Transform.
    mutable bool m_synced = false;
    mutable glm::vec2 m_lastLocal{0.0f};
    mutable glm::vec2 m_lastReference{0.0f};
    mutable Ref<Transform> m_lastParent;

    mutable std::uint64_t m_cacheEpoch = 0;
    mutable Rect m_cachedRect;
    std::uint64_t m_placedEpoch = 0;
    Ref<Canvas> m_canvasHere;  // the Canvas on this object, once it woke
};

}  // namespace engine
