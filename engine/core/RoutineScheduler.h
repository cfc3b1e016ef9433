#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Time;

// Runs the routines of one world. Owners are compared by identity only: the world stops an owner's
// routines before the owner goes away, so the scheduler never dereferences an owner.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. Returns an empty handle when it finished already.
    RoutineHandle Start(const void* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const void* owner);
    void StopEverything();

    // The routines pass: resumes each routine whose wait is over. Routines started during the pass
    // have run up to their first wait already and are not resumed again in it.
    void ResumeDue(const Time& time);

    std::size_t RunningCount() const;

private:
    void Sweep();
    std::vector<std::unique_ptr<RoutineEntry>> m_entries;
    std::uint64_t m_nextId = 1;
    int m_resumeDepth = 0;
};

}  // namespace engine
