#pragma once

#include <string>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace content {

class BuildContext;

// The scenery pieces the levels and the game scene are dressed with: one shared mesh per piece, per
// style (the city's streets and towers, the harbour's sea, quays, piers and cranes, the desert's sand,
// dunes, rocks and canyon town), written once and placed by reference, so a level is a few dozen
// objects on a handful of kit materials.
class LevelScenery {
public:
    static constexpr const char* kMeshFolder = "Entities/Meshes/Level/";

    // Writes every piece's mesh.
    static void WriteMeshes(BuildContext& ctx);

    // An object `name` under `parent` showing the piece `piece` at `position` (y up), turned `yaw`
    // degrees and scaled by `scale`.
    static engine::GameObject* Place(engine::World& world, engine::GameObject& parent, const std::string& piece,
                                     const glm::vec3& position, float yaw = 0, const glm::vec3& scale = glm::vec3(1),
                                     const std::string& name = "");

    // The ground and backdrop of a style ("city", "harbor", "desert"), laid under `env` with the given
    // seed (the same seed gives the same layout).
    static void DressStyle(engine::World& world, engine::GameObject& env, const std::string& style, int seed);

    // The city set of the game scene: avenues of towers around the action area.
    static void DressCity(engine::World& world, engine::GameObject& city);
};

}  // namespace content
