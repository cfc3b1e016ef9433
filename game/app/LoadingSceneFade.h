#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "game/app/LoadingScene.h"

namespace engine {
class Image;
}

namespace game {

// The loading scene with a white cover that fades in over 0.3 s before the scenes change and out over
// 0.3 s afterwards, on real time (it runs while the game is slowed or paused).
class LoadingSceneFade : public LoadingScene {
public:
    static constexpr float kFadeSeconds = 0.3f;

    // The full-screen image of the child "Image".
    engine::Ref<engine::Image> image;

    void Fields(engine::FieldArchive& archive) override;
    void LoadState() override;

    // Finds the image and makes it transparent white.
    void Init() override;
    void Enter(std::function<void()> callback) override;
    void Exit(std::function<void()> callback) override;

private:
    void Fade(float alpha, std::function<void()> callback);
};

}  // namespace game
