#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

// Placement of a scene object: local position, rotation and scale relative to its parent, and the
// ordered list of its children. Coordinates are left-handed: +x right, +y up, +z forward. Euler angles
// are in degrees and applied z, then x, then y. Every object has exactly one, made with it.
class Transform final : public Component {
public:
    Transform();
    ~Transform() override;

    // --- local placement
    const glm::vec3& localPosition() const { return m_localPosition; }
    void SetLocalPosition(const glm::vec3& p);
    const glm::quat& localRotation() const { return m_localRotation; }
    void SetLocalRotation(const glm::quat& q);
    const glm::vec3& localScale() const { return m_localScale; }
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // --- world placement
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    // World scale as the product of the local scales up the chain (exact without rotated, skewed parents).
    glm::vec3 lossyScale() const;
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    const glm::mat4& localToWorldMatrix() const;
    // Changes whenever the world placement (position, rotation or scale, own or inherited) has
    // changed since it was last asked for; equal values mean an unchanged localToWorldMatrix.
    std::uint64_t worldVersion() const;

    // Change tracking, for systems that mirror placements (the physics world). While tracked (a count:
    // each AddChangeTracking needs its RemoveChangeTracking), the transform puts itself on its world's
    // list of changed transforms (World::TakeChangedTransforms) when its placement changes, its own or
    // inherited, or when NotifyChanged is called; at most once until the list is taken. Untracked
    // transforms cost nothing.
    void AddChangeTracking();
    void RemoveChangeTracking();
    bool isChangeTracked() const { return m_tracking > 0; }
    // Lists a tracked transform as changed without moving it (its object's layer changed).
    void NotifyChanged();
    glm::mat4 worldToLocalMatrix() const;

    // --- conversions
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    // Rotation only: unaffected by scale.
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    // Rotation and scale, no translation.
    glm::vec3 TransformVector(const glm::vec3& v) const;
    glm::vec3 InverseTransformVector(const glm::vec3& v) const;

    // Turns so that forward points at the target and up leans towards worldUp. Looking at its own
    // position leaves the rotation unchanged.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void LookAt(const Transform& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void Translate(const glm::vec3& delta, bool inWorldSpace = false);
    void Rotate(const glm::vec3& eulerDegrees, bool inWorldSpace = false);

    // --- hierarchy
    Transform* parent() const { return m_parent; }
    Transform* root() const;
    // With worldPositionStays the world placement is kept (local values are recomputed); without, the
    // local values are kept. A parent that is this transform or one of its descendants is refused.
    // The object moves into the parent's scene. Returns false when refused.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return m_children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;
    // Finds a descendant by a "/"-separated path of names, each step among direct children, first
    // match; includes inactive objects. An empty path yields this transform.
    Transform* Find(std::string_view path) const;
    // Depth-first search of every descendant (inactive included) for the first with this name.
    Transform* FindDeep(std::string_view name) const;

    void Fields(FieldArchive& archive) override;

    static glm::quat EulerToQuat(const glm::vec3& degrees);
    // Angles in [0, 360), the inverse of EulerToQuat up to equivalent rotations.
    static glm::vec3 QuatToEuler(const glm::quat& q);

private:
    friend class World;
    friend class GameObject;
    void MarkDirty();
    void DetachChild(Transform* child);
    void ListAsChanged();

    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    mutable glm::mat4 m_world{1.0f};
    // The world rotation, refreshed with m_world.
    mutable glm::quat m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable std::uint64_t m_worldVersion = 0;
    mutable bool m_dirty = true;
    int m_tracking = 0;
    bool m_listed = false;
    std::size_t m_listIndex = 0;
    World* m_listWorld = nullptr;
};

}  // namespace engine
