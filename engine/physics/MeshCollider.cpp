/*
 * Supplies hull points or triangles to the physics shape from one of two sources: the mesh handle
 * when it holds a mesh, otherwise the collider's own lists. Setting points, triangles or a copied
 * mesh resets the handle, since it would otherwise hide the new lists.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"

namespace engine {

namespace {
// Gives triangles() something lasting to return a reference to when it has no list to offer.
const std::vector<std::uint32_t> kNoTriangles;
}  // namespace

const std::vector<glm::vec3>& MeshCollider::points() const {
    // The reference points into the mesh or the member, so it must not be kept past a setter call
    // or the mesh's life.
    if (auto mesh = m_mesh.Get()) return mesh->vertices();
    return m_points;
}

const std::vector<std::uint32_t>& MeshCollider::triangles() const {
    // A mesh whose sub-mesh count is not one yields an empty list here; Describe does not use this
    // method and takes mesh->triangles().
    if (auto mesh = m_mesh.Get()) return mesh->subMeshCount() == 1 ? mesh->GetTriangles(0) : kNoTriangles;
    return m_triangles;
}

void MeshCollider::SetPoints(std::vector<glm::vec3> points) {
    m_points = std::move(points);
    m_mesh.Reset();
    ShapeChanged();
}

void MeshCollider::SetTriangles(std::vector<std::uint32_t> triangles) {
    m_triangles = std::move(triangles);
    m_mesh.Reset();
    ShapeChanged();
}

void MeshCollider::SetMesh(const Mesh& mesh) {
    // Both lists are copied before the handle is reset, because the argument may be the very mesh
    // that the handle keeps alive.
    m_points = mesh.vertices();
    m_triangles = mesh.triangles();
    m_mesh.Reset();
    ShapeChanged();
}

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    m_mesh.Set(std::move(mesh));
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (m_convex == convex) return;
    m_convex = convex;
    ShapeChanged();
}

void MeshCollider::Describe(const glm::vec3& scale, Shape& out) const {
    out.kind = m_convex ? Shape::Kind::ConvexHull : Shape::Kind::TriangleMesh;
    out.points.clear();
    out.indices.clear();
    // Holding the pointer keeps the mesh alive while its vertices are copied.
    auto mesh = m_mesh.Get();
    const std::vector<glm::vec3>& points = mesh ? mesh->vertices() : m_points;
    out.points.reserve(points.size());
    for (const glm::vec3& p : points)
        out.points.push_back(p * scale);
    // A hull is built from points alone, so its index list stays empty.
    if (!m_convex) out.indices = mesh ? mesh->triangles() : m_triangles;
}

void MeshCollider::Fields(FieldArchive& archive) {
    Collider::Fields(archive);
    archive.Field("convex", m_convex);
    archive.Field("mesh", m_mesh);
    archive.Field("points", m_points);
    archive.Field("triangles", m_triangles);
}

COLOSSUS_COMPONENT(MeshCollider);

}  // namespace engine
