/*
 * Stores keys sorted by time and evaluates a smooth curve through them. SetKeys and AddKey both
 * keep the times finite, rising and without duplicates, and Evaluate relies on that for its binary
 * search. A time outside the keys is first mapped back by the wrap mode of that side, then the
 * segment around it is interpolated from its two end values and slopes.
 */
#include "engine/core/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys) {
    SetKeys(std::move(keys));
}

AnimationCurve AnimationCurve::Linear(float time0, float value0, float time1, float value1) {
    // Keys at (0, 0) and (2, 1) get a slope of 0.5. Equal times would divide by zero, so they use
    // 0, and SetKeys then keeps just the second key.
    const float slope = time1 != time0 ? (value1 - value0) / (time1 - time0) : 0.0f;
    return AnimationCurve({{time0, value0, 0, slope}, {time1, value1, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float time0, float value0, float time1, float value1) {
    return AnimationCurve({{time0, value0, 0, 0}, {time1, value1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float time0, float time1, float value) {
    return AnimationCurve({{time0, value, 0, 0}, {time1, value, 0, 0}});
}

void AnimationCurve::SetKeys(std::vector<CurveKey> keys) {
    // A NaN time would break the ordering the sort needs. Tangents are not checked, since a
    // non-finite one has a meaning in Evaluate.
    std::erase_if(keys, [](const CurveKey& k) { return !std::isfinite(k.time) || !std::isfinite(k.value); });
    // The sort must be stable: keys at the same time keep their given order, which is how the last
    // one wins below.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
    // The last of keys at the same time wins, as AddKey would have it.
    std::vector<CurveKey> unique;
    for (const CurveKey& k : keys) {
        if (!unique.empty() && unique.back().time == k.time)
            unique.back() = k;
        else
            unique.push_back(k);
    }
    m_keys = std::move(unique);
}

// A key with a non-finite time or value is refused with -1 and the curve stays as it was.
int AnimationCurve::AddKey(const CurveKey& key) {
    if (!std::isfinite(key.time) || !std::isfinite(key.value)) return -1;
    const auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key.time,
                                     [](const CurveKey& k, float t) { return k.time < t; });
    if (it != m_keys.end() && it->time == key.time) {
        *it = key;
        return static_cast<int>(it - m_keys.begin());
    }
    const auto at = m_keys.insert(it, key);
    return static_cast<int>(at - m_keys.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index >= 0 && index < static_cast<int>(m_keys.size())) m_keys.erase(m_keys.begin() + index);
}

namespace {

// Maps a time outside [start, start + span] back into it.
float Wrap(float time, float start, float span, CurveWrapMode mode) {
    if (!(span > 0.0f)) return start;
    const float offset = time - start;
    switch (mode) {
        case CurveWrapMode::Clamp:
            return std::clamp(time, start, start + span);
        case CurveWrapMode::Loop: {
            // fmod keeps the sign of the offset, so times before the start need one more span:
            // with start 0 and span 2, -0.5 becomes 1.5.
            float u = std::fmod(offset, span);
            if (u < 0) u += span;
            return start + u;
        }
        case CurveWrapMode::PingPong: {
            // One full cycle is there and back, two spans long. With start 0 and span 2, time 3
            // lies on the way back and maps to 4 - 3 = 1.
            float u = std::fmod(offset, 2.0f * span);
            if (u < 0) u += 2.0f * span;
            return start + (u > span ? 2.0f * span - u : u);
        }
    }
    return std::clamp(time, start, start + span);
}

}  // namespace

float AnimationCurve::Evaluate(float time) const {
    // With keys present, a NaN time gives the first value; it would slip past every comparison
    // below.
    if (m_keys.empty() || std::isnan(time)) return m_keys.empty() ? 0.0f : m_keys.front().value;
    if (m_keys.size() == 1) return m_keys.front().value;
    const float first = m_keys.front().time;
    const float last = m_keys.back().time;
    if (time < first)
        time = Wrap(time, first, last - first, m_preWrap);
    else if (time > last)
        time = Wrap(time, first, last - first, m_postWrap);
    // These two returns leave a time strictly between the first and last key, so the search below
    // always has a key on both sides.
    if (time <= first) return m_keys.front().value;
    if (time >= last) return m_keys.back().value;

    const auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                       [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& a = *(next - 1);
    const CurveKey& b = *next;
    const float dt = b.time - a.time;
    if (!(dt > 0.0f)) return b.value;
    // A non-finite slope on either side of the segment makes it a step that holds the earlier
    // value until the next key.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Slopes are per second while s runs from 0 to 1, hence the factor dt. Between (0, 0) and (2,
    // 1) with flat tangents, time 0.5 gives s = 0.25 and a value of 0.15625.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
