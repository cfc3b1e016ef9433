#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace game {

// The group id of a timer or tween: nothing, a scene object or component (matched by identity, and
// known to be gone once it is freed), or a fixed text (matched by value).
class TimerId {
public:
    TimerId() = default;
    TimerId(const engine::Object* owner) {
        if (owner) m_owner = owner->Life();
    }
    TimerId(std::string text) : m_text(std::move(text)), m_isText(true) {}
    TimerId(const char* text) : TimerId(std::string(text)) {}

    bool empty() const { return !m_owner && !m_isText; }
    bool isObject() const { return static_cast<bool>(m_owner); }
    // An object id whose object has been freed.
    bool ownerGone() const { return m_owner && !m_owner->target; }
    const std::string& text() const { return m_text; }

    friend bool operator==(const TimerId& a, const TimerId& b) {
        if (a.m_isText || b.m_isText) return a.m_isText && b.m_isText && a.m_text == b.m_text;
        return a.m_owner && a.m_owner == b.m_owner;
    }

private:
    std::shared_ptr<engine::ObjectLife> m_owner;
    std::string m_text;
    bool m_isText = false;
};

}  // namespace game
