#pragma once

#include <functional>
#include <string>

#include "engine/core/Routine.h"
#include "game/data/CommonInheritTool.h"

namespace game {

// The scene transition every reload of the game scene passes through. GotoScene loads the loading
// scene on top of the current one; its LoadingScene component then, in order: survives scene loads,
// Init, Enter (the cover comes up), loads the blank scene (which frees unused assets) in place of
// every scene, loads the next scene, Exit (the cover goes), and 0.03 s of game time later destroys
// itself and ends the transition. The base has no cover: Enter and Exit call back at once.
class LoadingScene : public CommonInheritTool {
public:
    static constexpr const char* kBlankScene = "LoadingBlankScene";
    static constexpr float kFinishDelay = 0.03f;

    // True while a transition is under way (in the current world).
    static bool Loading();
    // The scene loaded after the loading scene.
    static const std::string& NextScene();
    // Starts a transition to `nextSceneName` through the scene `loadingSceneName`; ignored while one
    // runs. A loading scene that does not exist ends the transition at once (logged).
    static void GotoScene(const std::string& nextSceneName, const std::string& loadingSceneName);

    virtual void Init() {}
    virtual void Enter(std::function<void()> callback);
    virtual void Exit(std::function<void()> callback);

protected:
    void Awake() override;

private:
    engine::Routine LoadRoutine();
    void Finish();
};

}  // namespace game
