/*
 * Places tweens, callbacks and gaps on a sequence's timeline; each call returns the same handle,
 * even when the step is ignored, so chains continue.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"

namespace engine {

Sequence& Sequence::Place(double at, const std::shared_ptr<TweenCore>& tween) {
    if (!m_core || !tween) return *this;
    if (tween == m_core || tween->nested || tween->started || !tween->IsActive()) {
        Log::Warning("a sequence takes only a fresh tween that belongs to no other sequence; ignored");
        return *this;
    }
    if (m_core->started) {
        Log::Warning("a sequence that has started takes no more steps; ignored");
        return *this;
    }
    TweenCore::Item item;
    item.at = at;
    item.tween = tween;
    m_core->Insert(std::move(item));
    // Join reads this start time; callbacks and intervals leave it alone, so a Join after them
    // still lines up with the last tween.
    m_core->lastPlacedAt = at;
    return *this;
}

Sequence& Sequence::PlaceCallback(double at, std::function<void()> callback) {
    if (!m_core || !callback) return *this;
    TweenCore::Item item;
    item.at = at;
    item.callback = std::move(callback);
    m_core->Insert(std::move(item));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // Append starts at the duration, so lengthening it creates the gap.
    if (m_core && !m_core->started && seconds > 0) m_core->duration += Time::Seconds(seconds);
    return *this;
}

}  // namespace engine
