#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class Mesh;
class ParticleSystem;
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

// A particle effect: `count` particles thrown out at once from a sphere of `size` (or, looping,
// `count` a second), in world space.
struct Burst {
    const char* name;
    glm::vec4 colour;
    int count;
    float speed;
    float size;
    float life;
    float gravity;
    bool loop = false;
    // The soft picture's material (kit::materials::kFx...); empty draws plain soft discs.
    std::string_view material = {};
    // Opacity and size at the end of a particle's life, as factors of the start.
    float endAlpha = 1.0f;
    float endSize = 1.0f;
};
engine::ParticleSystem* AddBurst(engine::GameObject& object, const Burst& burst);
// Writes the effect template "Effect/Prefabs/" + its name.
void WriteBurst(BuildContext& ctx, const Burst& burst);

}  // namespace enemy_build
}  // namespace content
