/*
 * Keeps the placement and the parent links of scene objects. The setters write local values and
 * mark the transform and its descendants stale; the world matrix, world rotation and version are
 * rebuilt together on the next read, ancestors first. World-space setters turn their argument into
 * local values through the parent and then use the local setters. Reparenting also keeps the
 * scenes' root lists and the active state of the subtree in step. A tracked transform puts itself
 * on its world's list of changed transforms, which the world empties when asked.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"

namespace engine {

COLOSSUS_COMPONENT(Transform);

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

// fmod keeps the sign of its argument, hence the added turn: -90 stays -90 and becomes 270, while
// 725 becomes 5.
float WrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // Values a hair below 360 print as 360; fold them to 0 so round trips compare cleanly.
    if (a >= 360.0f - 1e-4f) a = 0;
    return a;
}

// An axis with a zero divisor yields 0 instead of infinity or NaN, so a parent flattened on one
// axis still leaves finite local scales.
glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 r;
    for (int i = 0; i < 3; ++i)
        r[i] = b[i] == 0 ? 0 : a[i] / b[i];
    return r;
}

}  // namespace

Transform::Transform() : Component(ObjectKind::Transform) {}
// The world's list holds plain pointers. The slot is nulled, not erased, because erasing would
// shift the m_listIndex of the transforms behind it; the reader of the list skips nulls.
Transform::~Transform() {
    if (m_listed && m_listWorld) m_listWorld->m_changedTransforms[m_listIndex] = nullptr;
}

// The first tracker gets the current placement at once, without waiting for a move. This also
// covers a transform that is dirty already, which MarkDirty would not reach again through a dirty
// ancestor.
void Transform::AddChangeTracking() {
    if (m_tracking++ == 0) ListAsChanged();
}

// An entry already on the world's list stays there until the list is taken; only later changes go
// unlisted.
void Transform::RemoveChangeTracking() {
    if (m_tracking > 0) --m_tracking;
}

void Transform::NotifyChanged() {
    if (m_tracking > 0) ListAsChanged();
}

void Transform::ListAsChanged() {
    if (m_listed) return;
    World& world = gameObject()->world();
    m_listWorld = &world;
    m_listIndex = world.m_changedTransforms.size();
    world.m_changedTransforms.push_back(this);
    m_listed = true;
}

// Quaternion products apply from right to left, so the roll about z comes first, then x, then y.
// QuatToEuler depends on exactly this order.
glm::quat Transform::EulerToQuat(const glm::vec3& d) {
    const glm::quat qy = glm::angleAxis(d.y * kDegToRad, glm::vec3(0, 1, 0));
    const glm::quat qx = glm::angleAxis(d.x * kDegToRad, glm::vec3(1, 0, 0));
    const glm::quat qz = glm::angleAxis(d.z * kDegToRad, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

// Reads the angles off the rotated axes. For the order z, x, y the forward axis is (sin y cos x,
// -sin x, cos y cos x), so -f.y gives the pitch and f.x over f.z the yaw. The heights of right and
// up are cos x sin z and cos x cos z, which give the roll.
glm::vec3 Transform::QuatToEuler(const glm::quat& qIn) {
    const glm::quat q = glm::normalize(qIn);
    const glm::vec3 f = q * glm::vec3(0, 0, 1);
    const glm::vec3 r = q * glm::vec3(1, 0, 0);
    const glm::vec3 u = q * glm::vec3(0, 1, 0);
    // Rounding can leave a unit vector's component slightly beyond 1, for which asin would return
    // NaN.
    const float sx = std::clamp(-f.y, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Yaw and roll are both read from values scaled by cos x, which fade into noise near the
    // poles. The limit is a pitch of about 89.74 degrees.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(f.x, f.z);
        z = std::atan2(r.y, u.y);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis; put it all in yaw.
        z = 0;
        // With the roll taken as 0, right is (cos y, 0, -sin y), so the yaw can be read from it
        // even when forward is vertical.
        y = std::atan2(-r.z, r.x);
    }
    return {WrapDegrees(x * kRadToDeg), WrapDegrees(y * kRadToDeg), WrapDegrees(z * kRadToDeg)};
}

namespace {
// One sequence for every transform, so a version is never reused by another placement.
std::uint64_t g_worldVersions = 0;
}  // namespace

// The version moves on only when the cache is rebuilt, so the rebuild has to be forced first;
// otherwise a stale transform would report its old number.
std::uint64_t Transform::worldVersion() const {
    localToWorldMatrix();
    return m_worldVersion;
}

// Stops at a transform that is dirty already, so ten moves of a parent between two reads walk its
// subtree once.
void Transform::MarkDirty() {
    if (m_tracking > 0) ListAsChanged();
    // Invariant: a dirty transform has only dirty descendants (a clean one needs clean ancestors).
    // A tracked descendant of a dirty transform is listed already: it was listed when it became dirty,
    // and taking the list cleans every transform on it.
    if (m_dirty) return;
    m_dirty = true;
    for (Transform* c : m_children)
        c->MarkDirty();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    m_localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    // Normalizing on each write keeps rounding errors from building up when a rotation is fed back
    // in again and again, as Rotate does.
    m_localRotation = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    m_localScale = s;
    MarkDirty();
}
glm::vec3 Transform::localEulerAngles() const {
    return QuatToEuler(m_localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

// Rebuilds the cache on demand and recurses to the parent first, so a clean transform ends up with
// clean ancestors, as MarkDirty requires. The returned reference is to the cache itself and shows
// later placements after the next rebuild.
const glm::mat4& Transform::localToWorldMatrix() const {
    if (m_dirty) {
        // Scale applies first, then rotation, then translation: with scale 2 and position (5, 0,
        // 0), the local point (1, 0, 0) lands at (7, 0, 0).
        glm::mat4 local = glm::translate(glm::mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                          glm::scale(glm::mat4(1.0f), m_localScale);
        m_world = m_parent ? m_parent->localToWorldMatrix() * local : local;
        // The parent's cache is fresh now: the world rotation costs one product, not a walk up the tree.
        m_worldRotation = m_parent ? glm::normalize(m_parent->m_worldRotation * m_localRotation) : m_localRotation;
        m_dirty = false;
        // Counting before assigning means a built matrix never carries 0, the value of a transform
        // that was never read.
        m_worldVersion = ++g_worldVersions;
    }
    return m_world;
}

// Inverted anew on each call; code converting many points does better to keep the result.
glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorldMatrix()[3]);
}

// A parent at (10, 0, 0) with scale 2 and no rotation turns the world point (14, 0, 0) into the
// local position (2, 0, 0).
void Transform::SetPosition(const glm::vec3& p) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(p) : p);
}

// Kept apart from the matrix, whose upper part mixes rotation with scale.
glm::quat Transform::rotation() const {
    localToWorldMatrix();
    return m_worldRotation;
}

// World rotation is parent times local, so the local one is the parent's inverse times the wanted
// rotation.
void Transform::SetRotation(const glm::quat& q) {
    SetLocalRotation(m_parent ? glm::inverse(m_parent->rotation()) * q : q);
}

glm::vec3 Transform::eulerAngles() const {
    return QuatToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::lossyScale() const {
    return m_parent ? m_parent->lossyScale() * m_localScale : m_localScale;
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
    return rotation() * d;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
}
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0.0f));
}
glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(v, 0.0f));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 f = target - position();
    const float len = glm::length(f);
    // Written as a negated comparison so that a NaN length leaves the rotation alone too.
    if (!(len > 1e-6f)) return;
    f /= len;
    // Up cross forward gives right in these axes: (0, 1, 0) x (0, 0, 1) = (1, 0, 0). Swapping the
    // operands would mirror the basis.
    glm::vec3 r = glm::cross(worldUp, f);
    if (glm::length(r) < 1e-6f) {
        // Up and forward are parallel: any right vector perpendicular to forward will do.
        r = glm::cross(std::abs(f.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    // The columns are where the x, y and z axes end up, hence the order right, up, forward.
    SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

void Transform::LookAt(const Transform& target, const glm::vec3& worldUp) {
    LookAt(target.position(), worldUp);
}

// A local delta is turned by this transform's own rotation but not scaled, so (0, 0, 1) moves one
// world unit along forward whatever the scale.
void Transform::Translate(const glm::vec3& delta, bool inWorldSpace) {
    SetPosition(position() + (inWorldSpace ? delta : TransformDirection(delta)));
}

// Multiplying on the left turns about the world's axes, on the right about the transform's own.
void Transform::Rotate(const glm::vec3& eulerDegrees, bool inWorldSpace) {
    const glm::quat q = EulerToQuat(eulerDegrees);
    if (inWorldSpace)
        SetRotation(q * rotation());
    else
        SetLocalRotation(m_localRotation * q);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return const_cast<Transform*>(t);
}

// The walk starts at this transform, so it counts as its own child. SetParent needs that to refuse
// an object as its own parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == ancestor) return true;
    return false;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return true;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("cannot parent '" + gameObject()->name() + "' under its own descendant '" +
                   parent->gameObject()->name() + "'");
        return false;
    }
    // Read before the links change, because these values are worked out through m_parent.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();

    World& world = gameObject()->world();
    // An object is listed either among its parent's children or among its scene's roots, so it
    // leaves the old list before it joins the new one.
    if (m_parent)
        m_parent->DetachChild(this);
    else
        world.RemoveFromRoots(*gameObject());

    m_parent = parent;
    if (parent) {
        parent->m_children.push_back(this);
        if (gameObject()->scene() != parent->gameObject()->scene())
            world.MoveSubtreeToScene(*gameObject(), parent->gameObject()->scene());
    } else {
        world.AddToRoots(*gameObject(), gameObject()->scene());
    }

    if (worldPositionStays) {
        if (parent) {
            // The fields are written directly; one MarkDirty below serves for all three. The new
            // parent is no descendant, so its own placement is unaffected by the move.
            m_localPosition = parent->InverseTransformPoint(worldPos);
            m_localRotation = glm::normalize(glm::inverse(parent->rotation()) * worldRot);
            m_localScale = SafeDivide(worldScale, parent->lossyScale());
        } else {
            m_localPosition = worldPos;
            m_localRotation = worldRot;
            m_localScale = worldScale;
        }
    }
    // With the flag down MarkDirty cannot return early, so the subtree is marked stale for the new
    // ancestors even when the local values were kept.
    m_dirty = false;
    MarkDirty();

    // Comes last because enabling and disabling run callbacks, which must find the finished
    // hierarchy. An object still being built gets its activation from World::EndBuild instead.
    GameObject* go = gameObject();
    if (!go->m_building) {
        const bool parentActive =
            parent ? parent->gameObject()->activeInHierarchy() : (go->scene() && go->scene()->isLoaded());
        world.UpdateHierarchyActivation(*go, parentActive);
    }
    return true;
}

// Erases in place to keep the order of the other siblings. The child's m_parent is left for the
// caller to set.
void Transform::DetachChild(Transform* child) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end()) m_children.erase(it);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return m_children[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    const auto find = [](const auto& list, const auto* item) -> int {
        auto it = std::find(list.begin(), list.end(), item);
        return it == list.end() ? 0 : static_cast<int>(it - list.begin());
    };
    if (m_parent) return find(m_parent->m_children, this);
    const Scene* scene = gameObject()->scene();
    return scene ? find(scene->rootObjects(), gameObject()) : 0;
}

// The index is clamped after the item is taken out, so it is the final position: moving A to 1 in
// A, B, C gives B, A, C. Negative values mean first, and values that are too large mean last.
void Transform::SetSiblingIndex(int index) {
    const auto move = [index](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        const auto clamped = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(clamped), item);
    };
    if (m_parent) {
        move(m_parent->m_children, this);
    } else if (Scene* scene = gameObject()->scene()) {
        move(scene->m_roots, gameObject());
    }
}

void Transform::SetAsLastSibling() {
    const int count =
        m_parent ? m_parent->childCount() : (gameObject()->scene() ? gameObject()->scene()->rootCount() : 0);
    SetSiblingIndex(count);
}

// Empty steps are skipped, so "a//b" and "/a/b" act like "a/b". There is no backtracking: if the
// first child named "a" has no "b", a second "a" is not tried.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (step.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : t->m_children)
            if (c->gameObject()->name() == step) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
    }
    return const_cast<Transform*>(t);
}

// A child is compared before its own subtree, and that subtree is searched before the next
// sibling, so a deep match under the first child beats the second child itself.
Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* c : m_children) {
        if (c->gameObject()->name() == name) return c;
        if (Transform* found = c->FindDeep(name)) return found;
    }
    return nullptr;
}

void Transform::Fields(FieldArchive& a) {
    Component::Fields(a);
    a.Field("position", m_localPosition);
    a.Field("rotation", m_localRotation);
    a.Field("scale", m_localScale);
    // Reading fills the members without going through the setters, so their normalizing and dirty
    // marking are made up for here.
    if (a.IsReading()) {
        m_localRotation = glm::normalize(m_localRotation);
        MarkDirty();
    }
}

}  // namespace engine
