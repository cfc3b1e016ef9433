/*
 * Holds the data side of animation: curves sampled at a time, and a clip's event list. Both rest
 * on time order, which the clip sets up when curves and events are added, so that lookups can use
 * a binary search. Edits to the event list raise m_revision, by which a holder of the clip can
 * notice them.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// The index of the first key after `time`, and the blend towards it from the key before.
template <class Keys>
std::pair<std::size_t, float> Bracket(const Keys& keys, float time) {
    // Finds the first key strictly after `time`. With keys at 0, 1 and 3, time 2 gives next 2 and
    // blend 0.5, while time 1 gives next 2 and blend 0.
    const auto it = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const TransformCurve::Key& k) { return t < k.time; });
    const std::size_t next = static_cast<std::size_t>(it - keys.begin());
    // Before the first key or from the last one on there is no pair to blend; callers test `next`
    // and hold the end key.
    if (next == 0 || next >= keys.size()) return {next, 0.0f};
    const float span = keys[next].time - keys[next - 1].time;
    return {next, span > 0 ? (time - keys[next - 1].time) / span : 1.0f};
}

}  // namespace

glm::vec3 TransformCurve::SampleVector(float time) const {
    if (keys.empty()) return glm::vec3(0.0f);
    const auto [next, blend] = Bracket(keys, time);
    if (next == 0) return keys.front().value;
    if (next >= keys.size()) return keys.back().value;
    return glm::mix(keys[next - 1].value, keys[next].value, blend);
}

glm::quat TransformCurve::SampleRotation(float time) const {
    // An identity rotation, as glm takes w first.
    if (keys.empty()) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const auto [next, blend] = Bracket(keys, time);
    if (next == 0) return keys.front().rotation;
    if (next >= keys.size()) return keys.back().rotation;
    return glm::slerp(keys[next - 1].rotation, keys[next].rotation, blend);
}

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : m_name(std::move(name)), m_length(length > 0 ? length : 0), m_loop(loop) {}

void AnimationClip::AddEvent(AnimationEvent event) {
    const auto pos = std::upper_bound(m_events.begin(), m_events.end(), event.time,
                                      [](float t, const AnimationEvent& e) { return t < e.time; });
    m_events.insert(pos, std::move(event));
    ++m_revision;
}

void AnimationClip::SetEvents(std::vector<AnimationEvent> events) {
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    m_events = std::move(events);
    ++m_revision;
}

int AnimationClip::RemoveEvents(const std::function<bool(const AnimationEvent&)>& match) {
    const auto removed = std::erase_if(m_events, match);
    // A call that matches nothing leaves the revision alone.
    if (removed > 0) ++m_revision;
    return static_cast<int>(removed);
}

void AnimationClip::AddCurve(TransformCurve curve) {
    // SampleVector and SampleRotation need sorted keys; keys at equal times stay in the order
    // given.
    std::stable_sort(
        curve.keys.begin(), curve.keys.end(),
        [](const TransformCurve::Key& a, const TransformCurve::Key& b) { return a.time < b.time; });
    m_curves.push_back(std::move(curve));
}

}  // namespace engine
