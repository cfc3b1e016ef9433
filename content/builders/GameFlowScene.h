#pragma once

#include <vector>

namespace engine {
class GameObject;
}

namespace content {

class BuildContext;

// The game flow's part of the game scene: the city set, the camera-path cart, the route between levels
// (its node, walker, camera and cut overlay) and the game controller wired to them and to the player
// view when the scene has one (an object named "PlayerView").
class GameFlowScene {
public:
    // The intro camera animation (parameters "i_level", "start", "f_shake", "t_shake"; one intro per
    // level index 0 .. kIntroCount - 1, each firing the five intro events).
    static constexpr const char* kIntroController = "Entities/Animation/Camera/CameraControl";
    static constexpr const char* kWalkerController = "Entities/Animation/Route/Walker";
    static constexpr int kIntroCount = 10;

    // Adds the flow's objects to the scene being built: new roots go into `roots`; the cut overlay goes
    // under the UI root's top canvas.
    static void Add(BuildContext& ctx, engine::GameObject& uiRoot, std::vector<engine::GameObject*>& roots);
};

}  // namespace content
