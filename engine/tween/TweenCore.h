#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenId.h"

namespace engine {

// How a tween with several loops plays each loop after the first.
enum class LoopType {
    Restart = 0,      // from the start again
    Yoyo = 1,         // alternately backwards and forwards
    Incremental = 2,  // each loop continues from where the previous one ended (sequences: as Restart)
};

// The state and timing of one tween or sequence; users hold it through Tween and Sequence, the
// TweenRunner of the world advances it. Not for direct use by game code.
//
// Timing: `position` counts seconds since the tween was first advanced, delay included. The delay
// passes first; at the end of the delay the start values are captured (so a tween starts from what
// the value is then, not when it was made); each loop then takes `duration` seconds. A long step that
// jumps past the end still applies the end value, calls OnUpdate once and then OnComplete once.
class TweenCore {
public:
    // Captures the start values; called once, when the delay is over.
    using Capture = std::function<void()>;
    // Applies the eased progress. `loopsBefore` counts the loops already completed, for Incremental
    // loops (the value moves on by loopsBefore × (end - start)); 0 for the other loop types.
    using Apply = std::function<void(float eased, int loopsBefore)>;

    struct Item {
        double at = 0;                     // start on the sequence's timeline, seconds
        std::shared_ptr<TweenCore> tween;  // a nested tween, or
        std::function<void()> callback;    // a callback at `at`
        bool fired = false;                // callbacks: fired in this loop
        bool reached = false;              // tweens: played in this loop
    };

    // --- settings
    double duration = 0;
    double delay = 0;
    Ease ease = kDefaultEase;
    float overshoot = kDefaultOvershoot;
    float period = 0;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool snapping = false;  // value tweens round to whole numbers
    TweenId id;
    std::shared_ptr<ObjectLife> target;  // bound: the tween dies when the target is freed
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    Capture capture;
    Apply apply;
    bool isSequence = false;
    std::vector<Item> items;  // sequences: kept in order of `at`, stable for equal times
    double lastPlacedAt = 0;  // sequences: where the last tween went, for Join

    // --- state
    double position = 0;
    bool started = false;
    bool completed = false;
    bool killed = false;
    bool nested = false;           // owned by a sequence, not by the runner
    std::uint64_t firstFrame = 0;  // the first frame the runner advances it in

    bool IsActive() const { return !killed && !completed; }
    bool TargetGone() const { return target && !target->target; }
    // Delay plus every loop; infinite for endless loops.
    double TotalDuration() const;

    // Advances a top-level tween; a tween whose target is gone is killed instead.
    void Advance(double delta);
    // Jumps to the end (of the current loop when endless), applies it, then OnUpdate and OnComplete.
    void CompleteNow();
    // Stops without applying anything or calling back.
    void Kill() { killed = true; }

    // Sequences: adds an item keeping the timeline order and stretches the duration to cover it.
    void Insert(Item item);

private:
    void Goto(double newPosition, bool nestedMode);
    void Evaluate(int loop, double u);
    void EvaluateTimeline(int loop, double u);
    void ResetForRestart();
    void ResetCallbacks();

    int m_timelineLoop = 0;  // sequences: the loop the children were last evaluated in
};

}  // namespace engine
