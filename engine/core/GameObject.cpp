/*
 * Keeps an object's owned components, flags and name in step with the World that indexes it.
 * Components enter through Attach, which sets the back pointer and takes ownership before the
 * World hears of them. Activation, parent lookup and subtree walks follow Transform links, so
 * activating a finished object or walking below it needs its Transform in place.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : Object(ObjectKind::GameObject), m_world(&world), m_name(std::move(name)) {}

void GameObject::SetName(std::string name) {
    if (name == m_name) return;
    // ForgetName must run under the old name and IndexName under the new one, so the assignment
    // sits between them.
    m_world->ForgetName(*this);
    m_name = std::move(name);
    m_world->IndexName(*this);
}

GameObject::~GameObject() {
    // Reverse order of addition: the Transform, added first, goes last.
    while (!m_components.empty())
        m_components.pop_back();
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    if (m_building) return;
    // A root has no parent to ask, so its scene decides: without a loaded scene it counts as
    // inactive.
    const bool parentActive = m_transform->parent() ? m_transform->parent()->gameObject()->activeInHierarchy()
                                                    : (m_scene && m_scene->isLoaded());
    m_world->UpdateHierarchyActivation(*this, parentActive);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("layer " + std::to_string(layer) + " for '" + m_name + "' is outside 0-31; kept " +
                   std::to_string(m_layer));
        return;
    }
    if (m_layer == layer) return;
    m_layer = layer;
    if (m_transform) m_transform->NotifyChanged();
}

Component* GameObject::AddComponentByName(std::string_view typeName) {
    std::unique_ptr<Component> c = ComponentRegistry::Instance().Create(typeName);
    if (!c) return nullptr;
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->m_gameObject = this;
    m_components.push_back(std::move(component));
    m_world->OnComponentAdded(c);
}

bool GameObject::SendMessage(std::string_view function, std::string_view argument) {
    // Handlers may add or free components, so the loop walks weak handles taken beforehand; a
    // component added meanwhile misses this message.
    std::vector<Ref<Component>> targets;
    for (const auto& c : m_components)
        targets.emplace_back(c.get());
    bool handled = false;
    for (const Ref<Component>& ref : targets)
        if (Component* c = ref.Get(); c && !c->IsDestroying())
            handled = c->OnMessage(function, argument) || handled;
    return handled;
}

GameObject* GameObject::ParentObject() const {
    Transform* p = m_transform ? m_transform->parent() : nullptr;
    return p ? p->gameObject() : nullptr;
}

bool GameObject::IsGone(const Component* c) {
    // A component marked for destruction is still found by GetComponent until m_destroyDelivered
    // is set as well.
    return c->IsDestroying() && c->m_destroyDelivered;
}

bool GameObject::survivesSceneLoads() const {
    return m_scene && m_scene == m_world->scenes().persistentScene();
}

bool GameObject::VisitSubtree(bool includeInactive,
                              const std::function<bool(const GameObject&)>& visit) const {
    // True means carry on: skipping an inactive subtree must not end the walk over its siblings.
    if (!includeInactive && !m_activeInHierarchy) return true;
    if (!visit(*this)) return false;
    for (Transform* child : m_transform->children())
        if (!child->gameObject()->VisitSubtree(includeInactive, visit)) return false;
    return true;
}

}  // namespace engine
