#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class Object;

// What an object is, for the code that takes any object (destruction, tweens, serialisation).
enum class ObjectKind : std::uint8_t { Other, GameObject, Component, Transform };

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
    explicit Object(ObjectKind kind);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the life of the process; never reused.
    std::uint64_t InstanceId() const { return m_id; }
    // True from the moment destruction was asked for until the object is freed at the end of the frame.
    bool IsDestroying() const { return m_destroying; }
    ObjectKind objectKind() const { return m_kind; }
    // Components include transforms.
    bool isComponent() const { return m_kind == ObjectKind::Component || m_kind == ObjectKind::Transform; }

    const std::shared_ptr<ObjectLife>& Life() const { return m_life; }

private:
    friend class World;
    std::uint64_t m_id;
    std::shared_ptr<ObjectLife> m_life;
    ObjectKind m_kind = ObjectKind::Other;
    bool m_destroying = false;
};

}  // namespace engine
