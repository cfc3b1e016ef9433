#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/kit/MeshBuilder.h"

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

// A convex piece of a fractured box: its mesh (centred on its own origin) and its centre in the box's
// frame.
struct Shard {
    kit::MeshBuilder mesh;
    glm::vec3 centre{0.0f};
    glm::vec3 size{0.0f};
};

// Cuts a box of `size` standing on y = 0 into nx × ny × nz convex pieces along jittered planes (the
// same seed gives the same cuts), each coloured `colour` with window bands on its outer faces.
std::vector<Shard> FractureBox(const glm::vec3& size, int nx, int ny, int nz, std::uint32_t seed,
                               const glm::vec3& colour);

}  // namespace enemy_build
}  // namespace content
