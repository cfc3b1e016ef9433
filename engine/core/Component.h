#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class FieldArchive;
class World;
class Collider;
struct Collision;

// Base of every behaviour attached to a scene object.
//
// Lifecycle, in the order a component sees it:
//  - Awake: once, when its object is made active for the first time (at creation when the object is
//    active). When a template or scene is instantiated, every object of the copy exists and every field
//    and reference is bound before the first Awake, so siblings and children may be looked up here.
//  - OnEnable: each time it becomes enabled while its object is active in the hierarchy (after Awake).
//  - Start: once, before its first FixedUpdate or Update. A component made during a frame's update is
//    started at the beginning of the next frame; every Awake of its template has run by then.
//  - per frame: FixedUpdate (zero or more times, one per fixed step), Update, routines, LateUpdate.
//    Components of objects already asked to be destroyed receive no further per-frame calls.
//  - OnDisable: when disabled, when its object leaves the active hierarchy, and before OnDestroy.
//  - OnDestroy: once, at the end of the frame in which destruction was asked for (or at once for
//    DestroyImmediate), only for components that were awoken.
//  - OnApplicationPause / OnApplicationFocus / OnApplicationQuit: from the host, on every component.
class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // The registered type name ("" when the type was never registered).
    const std::string& TypeName() const;
    // The record of this component's class (what type lookups read).
    const ComponentType& Type() const {
        if (m_type) return *m_type;
        const ComponentType& t = ComponentType::Of(*this);
        // Kept once attached: by then the component is whole, so the class reported is the final one.
        if (m_gameObject) m_type = &t;
        return t;
    }

    // Declares the component's data fields, once: the same function reads templates, writes them and
    // copies live objects. Call the base first. Defaults are the values a freshly constructed component has.
    virtual void Fields(FieldArchive& archive);

    // Routines owned by this component: stopped when it is destroyed or its object is deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

protected:
    // For the transform, which every object has exactly one of.
    explicit Component(ObjectKind kind);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    // Physics, from the fixed step: a contact began between a collider of this object (or of the rigid
    // body this object carries) and `collision.collider`; a trigger collider was entered.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}

    // A call by function name (animation clip events, messages). Return true when this component has
    // a function of that name and ran it.
    virtual bool OnMessage(std::string_view /*function*/, std::string_view /*argument*/) { return false; }

    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class World;
    friend class GameObject;

    GameObject* m_gameObject = nullptr;
    mutable const ComponentType* m_type = nullptr;
    std::size_t m_liveIndex = 0;   // position in the world's update list
    std::size_t m_classIndex = 0;  // position in the world's list of its class
    std::size_t m_hookIndex[3] = {};  // positions in the world's lists of per-frame hooks
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enableCalled = false;  // OnEnable delivered and not yet matched by OnDisable
    bool m_started = false;
    bool m_startQueued = false;
    bool m_destroyDelivered = false;
};

template <class T>
T* ComponentType::Cast(Component* c) {
    using U = std::remove_cv_t<T>;
    static_assert(std::is_polymorphic_v<U>, "components are looked up by polymorphic classes only");
    if (!c) return nullptr;
    if constexpr (std::is_same_v<U, Component>) {
        return c;
    } else {
        const std::size_t key = KeyOf<U>();
        const ComponentType& type = c->Type();
        Entry e = type.Read(key);
        if (e == kUnknown) e = type.Learn(key, c, [](Component* x) -> void* { return dynamic_cast<U*>(x); });
        if (e == kNotA) return nullptr;
        return reinterpret_cast<U*>(reinterpret_cast<char*>(c) + (e >> 1));
    }
}

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

template <class T>
T* Component::GetComponent() const {
    return m_gameObject ? m_gameObject->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject ? m_gameObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return m_gameObject ? m_gameObject->GetComponentInParent<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return m_gameObject ? m_gameObject->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace engine
