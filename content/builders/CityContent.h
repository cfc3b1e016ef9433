#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/enemies/SmallHumanController.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

class BuildContext;

// The city's props and people, as the CityProps builder writes them, placed into a level under
// construction by the level builders.
namespace city {

// The breakable buildings, by name: "tower_a", "tower_b", "block_a", "block_b", "water_tower", "bridge".
const std::vector<std::string>& BuildingNames();
// The solid props: "car", "kiosk", "lamp".
const std::vector<std::string>& StaticNames();

// The breakable crate a giant may carry on its back ("carry" in a level description).
inline constexpr const char* kCarriedCrate = "crate";

// A breakable building (or the carried crate) standing at `position`, turned by `yaw` degrees; its
// shard set comes from "Entities/Prefabs/Shatter/<name>_shatter" when the level is made.
engine::GameObject* PlaceBuilding(BuildContext& ctx, engine::Transform* parent, const std::string& name,
                                  const glm::vec3& position, float yaw);
engine::GameObject* PlaceStatic(BuildContext& ctx, engine::Transform* parent, const std::string& name,
                                const glm::vec3& position, float yaw);
// A small human on a path cart through `path` (world points); `look` picks the clothes.
engine::GameObject* PlaceHuman(BuildContext& ctx, engine::Transform* parent,
                               game::SmallHumanController::SmallHumanAction action,
                               const std::vector<glm::vec3>& path, int look);
// A helicopter with its pilot aboard, hovering on a looped path through `path`.
engine::GameObject* PlaceHelicopter(BuildContext& ctx, engine::Transform* parent, const std::vector<glm::vec3>& path);

// A path object (CameraPath) through world points, with smooth tangents; `looped` closes it.
engine::GameObject* MakePath(BuildContext& ctx, engine::Transform* parent, const std::string& name,
                             const std::vector<glm::vec3>& points, bool looped = false);

}  // namespace city
}  // namespace content
