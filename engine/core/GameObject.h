#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class Transform;
class Scene;
class World;

// A named object of a scene: an active flag, a physics layer (0-31), one Transform and an ordered list
// of components. Made and freed only by its World (World::CreateGameObject, Instantiate, Destroy).
class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return m_name; }
    void SetName(std::string name);

    bool activeSelf() const { return m_activeSelf; }
    // Active itself and every ancestor active.
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    // Activation propagates: components below gain Awake/OnEnable or OnDisable as the hierarchy's
    // state changes.
    void SetActive(bool active);

    int layer() const { return m_layer; }
    // Values outside 0-31 are refused.
    void SetLayer(int layer);

    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }

    Transform* transform() const { return m_transform; }
    Scene* scene() const { return m_scene; }
    World& world() const { return *m_world; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Adds a component of a registered type by its name; null for an unknown name.
    Component* AddComponentByName(std::string_view typeName);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_components)
            if (auto* t = ComponentType::Cast<T>(c.get()); t && !IsGone(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (auto* t = ComponentType::Cast<T>(c.get()); t && !IsGone(c.get())) out.push_back(t);
        return out;
    }
    // Self first, then descendants depth-first in sibling order. Inactive objects are skipped (with
    // their subtrees) unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](const GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitSubtree(includeInactive, [&](const GameObject& go) {
            for (T* t : go.GetComponents<T>())
                out.push_back(t);
            return true;
        });
        return out;
    }
    // Self, then each ancestor in turn.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* go = this; go; go = go->ParentObject())
            if (includeInactive || go->activeInHierarchy())
                if (T* t = go->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // Calls OnMessage(function, argument) on every component of this object, in order; true when at
    // least one handled it. Components of an inactive object, disabled ones included, receive it too.
    bool SendMessage(std::string_view function, std::string_view argument = {});

    // Whether this object is kept when scenes are replaced.
    bool survivesSceneLoads() const;

private:
    friend class World;
    friend class Transform;
    friend class Component;
    GameObject(World& world, std::string name);

    void Attach(std::unique_ptr<Component> component);
    GameObject* ParentObject() const;
    static bool IsGone(const Component* c);
    // Visits self and descendants depth-first; the visitor returns false to stop.
    bool VisitSubtree(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;

    World* m_world;
    std::string m_name;
    std::string m_tag;
    Transform* m_transform = nullptr;
    Scene* m_scene = nullptr;
    std::size_t m_objectIndex = 0;  // position in the world's object list
    std::size_t m_nameIndex = 0;    // position in the world's list of objects of its name
    std::vector<std::unique_ptr<Component>> m_components;
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;  // set when the object is placed into the hierarchy
    bool m_building = false;           // being assembled from a template: no lifecycle calls yet
};

}  // namespace engine

#include "engine/core/Transform.h"
