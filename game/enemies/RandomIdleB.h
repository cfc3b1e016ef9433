#pragma once

#include <glm/glm.hpp>

#include "engine/anim/StateBehaviour.h"

namespace game {

// Idle variety (a state behaviour): a random while after entering its state, eases "RandomIdle" to a
// random blend.
class RandomIdleB : public engine::StateBehaviour {
public:
    glm::vec2 randomTime{6, 10};

    void Fields(engine::FieldArchive& archive) override;
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorState& state) override;
};

}  // namespace game
