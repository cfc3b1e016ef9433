/*
 * Turns elapsed seconds into a loop number and a progress from 0 to 1, then applies them. Advance
 * adds the delta and Goto does the timing: it waits out the delay, captures the start values once,
 * calls Evaluate and runs the callbacks. A plain tween eases the progress and hands it to apply; a
 * sequence eases it into a time on its own timeline and moves its children through the same Goto
 * in nested mode. Captures and callbacks may kill the tween, so killed is tested again before the
 * next step.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace engine {

namespace {
// A stall of more loops than this in one step skips straight to the current loop.
constexpr int kMaxLoopsPerStep = 1000;
}  // namespace

// The delay counts once, not once per loop: delay 0.5, duration 2 and 3 loops give 6.5. A loop
// count of 0 plays as one loop.
double TweenCore::TotalDuration() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return delay + duration * std::max(1, loops);
}

void TweenCore::Advance(double delta) {
    if (!IsActive()) return;
    if (TargetGone()) {
        killed = true;
        return;
    }
    Goto(position + delta, false);
}

void TweenCore::CompleteNow() {
    if (!IsActive()) return;
    if (TargetGone()) {
        killed = true;
        return;
    }
    // Completed while still in its delay, the tween has no start values yet, and apply needs them:
    // a yoyo may end on its start.
    if (!started) {
        started = true;
        if (capture) capture();
        if (killed) return;
    }
    // An endless tween ends with its current loop: position 5.2, delay 1 and duration 2 give loop
    // floor(4.2 / 2) = 2 and a final position of 1 + 2 × 3 = 7. Within the delay the quotient is
    // negative and is raised to 0.
    int loop = std::max(1, loops) - 1;
    if (loops < 0)
        loop = duration > 0 ? std::max(0, static_cast<int>(std::floor((position - delay) / duration))) : 0;
    position = delay + duration * (loop + 1);
    Evaluate(loop, 1.0);
    if (killed) return;
    if (onUpdate) {
        auto cb = onUpdate;
        cb();
        if (killed) return;
    }
    completed = true;
    if (onComplete) {
        auto cb = onComplete;
        cb();
    }
}

void TweenCore::Goto(double newPosition, bool nestedMode) {
    if (killed || (completed && !nestedMode)) return;
    const double total = TotalDuration();
    if (nestedMode && completed && newPosition >= total) return;  // resting at its end
    position = newPosition;
    if (position < delay) {
        // Only a nested tween moves backwards (a yoyo sequence): it rests at its start.
        if (nestedMode && started) {
            Evaluate(0, 0.0);
            completed = false;
        }
        return;
    }
    const double p = position - delay;
    bool finished = false;
    int loop = 0;
    double u = 1;
    // A zero duration would divide by zero below; it finishes at once with the end value, even
    // when the loops are endless.
    if (duration <= 0 || p >= total - delay) {
        finished = true;
        loop = duration <= 0 ? 0 : std::max(1, loops) - 1;
    } else {
        // With p = 5 and a duration of 2 this gives loop 2 and u = 0.5. An endless tween can
        // outgrow int, so the loop is capped before the cast, while u still comes from the
        // uncapped count.
        const double whole = std::floor(p / duration);
        loop = whole > static_cast<double>(std::numeric_limits<int>::max() / 2)
                   ? std::numeric_limits<int>::max() / 2
                   : static_cast<int>(whole);
        u = (p - whole * duration) / duration;
    }
    if (!started) {
        started = true;
        if (capture) capture();
        if (killed) return;
    }
    Evaluate(loop, u);
    if (killed) return;
    if (onUpdate) {
        auto cb = onUpdate;
        cb();
        if (killed) return;
    }
    if (finished && !completed) {
        completed = true;
        if (onComplete) {
            auto cb = onComplete;
            cb();
        }
    }
}

void TweenCore::Evaluate(int loop, double u) {
    if (isSequence) {
        int guard = 0;
        // A loop passed since the last step is first played to its end, so that its callbacks
        // still fire, and then reset for the next.
        while (m_timelineLoop < loop) {
            EvaluateTimeline(m_timelineLoop, 1.0);
            if (killed) return;
            ++m_timelineLoop;
            if (loopType == LoopType::Yoyo)
                ResetCallbacks();
            else
                ResetForRestart();
            if (++guard >= kMaxLoopsPerStep) {
                m_timelineLoop = loop;
                break;
            }
        }
        EvaluateTimeline(loop, u);
        return;
    }
    const bool backwards = loopType == LoopType::Yoyo && loop % 2 == 1;
    const float t = static_cast<float>(backwards ? 1.0 - u : u);
    const float eased = EvaluateEase(ease, t, overshoot, period);
    if (apply) apply(eased, loopType == LoopType::Incremental ? loop : 0);
}

void TweenCore::EvaluateTimeline(int loop, double u) {
    const bool backwards = loopType == LoopType::Yoyo && loop % 2 == 1;
    const float t = static_cast<float>(backwards ? 1.0 - u : u);
    const double s = static_cast<double>(EvaluateEase(ease, t, overshoot, period)) * duration;
    const std::size_t n = items.size();
    for (std::size_t k = 0; k < n && !killed; ++k) {
        Item& item = items[backwards ? n - 1 - k : k];
        if (item.callback) {
            if (!item.fired && (backwards ? s <= item.at : s >= item.at)) {
                item.fired = true;
                auto cb = item.callback;
                cb();
            }
            continue;
        }
        if (!item.tween) continue;
        const std::shared_ptr<TweenCore> child = item.tween;  // a callback may drop the item
        if (child->killed) continue;
        if (child->TargetGone()) {
            child->killed = true;
            continue;
        }
        const double local = s - item.at;
        // A child not reached yet is left alone, so that its start is not captured early. Once
        // reached, it is still driven with a negative local time, clamped to 0: with at = 2 and s
        // = 1.5 a backward loop puts it back on its start.
        if (local < 0 && !item.reached) continue;
        item.reached = true;
        child->Goto(std::clamp(local, 0.0, child->TotalDuration()), true);
    }
}

// Back to the start values for the next loop: children are rewound latest first, so that the
// earliest child's start value is what a shared property shows; their captured starts stay.
void TweenCore::ResetForRestart() {
    for (std::size_t k = items.size(); k-- > 0;) {
        Item& item = items[k];
        item.fired = false;
        item.reached = false;
        if (!item.tween || item.tween->killed || !item.tween->started) continue;
        TweenCore& child = *item.tween;
        if (child.TargetGone()) {
            child.killed = true;
            continue;
        }
        if (child.isSequence) {
            child.ResetForRestart();
            child.m_timelineLoop = 0;
        } else {
            child.Evaluate(0, 0.0);
        }
        child.completed = false;
        child.position = 0;
    }
}

// A yoyo loop begins where the last one ended, so the children keep their positions. Their reached
// flag stays set too, which lets the backward loop return them to their starts.
void TweenCore::ResetCallbacks() {
    for (Item& item : items) {
        item.fired = false;
        if (item.tween) {
            item.tween->completed = false;
            if (item.tween->isSequence) item.tween->ResetCallbacks();
        }
    }
}

void TweenCore::Insert(Item item) {
    if (started) {
        Log::Warning("a sequence that has started takes no more steps; ignored");
        return;
    }
    double end = item.at;
    if (item.tween) {
        // From here on the runner skips this tween and drops it at its next sweep; the sequence
        // moves it instead.
        item.tween->nested = true;
        if (item.tween->loops < 0) item.tween->loops = 1;  // an endless loop would never let the sequence end
        end += item.tween->TotalDuration();
    }
    duration = std::max(duration, end);
    const auto pos = std::upper_bound(items.begin(), items.end(), item.at,
                                      [](double at, const Item& other) { return at < other.at; });
    items.insert(pos, std::move(item));
}

}  // namespace engine
