#pragma once

#include <cstdint>
#include <vector>

#include "engine/fx/AssetHandle.h"
#include "engine/fx/Mesh.h"
#include "engine/physics/Collider.h"

namespace engine {

// A collider made from points or a mesh, in the object's local frame.
//
// Convex (the default): the convex hull of the points (a shard, a baked body piece). A hull that is
// flat or degenerate (points on a plane, a line or one spot) is reported once, naming the object, and
// the collider gets a thin box over the points instead; no points at all is reported the same way and
// leaves it without a shape.
//
// Not convex: the triangles themselves (ground, streets, building shells), for static colliders only.
// On a rigid body it is refused with one error naming the object and the convex hull is used.
//
// The points and triangles come from `sharedMesh` when one is set (a mesh resource or a run-time
// mesh), otherwise from `points` and `triangles`.
class MeshCollider final : public Collider {
public:
    const std::vector<glm::vec3>& points() const;
    void SetPoints(std::vector<glm::vec3> points);
    // Three indices into the points per triangle (used when not convex).
    const std::vector<std::uint32_t>& triangles() const;
    void SetTriangles(std::vector<std::uint32_t> triangles);
    // Takes the mesh's vertices and triangles (copied; the collider keeps no link to it).
    void SetMesh(const Mesh& mesh);
    std::shared_ptr<Mesh> sharedMesh() const { return m_mesh.Get(); }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    bool convex() const { return m_convex; }
    void SetConvex(bool convex);

    void Fields(FieldArchive& archive) override;

protected:
    void Describe(const glm::vec3& scale, Shape& out) const override;

private:
    std::vector<glm::vec3> m_points;
    std::vector<std::uint32_t> m_triangles;
    AssetHandle<Mesh> m_mesh;
    bool m_convex = true;
};

}  // namespace engine
