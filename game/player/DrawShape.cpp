/*
 * Builds flat area meshes at run time. Each draw method works out the outline points around a
 * given centre or base point, passes them to CreateMesh, which fans triangles out from the first
 * point, and then parents the new object to the transform it was given. The mesh filter, renderer
 * and material of the newest mesh sit in a service of the current world, so each new mesh replaces
 * the ones remembered before it.
 */
#include "game/player/DrawShape.h"

#include "engine/core/World.h"
#include "engine/fx/Mesh.h"

namespace game {

namespace {

glm::vec3 Turned(const glm::vec3& forward, float degrees) {
    return engine::Transform::EulerToQuat(glm::vec3(0, degrees, 0)) * forward;
}

// A null transform leaves the object without a parent instead of failing.
engine::GameObject* Parented(engine::GameObject* go, engine::Transform* t) {
    if (go && t) go->transform()->SetParent(t, true);
    return go;
}

}  // namespace

namespace {

struct LastArea {
    explicit LastArea(engine::World&) {}
    engine::Ref<engine::MeshFilter> filter;
    engine::Ref<engine::MeshRenderer> renderer;
    std::shared_ptr<engine::Material> material;
};

LastArea& Last() { return engine::World::Current().Service<LastArea>(); }

}  // namespace

engine::Ref<engine::MeshFilter>& DrawShape::meshFilter() { return Last().filter; }
engine::Ref<engine::MeshRenderer>& DrawShape::meshRenderer() { return Last().renderer; }
std::shared_ptr<engine::Material>& DrawShape::shader() { return Last().material; }

engine::GameObject* DrawShape::CreateMesh(const std::vector<glm::vec3>& vertices) {
    auto mesh = std::make_shared<engine::Mesh>("DetectionArea");
    mesh->SetVertices(vertices);
    std::vector<std::uint32_t> triangles;
    // The fan gives two triangles fewer than there are vertices: four corners give 0-1-2 and
    // 0-2-3. Writing the test as j + 2 < size, not j < size - 2, keeps the unsigned arithmetic
    // from wrapping on an empty list.
    for (std::size_t j = 0; j + 2 < vertices.size(); ++j) {
        triangles.push_back(0);
        triangles.push_back(static_cast<std::uint32_t>(j + 1));
        triangles.push_back(static_cast<std::uint32_t>(j + 2));
    }
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();

    engine::GameObject* go = engine::World::Current().CreateGameObject("DetectionArea");
    go->transform()->SetPosition(glm::vec3(0, 0.1f, 0));
    engine::MeshFilter* filter = go->AddComponent<engine::MeshFilter>();
    filter->SetSharedMesh(mesh);
    engine::MeshRenderer* renderer = go->AddComponent<engine::MeshRenderer>();
    auto material = std::make_shared<engine::Material>("Standard");
    material->SetColor(glm::vec4(1, 0, 0, 1));
    renderer->SetSharedMaterial(material);
    meshFilter() = filter;
    meshRenderer() = renderer;
    shader() = material;
    return go;
}

engine::GameObject* DrawShape::DrawCircleArea(engine::Transform* t, const glm::vec3& center, float radius) {
    const glm::vec3 forward = t ? t->forward() : glm::vec3(0, 0, 1);
    std::vector<glm::vec3> points;
    points.reserve(kCirclePoints);
    // 100 points, 3.6 degrees apart, make the full 360. The fan starts at a rim point rather than
    // the centre, which still fills the circle because it is convex.
    for (int i = 0; i < kCirclePoints; ++i) points.push_back(center + radius * Turned(forward, i * 3.6f));
    return Parented(CreateMesh(points), t);
}

engine::GameObject* DrawShape::DrawSectorArea(engine::Transform* t, const glm::vec3& center, float angle,
                                              float radius) {
    const glm::vec3 forward = t ? t->forward() : glm::vec3(0, 0, 1);
    // The centre goes in first so that the fan radiates from it. For an angle of 90 the arc starts
    // at -45 degrees and advances 0.9 per point.
    std::vector<glm::vec3> points{center};
    for (int k = 0; k < kSectorPoints; ++k)
        points.push_back(center + radius * Turned(forward, angle * k / 100.0f - angle / 2));
    return Parented(CreateMesh(points), t);
}

engine::GameObject* DrawShape::DrawRectangleArea(engine::Transform* t, const glm::vec3& m, float length,
                                                 float width) {
    const glm::vec3 w = (t ? t->right() : glm::vec3(1, 0, 0)) * width;
    const glm::vec3 l = (t ? t->forward() : glm::vec3(0, 0, 1)) * length;
    // The corners must run around the perimeter, or the two triangles would overlap. The width is
    // applied to both sides of m: width 2 and length 5 give an area 4 wide and 5 deep, starting at
    // m.
    return Parented(CreateMesh({m - w, m - w + l, m + w + l, m + w}), t);
}

}  // namespace game
