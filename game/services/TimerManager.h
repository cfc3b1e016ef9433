#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/World.h"
#include "game/data/Singleton.h"
#include "game/services/TimerId.h"

namespace game {

// The game's scheduler of delayed and repeating calls. It walks its timers once in every physics step,
// after physics and contacts, on scaled game time: slow motion stretches every delay and a time scale
// of 0 holds them. Times are kept in double so that long runs keep their precision.
class TimerManager : public Singleton<TimerManager> {
public:
    class TimerHandler {
    public:
        double time = 0;       // game time at which it fires next
        float repeatRate = 0;  // the period; 0 for a one-shot timer
        bool repeat = false;
        std::function<void()> method;  // the callback with its arguments bound
        TimerId id;
        int index = 0;  // serial number, unique within a run

        // Sets the group id and returns the same record, so scheduling and naming read as one.
        TimerHandler* SetId(TimerId groupId) {
            id = std::move(groupId);
            return this;
        }
        // Drops the callback and its arguments (a retired record keeps nothing alive).
        void Clear() {
            method = nullptr;
            id = TimerId();
        }
    };

    // A missing callback schedules nothing and yields null. The returned record may serve another timer
    // once this one has fired or been cancelled: use it only at once.
    TimerHandler* DoTime(float time, engine::ED_Void method) { return DoTime(time, 0.0f, std::move(method)); }
    TimerHandler* DoTime(float time, float repeatRate, engine::ED_Void method);
    TimerHandler* DoTime(float time, std::function<void()> method) {
        return DoTime(time, 0.0f, std::move(method));
    }
    TimerHandler* DoTime(float time, float repeatRate, std::function<void()> method);

    template <class T1>
    TimerHandler* DoTime(float time, float repeatRate, engine::ED_1Param<T1> method, T1 a1) {
        if (method.Empty()) return nullptr;
        return Create(time, repeatRate, [m = std::move(method), a1]() { m.Invoke(a1); });
    }
    template <class T1, class T2>
    TimerHandler* DoTime(float time, float repeatRate, engine::ED_2Param<T1, T2> method, T1 a1, T2 a2) {
        if (method.Empty()) return nullptr;
        return Create(time, repeatRate, [m = std::move(method), a1, a2]() { m.Invoke(a1, a2); });
    }
    template <class T1, class T2, class T3>
    TimerHandler* DoTime(float time, float repeatRate, engine::ED_3Param<T1, T2, T3> method, T1 a1, T2 a2,
                         T3 a3) {
        if (method.Empty()) return nullptr;
        return Create(time, repeatRate, [m = std::move(method), a1, a2, a3]() { m.Invoke(a1, a2, a3); });
    }

    // Cancels every active timer whose id matches.
    void DoKill(const TimerId& id);
    // Cancels the first active timer with this serial number.
    void DoKill(int index);
    void ClearAllTimer();

    // The walk of one physics step; run by the world's fixed-step hook.
    void Tick();

    std::size_t ActiveCount() const;
    std::size_t PooledCount() const { return _pool.size(); }
    int i_TimerId = 0;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    TimerHandler* Create(float delay, float repeatRate, std::function<void()> method);
    static bool Due(double time);
    // Takes the record at `position` out of the active list and pools it.
    void Retire(std::size_t position);

    std::vector<std::unique_ptr<TimerHandler>> m_records;  // every record ever made
    std::vector<TimerHandler*> _handlers;
    std::vector<TimerHandler*> _pool;
    engine::World::HookId m_hook = 0;
    bool m_walking = false;
};

}  // namespace game
