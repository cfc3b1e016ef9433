#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

// How a position along a path is measured: in waypoints (0 at the first, 1 at the second, ...), in
// distance (world units along the curve from the first waypoint) or as a fraction of the whole path.
enum class PathUnits { PathUnits = 0, Distance = 1, Normalized = 2 };

// A smooth curve through waypoints, in the path object's local space. Between waypoints i and i+1 the
// curve is the cubic Bezier with control points p_i, p_i + tangent_i, p_{i+1} - tangent_{i+1}, p_{i+1},
// so it passes every waypoint with the given tangent. A looped path has a last segment back to the first
// waypoint. Positions are taken to the path's range: clamped on an open path, wrapped on a looped one.
// Distances are measured in world space (the path object's scale counts), by sampling `resolution`
// steps per segment; the table is rebuilt when the waypoints or the object's placement change.
class CameraPath final : public Component {
public:
    struct Waypoint {
        glm::vec3 position{0.0f};
        // Out-going direction and strength at the waypoint (the in-going one is its mirror).
        glm::vec3 tangent{0.0f};
        // Degrees about the path's direction, for the orientation.
        float roll = 0.0f;
        void Fields(FieldArchive& archive);
    };

    const std::vector<Waypoint>& waypoints() const { return m_waypoints; }
    void SetWaypoints(std::vector<Waypoint> waypoints);
    bool looped() const { return m_looped; }
    void SetLooped(bool looped);
    int resolution() const { return m_resolution; }
    // At least 1.
    void SetResolution(int steps);

    // The range in waypoint units: 0 .. waypoints - 1 (open) or 0 .. waypoints (looped); 0 for no waypoints.
    float MinPos() const { return 0.0f; }
    float MaxPos() const;
    // Length of the whole path in world units.
    float PathLength() const;
    // The extent of the path in the given units.
    float MaxUnit(PathUnits units) const;

    // Clamps (open) or wraps (looped) a position into the path's range.
    float StandardizePos(float pos) const;
    float StandardizeUnit(float pos, PathUnits units) const;
    // Conversions between units, of standardized positions.
    float ToNativePathUnits(float pos, PathUnits units) const;
    float FromPathNativeUnits(float pos, PathUnits units) const;

    // World-space point, tangent (the curve's derivative per waypoint unit, in world space; not unit
    // length) and orientation (forward along the tangent, up towards the path's up, turned by roll) at a
    // position in waypoint units. The object's position when the path has no waypoints.
    glm::vec3 EvaluatePosition(float pos) const;
    glm::vec3 EvaluateTangent(float pos) const;
    glm::quat EvaluateOrientation(float pos) const;
    glm::vec3 EvaluatePositionAtUnit(float pos, PathUnits units) const;
    glm::vec3 EvaluateTangentAtUnit(float pos, PathUnits units) const;
    glm::quat EvaluateOrientationAtUnit(float pos, PathUnits units) const;

    // The same in the path's local space.
    glm::vec3 EvaluateLocalPosition(float pos) const;
    glm::vec3 EvaluateLocalTangent(float pos) const;

    void Fields(FieldArchive& archive) override;

private:
    // The segment index and the parameter within it of a standardized position.
    int Segment(float pos, float& t) const;
    void EnsureDistances() const;
    glm::mat4 Placement() const;

    std::vector<Waypoint> m_waypoints;
    bool m_looped = false;
    int m_resolution = 20;

    // Cumulative distances at every 1/resolution of a waypoint unit.
    mutable std::vector<float> m_distances;
    mutable glm::mat4 m_distancesFor{0.0f};
    mutable bool m_distancesValid = false;
};

}  // namespace engine
