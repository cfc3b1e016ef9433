#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

// What a tween is tagged with, so that a group can be killed together: a string ("TimeSlow"), a scene
// object or component (by identity: a freed object's id is never reused), or any other pointer (by
// address). The empty id tags nothing and matches nothing.
class TweenId {
public:
    TweenId() = default;
    TweenId(const char* name) : TweenId(std::string_view(name ? name : "")) {}
    TweenId(std::string_view name) : m_kind(Kind::Name), m_name(name) {}
    TweenId(std::string name) : m_kind(Kind::Name), m_name(std::move(name)) {}
    TweenId(std::nullptr_t) {}
    template <class T>
    TweenId(const T* handle) {
        if (!handle) return;
        if constexpr (std::is_base_of_v<Object, T>) {
            m_kind = Kind::Object;
            m_key = static_cast<const Object*>(handle)->InstanceId();
        } else {
            m_kind = Kind::Address;
            m_key = reinterpret_cast<std::uintptr_t>(static_cast<const void*>(handle));
        }
    }
    template <class T>
    TweenId(T* handle) : TweenId(static_cast<const T*>(handle)) {}
    // The object the handle points at now; empty for a handle whose target is gone.
    template <class T>
    TweenId(const Ref<T>& handle) : TweenId(static_cast<const T*>(handle.Get())) {}

    bool empty() const { return m_kind == Kind::None; }
    explicit operator bool() const { return !empty(); }

    friend bool operator==(const TweenId& a, const TweenId& b) {
        if (a.m_kind != b.m_kind || a.m_kind == Kind::None) return false;
        return a.m_kind == Kind::Name ? a.m_name == b.m_name : a.m_key == b.m_key;
    }

private:
    enum class Kind : std::uint8_t { None, Name, Object, Address };
    Kind m_kind = Kind::None;
    std::uint64_t m_key = 0;
    std::string m_name;
};

}  // namespace engine
