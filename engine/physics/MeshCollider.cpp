#include "engine/physics/MeshCollider.h"

#include "engine/fx/Mesh.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"

namespace engine {

void MeshCollider::SetPoints(std::vector<glm::vec3> points) {
    m_points = std::move(points);
    ShapeChanged();
}

void MeshCollider::SetMesh(const Mesh& mesh) {
    SetPoints(mesh.vertices());
}

void MeshCollider::Describe(const glm::vec3& scale, Shape& out) const {
    out.kind = Shape::Kind::ConvexHull;
    out.points.clear();
    out.points.reserve(m_points.size());
    for (const glm::vec3& p : m_points)
        out.points.push_back(p * scale);
}

void MeshCollider::Fields(FieldArchive& archive) {
    Collider::Fields(archive);
    archive.Field("points", m_points);
}

COLOSSUS_COMPONENT(MeshCollider);

}  // namespace engine
