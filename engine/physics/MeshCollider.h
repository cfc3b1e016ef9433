#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class Mesh;

// The convex hull of a set of points in the object's local frame (a shard, a baked body piece).
// Fewer than four points that span a volume leave the collider without a shape: it takes no part
// in contacts or queries until it is given usable points.
class MeshCollider final : public Collider {
public:
    const std::vector<glm::vec3>& points() const { return m_points; }
    void SetPoints(std::vector<glm::vec3> points);
    // Takes the mesh's vertices (the hull ignores the triangles).
    void SetMesh(const Mesh& mesh);

    void Fields(FieldArchive& archive) override;

protected:
    void Describe(const glm::vec3& scale, Shape& out) const override;

private:
    std::vector<glm::vec3> m_points;
};

}  // namespace engine
