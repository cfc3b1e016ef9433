#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {
class GameObject;
}  // namespace engine

namespace content {

class BuildContext;

// The level builder's part for the beasts: the giant ape, the siren and the flyer. The level builder
// lays an anchor for each such enemy of a description under "enemies" (named "<kind>_<index>", at its
// `at`, facing its `to`); this dresses every anchor with its kind's template and lays the kind's route
// out in the level: the ape's marked points around a rock tower it jumps onto and roars from, the
// siren's points in the sea off the quay (it rises from the water), the flyer's node, hover and land
// paths over the street. Attack points list the level's small humans. Runs after the humans are placed.
class LevelBeasts {
public:
    static constexpr const char* kTowerMesh = "Entities/Meshes/Level/ape_tower";
    // The tower's height: the ape stands on its top.
    static constexpr float kTowerHeight = 14.0f;
    // Where the harbour's sea begins (the quay's edge, +z).
    static constexpr float kSeaEdge = 66.0f;

    // Writes the tower's mesh once per build (the levels place it by reference).
    static void WriteMeshes(BuildContext& ctx);
    // Dresses the anchors of `level` (the level root under construction) from its description.
    static void Place(BuildContext& ctx, engine::GameObject& level, const nlohmann::json& description);
};

}  // namespace content
