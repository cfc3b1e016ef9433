#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/ElapsedTime.h"
#include "engine/tween/TweenId.h"

namespace engine {

class Object;
class TweenCore;
class World;

// The running tweens of a world (a world service). Advances them once a frame, after every
// LateUpdate (HookOrder::Tweens): tweens on the game clock by the frame's scaled time, tweens on real
// time by the unscaled time, so a real-time tween runs on under a time scale of 0.
//
// A tween made during a frame is first advanced in the next frame, so it starts counting at the moment
// it was made. A tween whose target object has been freed is dropped without completing. Tweens killed
// or completed during the pass (from any callback) are dropped at its end; a tween made by a callback
// waits for the next frame like any other.
class TweenRunner {
public:
    explicit TweenRunner(World& world);
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    // The runner of the world that the tweens of `object` belong to (the current world without one).
    static TweenRunner& For(const Object* object = nullptr);

    void Add(std::shared_ptr<TweenCore> tween);

    // Kill every running top-level tween with this id / bound to this target / at all. With `complete`
    // each first jumps to its end and calls OnComplete. Returns how many were killed.
    int Kill(const TweenId& id, bool complete = false);
    int KillTarget(const Object* target, bool complete = false);
    int KillAll(bool complete = false);

    // Running tweens with this id (a tween waiting out its delay counts).
    int CountWithId(const TweenId& id) const;
    bool IsTweening(const TweenId& id) const { return CountWithId(id) > 0; }
    // Every running top-level tween.
    std::size_t ActiveCount() const;

    // One pass with the given scaled and real deltas (the frame hook passes the world's).
    void Tick(double scaledDelta, double unscaledDelta);

private:
    template <class Match>
    int KillWhere(Match match, bool complete);
    void Sweep();

    World& m_world;
    std::vector<std::shared_ptr<TweenCore>> m_tweens;
    ElapsedTime m_elapsed;
    bool m_ticking = false;
};

}  // namespace engine
