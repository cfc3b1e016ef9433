/*
 * On entering the state, sets the RandomIdle parameter at once or eases it over 0.6 seconds, and
 * separately starts a timer that fires t_IdleRandom. Both callbacks hold a reference to the
 * animator, which may be destroyed before they run.
 */
#include "game/enemies/RandomIdle.h"

#include "engine/anim/Animator.h"
#include "engine/anim/StateBehaviourRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/resources/FieldArchive.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/EnemyFx.h"

namespace game {

COLOSSUS_STATE_BEHAVIOUR(RandomIdle);

void RandomIdle::Fields(engine::FieldArchive& archive) {
    archive.Field("b_Int", b_Int);
    archive.Field("randomTime", randomTime);
    archive.Field("randomIdle_Int", randomIdle_Int);
}

void RandomIdle::OnStateEnter(engine::Animator& animator, const engine::AnimatorState&) {
    engine::Random& rng = animator.gameObject()->world().random();
    engine::Ref<engine::Animator> ref(&animator);
    if (b_Int) {
        // An empty or reversed range is widened to one value: x = 3 and y = 3 give hi = 4, so the
        // draw is 3.
        const int hi = randomIdle_Int.y > randomIdle_Int.x ? randomIdle_Int.y : randomIdle_Int.x + 1;
        animator.SetFloat("RandomIdle", static_cast<float>(rng.Range(randomIdle_Int.x, hi)));
    } else {
        // The getter needs a value even when the animator is gone, hence the 0; the setter then
        // does nothing.
        engine::Tweens::To<float>([ref] { return ref ? ref->GetFloat("RandomIdle") : 0.0f; },
                                  [ref](float v) {
                                      if (ref) ref->SetFloat("RandomIdle", v);
                                  },
                                  rng.Range(0.0f, 1.0f), 0.6f)
            .SetTarget(&animator);
    }
    EnemyFx::After(rng.Range(randomTime.x, randomTime.y), &animator, [ref] {
        if (ref) ref->SetTrigger("t_IdleRandom");
    });
}

}  // namespace game
