#pragma once

#include <glm/glm.hpp>

#include "engine/anim/StateBehaviour.h"

namespace game {

// Idle variety (a state behaviour): on entering its state it picks an idle variant ("RandomIdle", a
// whole number when b_Int, otherwise eased to a random blend) and triggers "t_IdleRandom" a random
// while later, if the animator still exists.
class RandomIdle : public engine::StateBehaviour {
public:
    bool b_Int = true;
    glm::vec2 randomTime{6, 10};
    // The variant is drawn from x (inclusive) to y (exclusive).
    glm::ivec2 randomIdle_Int{0, 5};

    void Fields(engine::FieldArchive& archive) override;
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorState& state) override;
};

}  // namespace game
