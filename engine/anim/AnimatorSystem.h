#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/ElapsedTime.h"

namespace engine {

class Animator;
class World;

// The enabled animators of a world (a world service). Advances them once a frame in the Update phase
// after the routines (HookOrder::Animators), in the order they were enabled: state changes, clip events
// and transform curves. Animators on the game clock advance by the frame's scaled time, the others by
// real time.
class AnimatorSystem {
public:
    explicit AnimatorSystem(World& world);
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    void Register(Animator* animator);
    void Unregister(Animator* animator);
    std::size_t Count() const;

    // One pass with the given scaled and real deltas (the frame hook passes the world's).
    void Tick(double scaledDelta, double unscaledDelta);

private:
    World& m_world;
    std::vector<Animator*> m_animators;  // null: unregistered during a pass, dropped after it
    ElapsedTime m_elapsed;
    bool m_ticking = false;
};

}  // namespace engine
