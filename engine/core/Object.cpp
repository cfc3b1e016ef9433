/*
 * Gives each object a process-wide id and a shared life record that its destructor clears for weak
 * handles.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextId{1};
}

Object::Object() : m_id(g_nextId.fetch_add(1)), m_life(std::make_shared<ObjectLife>()) {
    m_life->target = this;
}

Object::Object(ObjectKind kind) : Object() {
    m_kind = kind;
}

Object::~Object() {
    m_life->target = nullptr;
}

}  // namespace engine
