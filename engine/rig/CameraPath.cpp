/*
 * Turns waypoints into a smooth curve and answers where a position lies on it, which way the curve
 * runs there and how to face. Segment splits a position into a segment index and a parameter t,
 * the local methods evaluate the Bezier there, and the object's transform takes the result to
 * world space. Positions given as distance or fraction first go through ToNativePathUnits, which
 * searches a table of sampled lengths. EnsureDistances builds that table on demand, so the setters
 * and a reading Fields clear m_distancesValid.
 */
#include "engine/rig/CameraPath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"

namespace engine {

COLOSSUS_COMPONENT(CameraPath);

namespace {

glm::vec3 Bezier(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                 float t) {
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

// At t = 0 this is 3 × (p1 - p0), so the curve leaves a waypoint at three times its stored
// tangent.
glm::vec3 BezierDerivative(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                           float t) {
    const float u = 1.0f - t;
    return 3.0f * u * u * (p1 - p0) + 6.0f * u * t * (p2 - p1) + 3.0f * t * t * (p3 - p2);
}

// Forward along `f`, up leaning to `up` (left-handed, as Transform::LookAt).
glm::quat LookRotation(glm::vec3 f, const glm::vec3& up) {
    const float len = glm::length(f);
    // Written as a negated comparison so that a NaN length also ends here, with the identity
    // rotation.
    if (!(len > 1e-6f)) return glm::quat(1, 0, 0, 0);
    f /= len;
    glm::vec3 r = glm::cross(up, f);
    // When forward and up are parallel their cross product vanishes, so another axis stands in: z,
    // or x if forward itself lies close to z.
    if (glm::length(r) < 1e-6f)
        r = glm::cross(std::abs(f.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0), f);
    r = glm::normalize(r);
    return glm::quat_cast(glm::mat3(r, glm::cross(f, r), f));
}

}  // namespace

void CameraPath::Waypoint::Fields(FieldArchive& a) {
    a.Field("position", position);
    a.Field("tangent", tangent);
    a.Field("roll", roll);
}

void CameraPath::SetWaypoints(std::vector<Waypoint> waypoints) {
    m_waypoints = std::move(waypoints);
    m_distancesValid = false;
}

void CameraPath::SetLooped(bool looped) {
    m_looped = looped;
    m_distancesValid = false;
}

// The resolution is a divisor in the distance table and in the unit conversions, so it must not
// reach 0.
void CameraPath::SetResolution(int steps) {
    m_resolution = std::max(1, steps);
    m_distancesValid = false;
}

// Equals the number of segments: three waypoints give 2 on an open path and 3 on a looped one,
// whose last segment returns to the first waypoint.
float CameraPath::MaxPos() const {
    const int n = static_cast<int>(m_waypoints.size());
    if (n == 0) return 0.0f;
    return static_cast<float>(m_looped ? n : n - 1);
}

float CameraPath::StandardizePos(float pos) const {
    const float max = MaxPos();
    // NaN and both infinities become 0, so even positive infinity does not mean the far end.
    if (!std::isfinite(pos)) return 0.0f;
    if (m_looped && max > 0.0f) {
        // fmod keeps the sign of its input, hence the correction: with a range of 3, -0.5 stays
        // -0.5 and then becomes 2.5. A position of exactly 3 wraps to 0.
        pos = std::fmod(pos, max);
        if (pos < 0.0f) pos += max;
        return pos;
    }
    return std::clamp(pos, 0.0f, max);
}

// On an open path of three waypoints, 1.25 gives segment 1 with t = 0.25, and 2 gives segment 1
// with t = 1.
int CameraPath::Segment(float pos, float& t) const {
    const int segments = static_cast<int>(MaxPos());
    if (segments <= 0) {
        t = 0.0f;
        return 0;
    }
    pos = StandardizePos(pos);
    int i = static_cast<int>(std::floor(pos));
    if (i >= segments) i = segments - 1;  // the end of an open path: the last segment at t = 1
    t = pos - static_cast<float>(i);
    return i;
}

glm::vec3 CameraPath::EvaluateLocalPosition(float pos) const {
    if (m_waypoints.empty()) return glm::vec3(0.0f);
    if (m_waypoints.size() == 1) return m_waypoints.front().position;
    float t;
    const int i = Segment(pos, t);
    const Waypoint& a = m_waypoints[static_cast<std::size_t>(i)];
    // The modulo joins the last waypoint of a looped path to the first.
    const Waypoint& b = m_waypoints[static_cast<std::size_t>(i + 1) % m_waypoints.size()];
    return Bezier(a.position, a.position + a.tangent, b.position - b.tangent, b.position, t);
}

glm::vec3 CameraPath::EvaluateLocalTangent(float pos) const {
    if (m_waypoints.empty()) return glm::vec3(0, 0, 1);
    if (m_waypoints.size() == 1) return m_waypoints.front().tangent;
    float t;
    const int i = Segment(pos, t);
    const Waypoint& a = m_waypoints[static_cast<std::size_t>(i)];
    const Waypoint& b = m_waypoints[static_cast<std::size_t>(i + 1) % m_waypoints.size()];
    return BezierDerivative(a.position, a.position + a.tangent, b.position - b.tangent, b.position, t);
}

glm::mat4 CameraPath::Placement() const {
    return transform() ? transform()->localToWorldMatrix() : glm::mat4(1.0f);
}

glm::vec3 CameraPath::EvaluatePosition(float pos) const {
    return glm::vec3(Placement() * glm::vec4(EvaluateLocalPosition(pos), 1.0f));
}

glm::vec3 CameraPath::EvaluateTangent(float pos) const {
    // The zero w leaves out the translation, as the tangent is a direction; rotation and scale
    // still apply.
    return glm::vec3(Placement() * glm::vec4(EvaluateLocalTangent(pos), 0.0f));
}

glm::quat CameraPath::EvaluateOrientation(float pos) const {
    const glm::quat base = transform() ? transform()->rotation() : glm::quat(1, 0, 0, 0);
    const glm::vec3 up = base * glm::vec3(0, 1, 0);
    float roll = 0.0f;
    if (!m_waypoints.empty()) {
        float t;
        const int i = Segment(pos, t);
        const float r0 = m_waypoints[static_cast<std::size_t>(i)].roll;
        const float r1 = m_waypoints[static_cast<std::size_t>(i + 1) % m_waypoints.size()].roll;
        // Roll is blended as a plain number, not along the shorter arc: halfway from 350 to 10
        // degrees is 180.
        roll = m_waypoints.size() == 1 ? r0 : r0 + (r1 - r0) * t;
    }
    const glm::vec3 tangent = EvaluateTangent(pos);
    // Without a usable tangent the object's own rotation is the base, and roll still applies.
    const glm::quat look = glm::length(tangent) > 1e-6f ? LookRotation(tangent, up) : base;
    // Multiplying on the right turns about the local z axis, which is the viewing direction.
    return look * glm::angleAxis(glm::radians(roll), glm::vec3(0, 0, 1));
}

void CameraPath::EnsureDistances() const {
    const glm::mat4 placement = Placement();
    // A moved, turned or scaled object sends no notice here, so the matrix the table was built for
    // is compared on each call.
    if (m_distancesValid && placement == m_distancesFor) return;
    m_distancesFor = placement;
    m_distancesValid = true;
    const int steps = static_cast<int>(MaxPos()) * m_resolution;
    // One entry more than the steps, because entry 0 is the start of the path. A path without
    // segments keeps this single zero, and its length is 0.
    m_distances.assign(static_cast<std::size_t>(steps) + 1, 0.0f);
    if (steps <= 0) return;
    const float step = 1.0f / static_cast<float>(m_resolution);
    glm::vec3 prev = EvaluatePosition(0.0f);
    // Summed in double, since adding many short steps in float would gather rounding error.
    double total = 0.0;
    for (int k = 1; k <= steps; ++k) {
        // The last sample of a looped path must not wrap back to position 0 before being measured.
        const float pos = std::min(static_cast<float>(k) * step, MaxPos());
        const glm::vec3 here = m_looped && k == steps ? EvaluatePosition(0.0f) : EvaluatePosition(pos);
        total += glm::length(here - prev);
        m_distances[static_cast<std::size_t>(k)] = static_cast<float>(total);
        prev = here;
    }
}

float CameraPath::PathLength() const {
    EnsureDistances();
    return m_distances.empty() ? 0.0f : m_distances.back();
}

float CameraPath::MaxUnit(PathUnits units) const {
    switch (units) {
        case PathUnits::Distance:
            return PathLength();
        case PathUnits::Normalized:
            return 1.0f;
        case PathUnits::PathUnits:
            break;
    }
    return MaxPos();
}

// On a looped path a fraction of 1.25 becomes 0.25 and -0.25 becomes 0.75; an open path clamps
// them to 1 and 0.
float CameraPath::StandardizeUnit(float pos, PathUnits units) const {
    if (units == PathUnits::PathUnits) return StandardizePos(pos);
    const float max = MaxUnit(units);
    if (!std::isfinite(pos)) return 0.0f;
    if (m_looped && max > 0.0f) {
        pos = std::fmod(pos, max);
        if (pos < 0.0f) pos += max;
        return pos;
    }
    return std::clamp(pos, 0.0f, max);
}

float CameraPath::ToNativePathUnits(float pos, PathUnits units) const {
    if (units == PathUnits::PathUnits) return StandardizePos(pos);
    // This call also brings m_distances up to date for the search below.
    const float length = PathLength();
    if (!(length > 0.0f)) return 0.0f;
    float distance = StandardizeUnit(pos, units);
    if (units == PathUnits::Normalized) distance *= length;
    if (m_looped && distance >= length) distance = 0.0f;
    // The sample at or after the distance, then straight-line interpolation inside the step.
    auto it = std::lower_bound(m_distances.begin(), m_distances.end(), distance);
    if (it == m_distances.begin()) return 0.0f;
    if (it == m_distances.end()) return MaxPos();
    const std::size_t k = static_cast<std::size_t>(it - m_distances.begin());
    const float d0 = m_distances[k - 1], d1 = m_distances[k];
    const float frac = d1 > d0 ? (distance - d0) / (d1 - d0) : 0.0f;
    // With resolution 20, a distance halfway between entries 30 and 31 gives k = 31 and frac =
    // 0.5, so (30 + 0.5) / 20 = 1.525.
    return (static_cast<float>(k - 1) + frac) / static_cast<float>(m_resolution);
}

// The inverse lookup: at resolution 20, position 1.525 scales to 30.5 and is read halfway between
// entries 30 and 31.
float CameraPath::FromPathNativeUnits(float pos, PathUnits units) const {
    if (units == PathUnits::PathUnits) return StandardizePos(pos);
    EnsureDistances();
    const float length = m_distances.empty() ? 0.0f : m_distances.back();
    if (!(length > 0.0f)) return 0.0f;
    const float scaled = StandardizePos(pos) * static_cast<float>(m_resolution);
    const auto last = m_distances.size() - 1;
    std::size_t k = static_cast<std::size_t>(std::floor(scaled));
    // The end of an open path falls on the last entry, which has no successor; stepping back one
    // gives frac = 1.
    if (k >= last) k = last - 1;
    const float frac = scaled - static_cast<float>(k);
    const float distance = m_distances[k] + (m_distances[k + 1] - m_distances[k]) * frac;
    return units == PathUnits::Normalized ? distance / length : distance;
}

glm::vec3 CameraPath::EvaluatePositionAtUnit(float pos, PathUnits units) const {
    return EvaluatePosition(ToNativePathUnits(pos, units));
}
glm::vec3 CameraPath::EvaluateTangentAtUnit(float pos, PathUnits units) const {
    return EvaluateTangent(ToNativePathUnits(pos, units));
}
glm::quat CameraPath::EvaluateOrientationAtUnit(float pos, PathUnits units) const {
    return EvaluateOrientation(ToNativePathUnits(pos, units));
}

void CameraPath::Fields(FieldArchive& a) {
    Component::Fields(a);
    a.Field("looped", m_looped);
    a.Field("waypoints", m_waypoints);
    a.Field("resolution", m_resolution);
    // Reading fills the members without the setters, so their lower limit and the clearing of the
    // table are repeated here.
    if (a.IsReading()) {
        m_resolution = std::max(1, m_resolution);
        m_distancesValid = false;
    }
}

}  // namespace engine
