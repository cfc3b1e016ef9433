/*
 * On entering the state, draws a blend and a waiting time, and only after the wait eases the
 * RandomIdle parameter to that blend over 0.6 seconds.
 */
#include "game/enemies/RandomIdleB.h"

#include "engine/anim/Animator.h"
#include "engine/anim/StateBehaviourRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/resources/FieldArchive.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/EnemyFx.h"

namespace game {

COLOSSUS_STATE_BEHAVIOUR(RandomIdleB);

void RandomIdleB::Fields(engine::FieldArchive& archive) {
    archive.Field("randomTime", randomTime);
}

void RandomIdleB::OnStateEnter(engine::Animator& animator, const engine::AnimatorState&) {
    engine::Random& rng = animator.gameObject()->world().random();
    engine::Ref<engine::Animator> ref(&animator);
    // Drawn now rather than in the callback, which then needs nothing but the number and the
    // animator reference.
    const float blend = rng.Range(0.0f, 1.0f);
    EnemyFx::After(rng.Range(randomTime.x, randomTime.y), &animator, [ref, blend] {
        // The animator can vanish during the wait or during the easing, so it is tested here and
        // again in the easing's own functions.
        if (!ref) return;
        engine::Tweens::To<float>([ref] { return ref ? ref->GetFloat("RandomIdle") : 0.0f; },
                                  [ref](float v) {
                                      if (ref) ref->SetFloat("RandomIdle", v);
                                  },
                                  blend, 0.6f)
            .SetTarget(ref.Get());
    });
}

}  // namespace game
