#include "engine/rig/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"

namespace engine {

COLOSSUS_COMPONENT(TwoBoneIK);

namespace {

constexpr float kEpsilon = 1e-5f;

float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < kEpsilon || lb < kEpsilon) return 0.0f;
    return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f));
}

// The shortest rotation taking direction `from` onto direction `to`.
glm::quat FromTo(const glm::vec3& from, const glm::vec3& to) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf < kEpsilon || lt < kEpsilon) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = from / lf, t = to / lt;
    const float d = std::clamp(glm::dot(f, t), -1.0f, 1.0f);
    glm::vec3 axis = glm::cross(f, t);
    if (glm::length(axis) < kEpsilon) {
        if (d > 0.0f) return glm::quat(1, 0, 0, 0);
        axis = glm::cross(f, std::abs(f.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
    }
    return glm::angleAxis(std::acos(d), glm::normalize(axis));
}

// A direction perpendicular to `v`.
glm::vec3 AnyPerpendicular(const glm::vec3& v) {
    return glm::normalize(glm::cross(v, std::abs(v.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0)));
}

}  // namespace

void TwoBoneIK::SetWeight(float w) {
    m_weight = std::clamp(w, 0.0f, 1.0f);
}
void TwoBoneIK::SetTargetRotationWeight(float w) {
    m_targetRotationWeight = std::clamp(w, 0.0f, 1.0f);
}

void TwoBoneIK::SetBones(Transform* root, Transform* mid, Transform* tip) {
    m_root = root;
    m_mid = mid;
    m_tip = tip;
    m_haveWritten = false;
}

void TwoBoneIK::OnDisable() {
    // Hand the chain back in the pose it had without the constraint.
    if (m_haveWritten && m_root && m_mid && m_tip) {
        Transform* bones[3] = {m_root.Get(), m_mid.Get(), m_tip.Get()};
        for (int i = 0; i < 3; ++i)
            if (bones[i]->localRotation() == m_written[static_cast<std::size_t>(i)])
                bones[i]->SetLocalRotation(m_base[static_cast<std::size_t>(i)]);
    }
    m_haveWritten = false;
}

void TwoBoneIK::Solve() {
    Transform* root = m_root.Get();
    Transform* mid = m_mid.Get();
    Transform* tip = m_tip.Get();
    Transform* target = m_target.Get();
    if (!root || !mid || !tip || !target) return;
    Transform* bones[3] = {root, mid, tip};

    // The chain's own pose: unchanged bones still hold our last result, so their base is the old one.
    for (std::size_t i = 0; i < 3; ++i) {
        const glm::quat current = bones[i]->localRotation();
        if (!m_haveWritten || current != m_written[i]) m_base[i] = current;
        bones[i]->SetLocalRotation(m_base[i]);
    }

    std::array<glm::quat, 3> result = m_base;
    if (m_weight > 0.0f) {
        SolveFully(*root, *mid, *tip, *target);
        for (std::size_t i = 0; i < 3; ++i)
            result[i] = glm::slerp(m_base[i], bones[i]->localRotation(), m_weight);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        bones[i]->SetLocalRotation(result[i]);
        m_written[i] = bones[i]->localRotation();
    }
    m_haveWritten = true;
}

void TwoBoneIK::SolveFully(Transform& root, Transform& mid, Transform& tip, Transform& target) {
    const glm::vec3 a = root.position();
    const glm::vec3 b = mid.position();
    const glm::vec3 c = tip.position();
    const glm::vec3 t = target.position();
    const float lab = glm::length(b - a);
    const float lcb = glm::length(c - b);
    if (lab < kEpsilon || lcb < kEpsilon) return;
    const float lat = std::clamp(glm::length(t - a), kEpsilon, lab + lcb - kEpsilon);

    // 1. Bend: give the root and mid joints the angles of a triangle with sides lab, lcb, lat.
    const float rootAngleNow = AngleBetween(c - a, b - a);
    const float midAngleNow = AngleBetween(a - b, c - b);
    const float rootAngle =
        std::acos(std::clamp((lab * lab + lat * lat - lcb * lcb) / (2.0f * lab * lat), -1.0f, 1.0f));
    const float midAngle =
        std::acos(std::clamp((lab * lab + lcb * lcb - lat * lat) / (2.0f * lab * lcb), -1.0f, 1.0f));
    glm::vec3 axis = glm::cross(c - a, b - a);
    if (glm::length(axis) < kEpsilon) {
        // A straight chain has no bend plane of its own: take the hint's, or any.
        if (Transform* hint = m_hint.Get()) axis = glm::cross(c - a, hint->position() - a);
        if (glm::length(axis) < kEpsilon) axis = AnyPerpendicular(c - a);
    }
    axis = glm::normalize(axis);
    root.SetRotation(glm::angleAxis(rootAngle - rootAngleNow, axis) * root.rotation());
    mid.SetRotation(glm::angleAxis(midAngle - midAngleNow, axis) * mid.rotation());

    // 2. Aim: turn the root so the tip lies on the line to the target.
    root.SetRotation(FromTo(tip.position() - a, t - a) * root.rotation());

    // 3. Swing the bend towards the hint about the root-target line.
    if (Transform* hint = m_hint.Get()) {
        const glm::vec3 line = t - a;
        const float len = glm::length(line);
        if (len > kEpsilon) {
            const glm::vec3 n = line / len;
            glm::vec3 toMid = mid.position() - a;
            glm::vec3 toHint = hint->position() - a;
            toMid -= n * glm::dot(toMid, n);
            toHint -= n * glm::dot(toHint, n);
            if (glm::length(toMid) > kEpsilon && glm::length(toHint) > kEpsilon)
                root.SetRotation(FromTo(toMid, toHint) * root.rotation());
        }
    }

    // 4. The tip takes the target's rotation.
    if (m_targetRotationWeight > 0.0f)
        tip.SetRotation(glm::slerp(tip.rotation(), target.rotation(), m_targetRotationWeight));
}

void TwoBoneIK::Fields(FieldArchive& a) {
    Component::Fields(a);
    a.Field("root", m_root);
    a.Field("mid", m_mid);
    a.Field("tip", m_tip);
    a.Field("target", m_target);
    a.Field("hint", m_hint);
    a.Field("weight", m_weight);
    a.Field("targetRotationWeight", m_targetRotationWeight);
    if (a.IsReading()) m_haveWritten = false;
}

}  // namespace engine
