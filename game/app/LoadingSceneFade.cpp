/*
 * Gives the transition its cover by tweening the alpha of a white image. Init has to come before
 * Enter, as Awake arranges, so that the first fade starts from clear. Enter and Exit share Fade,
 * whose callback moves the base class on to its next step.
 */
#include "game/app/LoadingSceneFade.h"

#include <glm/vec4.hpp>

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/platform/VornUtils.h"

namespace game {

COLOSSUS_COMPONENT(LoadingSceneFade);

void LoadingSceneFade::Fields(engine::FieldArchive& archive) {
    LoadingScene::Fields(archive);
    archive.Field("image", image);
}

void LoadingSceneFade::LoadState() {
    LoadingScene::LoadState();
    image = VornUtils::FindChild<engine::Image>(transform(), "Image");
}

void LoadingSceneFade::Init() {
    // A failed search keeps the image already set.
    if (engine::Image* found = VornUtils::FindChild<engine::Image>(transform(), "Image")) image = found;
    if (image) image->color = glm::vec4(1, 1, 1, 0);
}

void LoadingSceneFade::Enter(std::function<void()> callback) {
    Fade(1, std::move(callback));
}

void LoadingSceneFade::Exit(std::function<void()> callback) {
    Fade(0, std::move(callback));
}

void LoadingSceneFade::Fade(float alpha, std::function<void()> callback) {
    // Without an image the callback still has to run, or the transition would stop here.
    if (!image) {
        if (callback) callback();
        return;
    }
    // The tween holds its own Ref, so steps after the image has gone change nothing.
    const engine::Ref<engine::Image> target = image;
    engine::Tweens::To<glm::vec4>([target] { return target ? target->color : glm::vec4(1, 1, 1, 0); },
                                  [target](glm::vec4 c) {
                                      if (target) target->color = c;
                                  },
                                  glm::vec4(1, 1, 1, alpha), kFadeSeconds)
        .SetTarget(image.Get())
        .SetUpdate(true)
        .OnComplete(std::move(callback));
}

}  // namespace game
