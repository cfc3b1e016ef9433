#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// The fluent settings shared by Tween and Sequence; each returns the handle for chaining:
//
//     Tweens::DOMove(transform, to, 0.5f).SetEase(Ease::InOutSine).SetDelay(0.2f).SetId("x").OnComplete(fn);
//
// Settings may be changed while the tween runs; they apply from the next step (the delay and loops of a
// tween already placed in a sequence are fixed). An empty handle ignores every call.
template <class Self>
class TweenBuilder {
public:
    Self& SetEase(Ease ease, float overshoot = kDefaultOvershoot, float period = 0) {
        if (m_core) {
            m_core->ease = ease == Ease::Unset ? kDefaultEase : ease;
            m_core->overshoot = overshoot;
            m_core->period = period;
        }
        return Me();
    }
    Self& SetDelay(float seconds) {
        if (m_core) m_core->delay = seconds > 0 ? Time::Seconds(seconds) : 0;
        return Me();
    }
    // `loops` < 0 loops endlessly; 0 counts as 1.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        if (m_core) {
            m_core->loops = loops < 0 ? -1 : std::max(1, loops);
            m_core->loopType = type;
        }
        return Me();
    }
    // true: runs on real (unscaled) time, untouched by slow motion and pause.
    Self& SetUpdate(bool ignoreTimeScale) {
        if (m_core) m_core->unscaled = ignoreTimeScale;
        return Me();
    }
    Self& SetId(TweenId id) {
        if (m_core) m_core->id = std::move(id);
        return Me();
    }
    // Binds the tween to an object: it dies, without completing, once the object is freed. Transform
    // tweens are bound to their transform already.
    Self& SetTarget(const Object* target) {
        if (m_core) m_core->target = target ? target->Life() : nullptr;
        return Me();
    }
    // Value tweens round to whole numbers.
    Self& SetSnapping(bool snapping = true) {
        if (m_core) m_core->snapping = snapping;
        return Me();
    }
    // After every step that applied a value.
    Self& OnUpdate(std::function<void()> callback) {
        if (m_core) m_core->onUpdate = std::move(callback);
        return Me();
    }
    // Once, after the end value was applied (and on Kill with completion).
    Self& OnComplete(std::function<void()> callback) {
        if (m_core) m_core->onComplete = std::move(callback);
        return Me();
    }

    // Running: neither complete nor killed (a tween in its delay is active).
    bool IsActive() const { return m_core && m_core->IsActive(); }
    bool IsComplete() const { return m_core && m_core->completed; }
    // Stops it; with `complete` it first jumps to its end and calls OnComplete.
    void Kill(bool complete = false) {
        if (!m_core) return;
        if (complete) m_core->CompleteNow();
        m_core->Kill();
    }
    void Complete() { Kill(true); }
    // One loop, without the delay.
    float Duration() const { return m_core ? static_cast<float>(m_core->duration) : 0.0f; }
    // Seconds since it was first advanced, delay included.
    float Elapsed() const { return m_core ? static_cast<float>(m_core->position) : 0.0f; }

    const std::shared_ptr<TweenCore>& core() const { return m_core; }
    explicit operator bool() const { return static_cast<bool>(m_core); }

protected:
    TweenBuilder() = default;
    explicit TweenBuilder(std::shared_ptr<TweenCore> core) : m_core(std::move(core)) {}
    Self& Me() { return static_cast<Self&>(*this); }

    std::shared_ptr<TweenCore> m_core;
};

// A handle to one tween (made by the Tweens factory functions). Copies refer to the same tween; the
// tween runs whether or not a handle is kept.
class Tween : public TweenBuilder<Tween> {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : TweenBuilder(std::move(core)) {}
};

}  // namespace engine
