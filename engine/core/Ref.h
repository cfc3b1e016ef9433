#pragma once

#include <cstddef>
#include <memory>

#include "engine/core/Object.h"

namespace engine {

// Weak handle to a scene object or component. Its truth value is false once the target has been freed
// (destruction is deferred to the end of the frame, so a handle stays true during the frame in which
// Destroy was called; use IsDestroying() to tell). Copying is cheap; handles never keep targets alive.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) m_life = static_cast<const Object*>(target)->Life();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        if (!m_life || !m_life->target) return nullptr;
        return static_cast<T*>(static_cast<Object*>(m_life->target));
    }
    explicit operator bool() const { return m_life && m_life->target; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    void Reset() { m_life.reset(); }
    // Whether the handle was ever bound, even to a target that is gone now.
    bool WasBound() const { return static_cast<bool>(m_life); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.m_life == b.m_life || (!a && !b); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    std::shared_ptr<ObjectLife> m_life;
};

}  // namespace engine
