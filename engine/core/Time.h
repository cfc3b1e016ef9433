#pragma once

#include <cstdint>

namespace engine {

// The world's clocks. Times are in seconds, kept in double so long sessions keep their precision.
// Inside a fixed step, time() and deltaTime() report the fixed-step clock and step length, as
// physics-rate code expects; everywhere else they report the frame's.
class Time {
public:
    // The time of the current world.
    static Time& Get();

    double time() const { return m_inFixedStep ? m_fixedTime : m_time; }
    float deltaTime() const { return m_inFixedStep ? m_fixedDeltaTime : m_deltaTime; }
    double unscaledTime() const { return m_unscaledTime; }
    float unscaledDeltaTime() const { return m_unscaledDeltaTime; }
    double fixedTime() const { return m_fixedTime; }
    double realtimeSinceStartup() const { return m_unscaledTime; }

    float timeScale() const { return m_timeScale; }
    // Negative scales are refused (kept at 0).
    void SetTimeScale(float scale);

    float fixedDeltaTime() const { return m_fixedDeltaTime; }

    // The decimal value a float of seconds stands for (0.02f -> 0.02, not 0.0199999996). Durations given
    // as floats are widened this way before they are added to the double clocks, so that fifty 0.02 s
    // steps reach a 1 s deadline instead of falling a hair short of it.
    static double Seconds(float seconds);
    // Non-positive or non-finite lengths are refused (the step stays as it was).
    void SetFixedDeltaTime(float seconds);

    // The longest frame delta the game clock accepts; a longer real frame (a stall, a breakpoint)
    // advances game time by this much only, so physics never has to catch up for seconds.
    float maximumDeltaTime() const { return m_maximumDeltaTime; }
    void SetMaximumDeltaTime(float seconds);

    std::uint64_t frameCount() const { return m_frameCount; }
    bool inFixedTimeStep() const { return m_inFixedStep; }

    // -1 means "as fast as the platform goes"; the desktop loop sleeps to honour it.
    int targetFrameRate() const { return m_targetFrameRate; }
    void SetTargetFrameRate(int fps) { m_targetFrameRate = fps; }

private:
    friend class World;
    void BeginFrame(double realDelta);
    // Whether another fixed step fits into the game time of this frame.
    bool FixedStepDue() const;
    void BeginFixedStep();
    void EndFixedStep();

    double m_time = 0;
    double m_unscaledTime = 0;
    double m_fixedTime = 0;
    float m_deltaTime = 0;
    float m_unscaledDeltaTime = 0;
    float m_timeScale = 1;
    float m_fixedDeltaTime = 0.02f;
    double m_fixedStep = 0.02;  // m_fixedDeltaTime widened by Seconds()
    float m_maximumDeltaTime = 1.0f / 3.0f;
    std::uint64_t m_frameCount = 0;
    int m_targetFrameRate = -1;
    bool m_inFixedStep = false;
};

}  // namespace engine
