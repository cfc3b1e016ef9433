/*
 * Advances the game clocks once per frame and the fixed clock step by step behind them. BeginFrame
 * turns the real delta into a clamped and scaled one. FixedStepDue then tells whether m_fixedTime
 * lags m_time by a full step, and BeginFixedStep and EndFixedStep bracket each step; a remainder
 * shorter than a step carries over to later frames.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/World.h"

namespace engine {

Time& Time::Get() {
    return World::Current().time();
}

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale)) return;
    m_timeScale = std::max(0.0f, scale);
}

double Time::Seconds(float seconds) {
    if (!std::isfinite(seconds)) return seconds;
    char buf[32];
    // Without a precision, to_chars writes the shortest decimal that reads back as the same float.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, seconds);
    double d = seconds;
    if (ec == std::errc()) std::from_chars(buf, end, d);
    return d;
}

void Time::SetFixedDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return;
    m_fixedDeltaTime = seconds;
    m_fixedStep = Seconds(seconds);
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return;
    m_maximumDeltaTime = seconds;
}

void Time::BeginFrame(double realDelta) {
    if (!std::isfinite(realDelta) || realDelta < 0) realDelta = 0;
    ++m_frameCount;
    m_unscaledDeltaTime = static_cast<float>(realDelta);
    m_unscaledTime += realDelta;
    // With a limit of 0.25 and a scale of 0.5, a 2 s stall adds 2 to m_unscaledTime but only 0.125
    // to m_time.
    const double clamped = std::min(realDelta, Seconds(m_maximumDeltaTime));
    const double scaled = clamped * Seconds(m_timeScale);
    m_deltaTime = static_cast<float>(scaled);
    m_time += scaled;
}

bool Time::FixedStepDue() const {
    // A small tolerance so that, say, 50 frames of 1/50 s give 50 steps despite rounding.
    const double tolerance = 1e-7;
    return m_fixedTime + m_fixedStep <= m_time + tolerance;
}

void Time::BeginFixedStep() {
    m_fixedTime += m_fixedStep;
    m_inFixedStep = true;
}

void Time::EndFixedStep() {
    m_inFixedStep = false;
}

}  // namespace engine
