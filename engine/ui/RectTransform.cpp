/*
 * Computes a UI element's rectangle by recursing up its parent elements to the root canvas, and
 * reconciles the element's position with its Transform in both directions. The layout setters
 * absorb a pending Transform move, store their value and end in Sync, which writes the local
 * position and remembers it for the next comparison. World-corner and screen-point queries need
 * the ancestors in step before they read a matrix. Cached rectangles are matched against a
 * per-thread epoch, which advances when an outermost CacheScope opens or layout values change
 * inside one.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"
#include "engine/ui/Canvas.h"

namespace engine {

COLOSSUS_COMPONENT(RectTransform);

namespace {
// Starts at 1 while the members' epochs start at 0, so a new element can't match it and computes
// on first use.
thread_local std::uint64_t t_epoch = 1;
thread_local int t_scopes = 0;

}  // namespace

RectTransform* RectTransform::Of(const GameObject& go) {
    const Transform* t = go.transform();
    for (const auto& c : go.components()) {
        if (c.get() == t) continue;
        if (auto* rt = ComponentType::Cast<RectTransform>(c.get()); rt && !rt->IsDestroying()) return rt;
    }
    return nullptr;
}

Canvas* RectTransform::RootCanvasHere() const {
    if (!gameObject()) return nullptr;
    // Bound when the object's Canvas wakes; until then (while a template is being built) the object
    // lays out as a plain element from its stored values.
    Canvas* c = m_canvasHere.Get();
    // A nested or disabled canvas gives null, so its object is laid out from its anchors like a
    // plain element.
    return c && c->enabled() && c->isRootCanvas() ? c : nullptr;
}

RectTransform* RectTransform::parentRectTransform() const {
    if (!gameObject()) return nullptr;
    Transform* parent = transform()->parent();
    // Only the direct parent counts: one without a RectTransform ends the chain, and parentRect()
    // is then empty.
    return parent ? Of(*parent->gameObject()) : nullptr;
}

Canvas* RectTransform::canvas() const {
    if (!gameObject()) return nullptr;
    for (Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

Rect RectTransform::parentRect() const {
    RectTransform* parent = parentRectTransform();
    return parent ? parent->rect() : Rect{};
}

RectTransform::CacheScope::CacheScope() {
    // Only the outermost scope starts a new epoch. Rectangles kept from an earlier scope go stale,
    // while nested scopes share the current ones.
    if (t_scopes++ == 0) ++t_epoch;
}
RectTransform::CacheScope::~CacheScope() {
    --t_scopes;
}

void RectTransform::LayoutChanged() {
    // Outside a scope nothing reads the cache, and the next outermost scope bumps the epoch
    // itself.
    if (t_scopes > 0) ++t_epoch;
}

Rect RectTransform::rect() const {
    if (t_scopes == 0) return ComputeRect();
    if (m_cacheEpoch != t_epoch) {
        m_cachedRect = ComputeRect();
        m_cacheEpoch = t_epoch;
    }
    return m_cachedRect;
}

Rect RectTransform::ComputeRect() const {
    glm::vec2 size;
    if (const Canvas* c = RootCanvasHere()) {
        size = c->size();
    } else {
        const Rect p = parentRect();
        // With a 400 by 200 parent, anchors (0, 0) and (1, 1) and a size delta of (-20, -20), the
        // size is 380 by 180; a centred pivot then gives min (-190, -90) and max (190, 90).
        size = p.size() * (m_anchorMax - m_anchorMin) + m_sizeDelta;
    }
    Rect r;
    r.min = -m_pivot * size;
    r.max = r.min + size;
    return r;
}

glm::vec2 RectTransform::AnchorReference() const {
    const Rect p = parentRect();
    // In x, a parent spanning -200 to 200, anchors 0 and 1 and a pivot of 0.25 give -200 + 400 *
    // 0.25 = -100.
    return p.min + p.size() * (m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot);
}

void RectTransform::AbsorbTransformMove() const {
    // Before the first sync there is no written position to compare with, so the stored anchored
    // position stands.
    if (!gameObject() || !m_synced) return;
    const Transform* t = transform();
    const glm::vec2 local(t->localPosition());
    if (t->parent() != m_lastParent.Get()) {
        // Re-parented: the Transform's placement under the new parent is what counts now.
        m_anchoredPosition = local - AnchorReference();
        m_lastParent = t->parent();
        m_lastReference = AnchorReference();
        m_lastLocal = local;
        return;
    }
    if (local != m_lastLocal) {
        // Measured from the reference of the last sync, since a parent resize may have shifted the
        // current one. If that was 50 and local x went from 60 to 75, the anchored x becomes 25;
        // with the reference now at 80, Sync then sets local x to 105.
        m_anchoredPosition = local - m_lastReference;
        m_lastLocal = local;
    }
}

glm::vec2 RectTransform::anchoredPosition() const {
    AbsorbTransformMove();
    return m_anchoredPosition;
}

void RectTransform::Sync() {
    if (!gameObject()) return;
    if (Canvas* c = RootCanvasHere()) {
        // Once per layout epoch inside a cache scope: a ray-cast syncs the root for every element.
        if (t_scopes > 0 && m_placedEpoch == t_epoch) return;
        c->PlaceRoot();
        if (t_scopes > 0) m_placedEpoch = t_epoch;
        return;
    }
    // Must come before the write below, which would otherwise wipe out a move made directly on the
    // Transform.
    AbsorbTransformMove();
    Transform* t = transform();
    const glm::vec2 reference = AnchorReference();
    const glm::vec3 local = t->localPosition();
    const glm::vec2 want = reference + m_anchoredPosition;
    if (glm::vec2(local) != want) t->SetLocalPosition(glm::vec3(want, local.z));
    m_lastLocal = want;
    m_lastReference = reference;
    m_lastParent = t->parent();
    m_synced = true;
}

void RectTransform::SyncChain() {
    if (!gameObject()) return;
    std::vector<RectTransform*> chain;
    for (RectTransform* r = this; r; r = r->parentRectTransform())
        chain.push_back(r);
    // Collected from this element upwards, so walked in reverse to sync ancestors first; the world
    // matrix depends on their local positions too.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->Sync();
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    // Absorbed before the anchors change, because a re-parented element's anchored position is
    // derived from the current anchors and pivot.
    AbsorbTransformMove();
    if (v != m_anchorMin) LayoutChanged();
    m_anchorMin = v;
    Sync();
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
    AbsorbTransformMove();
    if (v != m_anchorMax) LayoutChanged();
    m_anchorMax = v;
    Sync();
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    AbsorbTransformMove();
    if (min != m_anchorMin || max != m_anchorMax) LayoutChanged();
    m_anchorMin = min;
    m_anchorMax = max;
    Sync();
}
void RectTransform::SetPivot(glm::vec2 v) {
    AbsorbTransformMove();
    if (v != m_pivot) LayoutChanged();
    m_pivot = v;
    Sync();
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
    AbsorbTransformMove();
    if (v != m_sizeDelta) LayoutChanged();
    m_sizeDelta = v;
    Sync();
}
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    // Marks a pending Transform move as seen; otherwise the absorb inside Sync would replace `v`
    // with it. The rectangle doesn't depend on the anchored position, so the cache stays valid.
    AbsorbTransformMove();
    m_anchoredPosition = v;
    Sync();
}
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    glm::vec2 d = m_sizeDelta;
    // ComputeRect solved for the size delta: a 400 wide parent with anchors 0.25 and 0.75 gives a
    // 200 wide box, so a size of 300 needs a delta of 100.
    d[i] = size - parentRect().size()[i] * (m_anchorMax[i] - m_anchorMin[i]);
    SetSizeDelta(d);
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {glm::vec3(r.min.x, r.min.y, 0), glm::vec3(r.min.x, r.max.y, 0), glm::vec3(r.max.x, r.max.y, 0),
            glm::vec3(r.max.x, r.min.y, 0)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() {
    SyncChain();
    std::array<glm::vec3, 4> corners = GetLocalCorners();
    if (!gameObject()) return corners;
    const glm::mat4& m = transform()->localToWorldMatrix();
    for (glm::vec3& c : corners)
        c = glm::vec3(m * glm::vec4(c, 1.0f));
    return corners;
}

Rect RectTransform::ScreenRect() {
    const auto corners = GetWorldCorners();
    Rect r{glm::vec2(corners[0]), glm::vec2(corners[0])};
    // A rotated element can have its extremes at any corner, so all four are compared.
    for (const glm::vec3& c : corners) {
        r.min = glm::min(r.min, glm::vec2(c));
        r.max = glm::max(r.max, glm::vec2(c));
    }
    return r;
}

bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& localPoint) {
    if (!gameObject()) return false;
    SyncChain();
    return LocalPointInStep(screenPoint, localPoint);
}

bool RectTransform::ContainsScreenPointInStep(glm::vec2 screenPoint) {
    if (!gameObject()) return false;
    // Syncs this element alone; the caller must have synced the ancestors, top down.
    Sync();
    glm::vec2 local;
    return LocalPointInStep(screenPoint, local) && rect().Contains(local);
}

bool RectTransform::LocalPointInStep(glm::vec2 screenPoint, glm::vec2& localPoint) const {
    const glm::mat4& m = transform()->localToWorldMatrix();
    const glm::vec3 origin(screenPoint, 0.0f);
    const glm::vec3 direction(0.0f, 0.0f, 1.0f);
    // The element's plane: through its pivot, facing along its local z.
    const glm::vec3 normal = glm::cross(glm::vec3(m[0]), glm::vec3(m[1]));
    const float facing = glm::dot(direction, normal);
    // Edge-on planes and a zero x or y scale end here, with `localPoint` left unwritten. The
    // normal needs no unit length, as its scale cancels out in the division below.
    if (std::abs(facing) < 1e-12f) return false;
    const float distance = glm::dot(glm::vec3(m[3]) - origin, normal) / facing;
    const glm::vec3 hit = origin + direction * distance;
    localPoint = glm::vec2(glm::inverse(m) * glm::vec4(hit, 1.0f));
    // A matrix without an inverse, such as one with zero z scale, can give infinities or NaN;
    // `localPoint` has been written by then, so use it only on true.
    return std::isfinite(localPoint.x) && std::isfinite(localPoint.y);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) {
    glm::vec2 local;
    return ScreenPointToLocalPoint(screenPoint, local) && rect().Contains(local);
}

void RectTransform::Awake() {
    Sync();
}

void RectTransform::Fields(FieldArchive& a) {
    Component::Fields(a);
    // Saves a direct Transform move that no sync has picked up yet.
    if (!a.IsReading()) AbsorbTransformMove();
    a.Field("anchorMin", m_anchorMin);
    a.Field("anchorMax", m_anchorMax);
    a.Field("anchoredPosition", m_anchoredPosition);
    a.Field("sizeDelta", m_sizeDelta);
    a.Field("pivot", m_pivot);
    if (a.IsReading()) LayoutChanged();
    if (a.IsReading() && gameObject()) {
        // Without this reset, the absorb inside Sync could replace the position just read with the
        // Transform's old one.
        m_synced = false;  // the data's anchored position is the master
        Sync();
    }
}

}  // namespace engine
