#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/fx/Material.h"
#include "engine/fx/MeshFilter.h"
#include "engine/fx/MeshRenderer.h"

namespace game {

// Flat red area shapes on the ground (circle, sector, rectangle) as run-time meshes. Each draw makes a
// new object "DetectionArea" parented to `t`; the current world remembers the mesh filter, renderer and
// material of the last one.
class DrawShape {
public:
    static constexpr int kCirclePoints = 100;
    static constexpr int kSectorPoints = 98;

    static engine::Ref<engine::MeshFilter>& meshFilter();
    static engine::Ref<engine::MeshRenderer>& meshRenderer();
    static std::shared_ptr<engine::Material>& shader();

    static engine::GameObject* DrawCircleArea(engine::Transform* t, const glm::vec3& center, float radius);
    static engine::GameObject* DrawSectorArea(engine::Transform* t, const glm::vec3& center, float angle, float radius);
    static engine::GameObject* DrawRectangleArea(engine::Transform* t, const glm::vec3& bottomMiddle, float length,
                                                 float width);
    // A triangle fan over the vertices in order, at world (0, 0.1, 0), standard shader, red.
    static engine::GameObject* CreateMesh(const std::vector<glm::vec3>& vertices);
};

}  // namespace game
