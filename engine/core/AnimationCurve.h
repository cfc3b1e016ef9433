#pragma once

#include <vector>

namespace engine {

// What a curve gives outside its keys: the end value (Clamp), the curve repeated (Loop), or the curve
// played back and forth (PingPong).
enum class CurveWrapMode { Clamp = 0, Loop = 1, PingPong = 2 };

// One key of a float curve: its time and value and the slopes (value per second) arriving at it and
// leaving it. A slope that is not finite holds the value before it (a step).
struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    friend bool operator==(const CurveKey&, const CurveKey&) = default;
};

// A float curve over time (bullet lift, eased motion): cubic Hermite segments between keys in time
// order. A curve without keys is 0 everywhere, one key is its value everywhere. Templates store it as
// a field: {"keys": [[time, value, inTangent, outTangent], ...], "preWrapMode": 0, "postWrapMode": 0}.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<CurveKey> keys);

    // A straight line between two keys (tangents along it).
    static AnimationCurve Linear(float time0, float value0, float time1, float value1);
    // Flat at both ends: eases in and out between the two keys.
    static AnimationCurve EaseInOut(float time0, float value0, float time1, float value1);
    static AnimationCurve Constant(float time0, float time1, float value);

    float Evaluate(float time) const;

    const std::vector<CurveKey>& keys() const { return m_keys; }
    // Puts the key in time order; a key at the same time as another replaces it. Returns its index.
    int AddKey(const CurveKey& key);
    int AddKey(float time, float value) { return AddKey(CurveKey{time, value, 0, 0}); }
    void RemoveKey(int index);
    void SetKeys(std::vector<CurveKey> keys);
    int length() const { return static_cast<int>(m_keys.size()); }

    CurveWrapMode preWrapMode() const { return m_preWrap; }
    void SetPreWrapMode(CurveWrapMode mode) { m_preWrap = mode; }
    CurveWrapMode postWrapMode() const { return m_postWrap; }
    void SetPostWrapMode(CurveWrapMode mode) { m_postWrap = mode; }

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    std::vector<CurveKey> m_keys;  // in time order
    CurveWrapMode m_preWrap = CurveWrapMode::Clamp;
    CurveWrapMode m_postWrap = CurveWrapMode::Clamp;
};

}  // namespace engine
