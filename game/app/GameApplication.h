#pragma once

#include <string>

#include "engine/core/Routine.h"
#include "game/platform/VornApplicationImp.h"

namespace game {

// The first object the engine creates, in the scene "Application", and the platform-services facade
// every caller reaches. At creation it brings up the platform layer and the process settings; before
// its first frame it starts the platform layer and waits until the layer reports ready (the publisher's
// ready notification, or the 10-second time-out), then goes to StartupScene through the loading scene.
// It lives for the whole run.
class GameApplication : public VornApplicationImp {
public:
    static constexpr const char* kApplicationScene = "Application";
    static constexpr const char* kLoadingScene = "LoadingScene";

    // The scene the current world's start-up goes to; "GameScene" unless changed before the start-up
    // routine reaches it.
    static std::string& StartupScene();

    // The application of the current world: the one that registered itself at creation, else a new one
    // on a new empty object.
    static GameApplication* Instance();

protected:
    // The ten creation steps, in order: register, ad-quality key, the platform layer's creation step,
    // the invariant number format, 60 frames per second, the sound-key resolver, the log off, the
    // device class, the platform login, a single touch.
    void Awake() override;
    // The platform layer's start step, then the start-up routine.
    void Start() override;

private:
    engine::Routine DelayedStart();
};

}  // namespace game
