#pragma once

#include <vector>

namespace engine {
class GameObject;
}

namespace content {

class BuildContext;

// The game flow's part of the game scene: the game controller with, as its children, the city set, the
// camera-path cart and the route between levels (its node, walker, camera and cut overlay); wired to
// the player view when the scene already has one (an object named "PlayerView"), otherwise the
// controller finds the scene's own when it wakes.
class GameFlowScene {
public:
    static constexpr const char* kWalkerController = "Entities/Animation/Route/Walker";

    // Adds the flow's objects to the scene being built (new roots go into `roots`); `uiRoot` is the
    // scene's UI root.
    static void Add(BuildContext& ctx, engine::GameObject& uiRoot, std::vector<engine::GameObject*>& roots);
};

}  // namespace content
