#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class Object;

// The shared liveness record behind weak handles: `target` is cleared the moment the object is freed,
// so every handle that still holds the record sees it gone.
struct ObjectLife {
    Object* target = nullptr;
};

// Base of everything a weak handle can point at (scene objects and components).
// Not copyable: identity matters, copies are made through instantiation.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the life of the process; never reused.
    std::uint64_t InstanceId() const { return m_id; }
    // True from the moment destruction was asked for until the object is freed at the end of the frame.
    bool IsDestroying() const { return m_destroying; }

    const std::shared_ptr<ObjectLife>& Life() const { return m_life; }

private:
    friend class World;
    std::uint64_t m_id;
    std::shared_ptr<ObjectLife> m_life;
    bool m_destroying = false;
};

}  // namespace engine
