#pragma once

#include "engine/core/Time.h"

namespace engine {

// Game and real time passed since the previous Take(), for services that tick from a frame hook and
// count time from their own creation rather than from the world's start.
class ElapsedTime {
public:
    struct Elapsed {
        double scaled;
        double unscaled;
    };

    explicit ElapsedTime(const Time& time)
        : m_time(&time), m_last(time.time()), m_lastUnscaled(time.unscaledTime()) {}

    Elapsed Take() {
        const Elapsed e{m_time->time() - m_last, m_time->unscaledTime() - m_lastUnscaled};
        m_last = m_time->time();
        m_lastUnscaled = m_time->unscaledTime();
        return e;
    }

private:
    const Time* m_time;
    double m_last;
    double m_lastUnscaled;
};

}  // namespace engine
