#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

struct RoutineEntry;

// A routine is a coroutine that waits across frames:
//
//     Routine Blink(Image* img) {
//         for (;;) { img->SetEnabled(!img->enabled()); co_await WaitSeconds(0.5f); }
//     }
//     StartRoutine(Blink(image));
//
// It runs at once up to its first wait; afterwards it is resumed in the routines pass of the frame
// (after Update) when its wait is over. A routine may `co_await` another routine, which then runs in
// its place until it finishes. A routine belongs to the component that started it and is stopped
// (its frame freed, destructors of its locals run) when that component is destroyed or its object
// is deactivated. Routines must not outlive the world that runs them.
class Routine {
public:
    struct promise_type {
        RoutineEntry* entry = nullptr;
        std::coroutine_handle<promise_type> parent;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(m_handle); }
    Handle Release() { return std::exchange(m_handle, {}); }

    // Awaiting a routine runs it as a sub-routine of the awaiting one.
    bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, ScaledSeconds, RealSeconds, Predicate };
    Kind kind = Kind::NextFrame;
    double until = 0;              // time at which a seconds wait is over
    std::uint64_t afterFrame = 0;  // a next-frame wait is over in any later frame
    std::function<bool()> predicate;
};

// Identifies a started routine; stays valid (and harmless) after the routine ended.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

struct RoutineEntry {
    std::uint64_t id = 0;
    const void* owner = nullptr;  // the owning component, compared by identity only
    Routine::Handle top;
    Routine::Handle current;
    RoutineWait wait;
    bool stopped = false;
};

namespace detail {
void SuspendRoutine(Routine::Handle h, RoutineWait wait);
}

// Waits until the next frame's routines pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Waits the given seconds of scaled game time (held while the time scale is 0).
struct WaitSeconds {
    explicit WaitSeconds(double seconds) : seconds(seconds) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Waits the given seconds of real time, whatever the time scale.
struct WaitRealSeconds {
    explicit WaitRealSeconds(double seconds) : seconds(seconds) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Waits until the predicate holds; it is tested once per frame in the routines pass. A predicate
// already true when awaited does not suspend.
//
// Pass a named predicate (`auto ready = [..] {..}; co_await WaitUntil(ready);`). GCC 12 destroys a
// lambda temporary written inside a co_await expression twice, which frees its captures twice; the
// deleted overload turns that mistake into a compile error instead of memory corruption.
struct WaitUntil {
    explicit WaitUntil(const std::function<bool()>& predicate) : predicate(predicate) {}
    template <class F>
    requires(!std::is_lvalue_reference_v<F> &&
             !std::is_same_v<std::remove_cvref_t<F>, std::function<bool()>>) explicit WaitUntil(F&&) = delete;
    std::function<bool()> predicate;
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace engine
