/*
 * Keeps a list of started coroutines and resumes each one when its recorded wait is over. An
 * awaiter's await_suspend writes the wait into the RoutineEntry reached through the coroutine's
 * promise, and ResumeDue tests that wait against the clocks. A chain of awaited routines shares
 * one entry: top is the outermost frame, current the innermost one to resume. Stopping only sets a
 * flag; Sweep frees the flagged frames once no resume is on the stack.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// --- coroutine plumbing -------------------------------------------------------------------------

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // A finished sub-routine hands control straight to the routine awaiting it. A finished top
    // routine, or one in a stopped chain, returns to whoever called resume(), so a stopped parent
    // does not run on after its child ends.
    if (p.parent && p.entry && !p.entry->stopped) {
        p.entry->current = p.parent;
        return p.parent;
    }
    return std::noop_coroutine();
}

// An exception ends the whole chain, not just the routine that threw: the shared entry is flagged,
// so FinalAwaiter does not continue the parent, and the exception does not reappear at the
// parent's co_await.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown exception");
    }
    if (entry) entry->stopped = true;
}

// The child takes over its parent's entry, so its waits land where ResumeDue looks. Returning its
// handle starts it immediately in place of the parent.
std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
    promise_type& child = m_handle.promise();
    child.entry = awaiting.promise().entry;
    child.parent = awaiting;
    if (child.entry) child.entry->current = m_handle;
    return m_handle;
}

namespace detail {
void SuspendRoutine(Routine::Handle h, RoutineWait wait) {
    RoutineEntry* entry = h.promise().entry;
    if (entry) entry->wait = std::move(wait);
}
}  // namespace detail

// For a wait begun in frame 7, afterFrame is 7: the routines pass of frame 7 leaves it suspended
// and that of frame 8 resumes it.
void NextFrame::await_suspend(Routine::Handle h) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::NextFrame;
    w.afterFrame = Time::Get().frameCount();
    detail::SuspendRoutine(h, std::move(w));
}

void WaitSeconds::await_suspend(Routine::Handle h) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::ScaledSeconds;
    w.until = Time::Get().time() + seconds;
    detail::SuspendRoutine(h, std::move(w));
}

void WaitRealSeconds::await_suspend(Routine::Handle h) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::RealSeconds;
    w.until = Time::Get().unscaledTime() + seconds;
    detail::SuspendRoutine(h, std::move(w));
}

void WaitUntil::await_suspend(Routine::Handle h) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Predicate;
    w.predicate = std::move(predicate);
    detail::SuspendRoutine(h, std::move(w));
}

// --- scheduler ----------------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() {
    // Only the top frame is destroyed by hand; the frame of an awaited child belongs to the
    // Routine object that was awaited.
    for (auto& e : m_entries)
        if (e->top) e->top.destroy();
}

RoutineHandle RoutineScheduler::Start(const void* owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = m_nextId++;
    entry->owner = owner;
    entry->top = routine.Release();
    entry->current = entry->top;
    // This must precede the first resume, because SuspendRoutine drops the wait of a coroutine
    // that has no entry.
    entry->top.promise().entry = entry.get();
    RoutineEntry* raw = entry.get();
    m_entries.push_back(std::move(entry));

    ++m_resumeDepth;
    raw->current.resume();
    --m_resumeDepth;
    RoutineHandle handle{raw->id};
    if (raw->top.done() || raw->stopped) {
        raw->stopped = true;
        handle = {};
        Sweep();
    }
    return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (auto& e : m_entries)
        if (e->id == handle.id) e->stopped = true;
    Sweep();
}

void RoutineScheduler::StopAll(const void* owner) {
    bool any = false;
    for (auto& e : m_entries)
        if (e->owner == owner && !e->stopped) e->stopped = any = true;
    if (any) Sweep();
}

void RoutineScheduler::StopEverything() {
    for (auto& e : m_entries)
        e->stopped = true;
    Sweep();
}

void RoutineScheduler::ResumeDue(const Time& time) {
    // Entries started during the pass are appended beyond count and so are not visited. The raised
    // depth holds Sweep back, so no index shifts and e stays valid even if the vector grows.
    const std::size_t count = m_entries.size();
    ++m_resumeDepth;
    for (std::size_t i = 0; i < count && i < m_entries.size(); ++i) {
        RoutineEntry* e = m_entries[i].get();
        if (e->stopped || e->top.done()) continue;
        bool due = false;
        switch (e->wait.kind) {
            case RoutineWait::Kind::NextFrame:
                due = time.frameCount() > e->wait.afterFrame;
                break;
            case RoutineWait::Kind::ScaledSeconds:
                due = time.time() >= e->wait.until;
                break;
            case RoutineWait::Kind::RealSeconds:
                due = time.unscaledTime() >= e->wait.until;
                break;
            case RoutineWait::Kind::Predicate:
                due = !e->wait.predicate || e->wait.predicate();
                break;
        }
        if (!due) continue;
        e->current.resume();
        if (e->top.done()) e->stopped = true;
    }
    --m_resumeDepth;
    Sweep();
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return !e->stopped; }));
}

void RoutineScheduler::Sweep() {
    // A routine may stop itself (or its owner) while it runs; its frame is freed only once no routine
    // is executing, never from inside its own resume.
    if (m_resumeDepth > 0) return;
    std::vector<std::unique_ptr<RoutineEntry>> dead;
    // The partition is stable so that the survivors keep their start order, which is the order
    // ResumeDue resumes them in.
    auto it =
        std::stable_partition(m_entries.begin(), m_entries.end(), [](const auto& e) { return !e->stopped; });
    for (auto d = it; d != m_entries.end(); ++d)
        dead.push_back(std::move(*d));
    m_entries.erase(it, m_entries.end());
    // Destroying a frame runs destructors of its locals, which may start or stop routines: the list
    // has been settled before that happens.
    for (auto& e : dead)
        if (e->top) e->top.destroy();
}

}  // namespace engine
