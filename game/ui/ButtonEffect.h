#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/ui/EventHandlers.h"
#include "game/data/CommonInheritTool.h"

namespace game {

// The press effect of a button: a press grows it to 1.1 × its start scale in 0.2 s (with a medium
// haptic), leaving shrinks it back in 0.2 s, a click plays `SoundName` and springs it back in 0.5 s
// (OutElastic). Every tween carries the object as its id; a press kills the running ones first.
class ButtonEffect : public CommonInheritTool,
                     public engine::IPointerDownHandler,
                     public engine::IPointerExitHandler,
                     public engine::IPointerClickHandler {
public:
    bool NeedSoundEffect = true;
    bool NeedVibrateEffect = true;
    std::string SoundName = "click";
    glm::vec3 start{1.0f};
    glm::vec3 big{1.1f};

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

    void Fields(engine::FieldArchive& archive) override;

protected:
    void Awake() override;
};

}  // namespace game
