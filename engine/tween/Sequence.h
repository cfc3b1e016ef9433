#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Tween.h"

namespace engine {

// A timeline of tweens and callbacks that plays as one tween (made with Tweens::NewSequence()):
//
//     Tweens::NewSequence()
//         .Append(Tweens::DOScale(t, 1.2f, 0.07f))
//         .Append(Tweens::DOScale(t, 1.0f, 0.1f))
//         .AppendCallback(done);
//
// Steps are placed while the sequence is being built, before its first step (it starts in the frame
// after it was made, like every tween); a tween placed into a sequence stops running on its own and
// plays on the sequence's clock (an endless tween counts one loop there). Children apply their values
// in timeline order; a step whose start time is passed applies from the value its property has then.
// A sequence's own ease (Linear unless set) shapes the timeline. Loops: Restart rewinds every step to
// its start value; Yoyo plays the timeline backwards (callbacks then fire when passed backwards);
// Incremental is played as Restart. Killing a sequence kills its steps with it.
class Sequence : public TweenBuilder<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<TweenCore> core) : TweenBuilder(std::move(core)) {}

    // At the end of the timeline.
    Sequence& Append(const Tween& tween) { return Place(End(), tween.core()); }
    Sequence& Append(const Sequence& sequence) { return Place(End(), sequence.core()); }
    // Together with the step appended or inserted last (at the start of the timeline when none).
    Sequence& Join(const Tween& tween) { return Place(m_core ? m_core->lastPlacedAt : 0, tween.core()); }
    Sequence& Join(const Sequence& sequence) {
        return Place(m_core ? m_core->lastPlacedAt : 0, sequence.core());
    }
    // At `seconds` from the start of the timeline.
    Sequence& Insert(float seconds, const Tween& tween) {
        return Place(Time::Seconds(seconds), tween.core());
    }
    Sequence& Insert(float seconds, const Sequence& sequence) {
        return Place(Time::Seconds(seconds), sequence.core());
    }
    Sequence& AppendCallback(std::function<void()> callback) {
        return PlaceCallback(End(), std::move(callback));
    }
    Sequence& InsertCallback(float seconds, std::function<void()> callback) {
        return PlaceCallback(Time::Seconds(seconds), std::move(callback));
    }
    // Lengthens the timeline: the next Append starts this much later.
    Sequence& AppendInterval(float seconds);

private:
    double End() const { return m_core ? m_core->duration : 0; }
    Sequence& Place(double at, const std::shared_ptr<TweenCore>& tween);
    Sequence& PlaceCallback(double at, std::function<void()> callback);
};

}  // namespace engine
