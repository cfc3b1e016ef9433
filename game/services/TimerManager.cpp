#include "game/services/TimerManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"

namespace game {

COLOSSUS_COMPONENT(TimerManager);

void TimerManager::Awake() {
    m_hook = gameObject()->world().AddHook(engine::FramePhase::FixedStep, engine::HookOrder::Timers,
                                           [this] { Tick(); });
}

void TimerManager::OnDestroy() {
    gameObject()->world().RemoveHook(m_hook);
    ClearAllTimer();
    Singleton::OnDestroy();
}

TimerManager::TimerHandler* TimerManager::DoTime(float time, float repeatRate, engine::ED_Void method) {
    if (method.Empty()) return nullptr;
    return Create(time, repeatRate, [m = std::move(method)]() { m.Invoke(); });
}

TimerManager::TimerHandler* TimerManager::DoTime(float time, float repeatRate, std::function<void()> method) {
    if (!method) return nullptr;
    return Create(time, repeatRate, std::move(method));
}

TimerManager::TimerHandler* TimerManager::Create(float delay, float repeatRate,
                                                 std::function<void()> method) {
    TimerHandler* h = nullptr;
    if (!_pool.empty()) {
        h = _pool.back();
        _pool.pop_back();
    } else {
        m_records.push_back(std::make_unique<TimerHandler>());
        h = m_records.back().get();
    }
    h->repeatRate = repeatRate;
    h->repeat = repeatRate > 0;
    h->method = std::move(method);
    h->id = TimerId();
    h->index = i_TimerId++;
    h->time = engine::Time::Get().time() + engine::Time::Seconds(delay);
    _handlers.push_back(h);
    return h;
}

void TimerManager::Retire(std::size_t position) {
    TimerHandler* h = _handlers[position];
    if (!h) return;
    // During a walk the slot becomes a hole, so positions stay put; holes are closed after the walk.
    if (m_walking)
        _handlers[position] = nullptr;
    else
        _handlers.erase(_handlers.begin() + static_cast<std::ptrdiff_t>(position));
    h->Clear();
    _pool.push_back(h);
}

void TimerManager::DoKill(const TimerId& id) {
    if (id.empty()) return;
    for (std::size_t i = _handlers.size(); i-- > 0;)
        if (_handlers[i] && _handlers[i]->id == id) Retire(i);
}

void TimerManager::DoKill(int index) {
    for (std::size_t i = 0; i < _handlers.size(); ++i)
        if (_handlers[i] && _handlers[i]->index == index) {
            Retire(i);
            return;
        }
}

void TimerManager::ClearAllTimer() {
    for (TimerHandler*& h : _handlers) {
        if (!h) continue;
        h->Clear();
        _pool.push_back(h);
        h = nullptr;
    }
    if (!m_walking) _handlers.clear();
}

std::size_t TimerManager::ActiveCount() const {
    std::size_t n = 0;
    for (const TimerHandler* h : _handlers)
        n += h != nullptr;
    return n;
}

bool TimerManager::Due(double time) {
    // "At or past", forgiving the rounding of sums of decimal steps (0.1 + 22 * 0.01 against 16 * 0.02).
    return engine::Time::Get().time() + 1e-9 >= time;
}

void TimerManager::Tick() {
    if (m_walking) return;
    m_walking = true;
    // The size is read on every turn: timers that callbacks schedule during the walk are examined too.
    for (std::size_t i = 0; i < _handlers.size(); ++i) {
        TimerHandler* h = _handlers[i];
        if (!h) continue;
        if (h->id.ownerGone()) {
            // The object that owned the timer is gone: its call must not reach freed state.
            Retire(i);
            continue;
        }
        if (!Due(h->time)) continue;
        if (h->repeat) {
            const std::function<void()> call = h->method;
            const double rate = engine::Time::Seconds(h->repeatRate);
            for (;;) {
                const double next = h->time + rate;
                if (!(next > h->time)) break;  // the period no longer advances the time: never loop for ever
                h->time = next;
                if (call) call();
                if (!Due(h->time)) break;
            }
        } else {
            const std::function<void()> call = std::move(h->method);
            const TimerId id = h->id;
            if (!id.empty())
                DoKill(id);
            else
                Retire(i);  // serial numbers are unique: the record itself
            if (call) call();
        }
    }
    _handlers.erase(std::remove(_handlers.begin(), _handlers.end(), nullptr), _handlers.end());
    m_walking = false;
}

}  // namespace game
