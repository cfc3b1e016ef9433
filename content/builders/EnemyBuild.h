#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class Mesh;
class SkinnedMeshRenderer;
class Transform;
class World;
}  // namespace engine

namespace content {

class BuildContext;

// Small steps the enemy, prop and level builders share.
namespace enemy_build {

// An inactive holder: content built under it is assembled and written without any of its components
// waking up in the build world (no pooled copies, no markers made twice).
engine::GameObject* Staging(engine::World& world, const std::string& name);

// A named child object at a local position.
engine::GameObject* Child(engine::World& world, engine::Transform* parent, const std::string& name,
                          const glm::vec3& localPosition = glm::vec3(0.0f));

// Writes the mesh and puts a skinned renderer naming it (and the materials) on `object`.
engine::SkinnedMeshRenderer* AddSkinnedMesh(BuildContext& ctx, engine::GameObject& object,
                                            const std::string& meshPath, const engine::Mesh& mesh,
                                            const std::vector<std::string>& materials);

}  // namespace enemy_build
}  // namespace content
