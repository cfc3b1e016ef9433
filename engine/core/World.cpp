/*
 * Creates, activates, updates and frees the objects of one game world. Step drives a frame:
 * pending starts, fixed steps, Update, routines, LateUpdate, then the end of the frame, where
 * queued destructions and scene changes are carried out. Callbacks may change nearly anything
 * while a pass runs, so passes walk copies or lists whose slots are nulled and later squeezed by
 * Compact. Flags on each component pair OnEnable with OnDisable and keep Awake, Start and
 * OnDestroy to one call. Lookups by name and class use lists with swap removal, so their order
 * carries no meaning.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
World* g_current = nullptr;
// Guards against callbacks that keep destroying or starting in a loop.
constexpr int kMaxSettleRounds = 64;
}  // namespace

World::World() : m_scenes(std::make_unique<SceneManager>(*this)), m_assets(WorldAssets::Create()) {
    m_previous = g_current;
    g_current = this;
}

// Makes itself current for the teardown, so that callbacks asking for the current world reach this
// one. Scenes go before services because OnDestroy may still use a service, and the store is
// flushed last to catch what was written on the way.
World::~World() {
    m_quitting = true;
    World* before = g_current;
    g_current = this;
    m_scenes->UnloadEverything();
    m_routines.StopEverything();
    m_objects.clear();
    // Newest first: a service may use one made before it.
    while (!m_services.empty()) {
        // Moved out of the list first, so the service's destructor runs at the reset below, when
        // neither the list nor the key table leads to it any more.
        std::pair<std::size_t, std::shared_ptr<void>> last = std::move(m_services.back());
        m_services.pop_back();
        m_serviceByKey[last.first] = nullptr;  // gone for the others before it goes
        last.second.reset();
    }
    FlushStore();
    g_current = before == this ? nullptr : before;
}

// The counter is shared by the whole process, so a key means the same slot in each world's table.
// Relaxed order is enough because only uniqueness matters.
std::size_t World::NextServiceKey() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Ends the program when there is no world, since a reference cannot be empty. Code that may run
// without a world uses CurrentOrNull.
World& World::Current() {
    if (!g_current) {
        Log::Error("no world is running; an engine service was used before the game started");
        std::abort();
    }
    return *g_current;
}

World* World::CurrentOrNull() {
    return g_current;
}
void World::MakeCurrent() {
    g_current = this;
}

// The old store is flushed before it is replaced. With a null store the preferences pointer is
// cleared too, whatever was passed as `typed`, so it cannot outlast the store.
void World::InstallStore(std::unique_ptr<DurableStore> store, PreferenceStore* typed) {
    FlushStore();
    m_store = std::move(store);
    m_prefs = m_store ? typed : nullptr;
}

void World::FlushStore() {
    if (m_store) m_store->Flush();
}

// --- objects --------------------------------------------------------------------------------------

GameObject* World::CreateForBuild(std::string name, Scene* scene, Transform* parent) {
    // The parent's scene wins over the argument, as a child lives in the scene of its parent.
    // Without either, the active scene is used, and failing that a new empty one.
    if (parent) scene = parent->gameObject()->scene();
    if (!scene) scene = m_scenes->GetActiveScene();
    if (!scene) scene = m_scenes->CreateScene("Untitled");

    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* go = owned.get();
    // The position in m_objects lets FreeObject remove the object without a search.
    go->m_objectIndex = m_objects.size();
    m_objects.push_back(std::move(owned));
    IndexName(*go);
    // Raised before the first component is attached: while it is up, OnComponentAdded and
    // UpdateHierarchyActivation deliver no callbacks.
    go->m_building = true;
    go->m_scene = scene;
    auto t = std::make_unique<Transform>();
    go->m_transform = t.get();
    go->Attach(std::move(t));
    if (parent) {
        // Linked by hand and not through SetParent, as there is no earlier placement to keep and
        // no activation to run yet.
        go->m_transform->m_parent = parent;
        parent->m_children.push_back(go->m_transform);
    } else {
        scene->m_roots.push_back(go);
    }
    return go;
}

// Lowers the building flag over the whole subtree before any activation, because
// UpdateHierarchyActivation turns back at an object that still has it. The first Awake therefore
// runs with the complete tree in place.
void World::EndBuild(GameObject& root) {
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        go->m_building = false;
        for (Transform* c : go->transform()->children())
            stack.push_back(c->gameObject());
    }
    RunActivation(root);
}

void World::RunActivation(GameObject& root) {
    Transform* parent = root.transform()->parent();
    // A root has no parent to ask, so it counts as active while its scene is loaded.
    const bool parentActive =
        parent ? parent->gameObject()->activeInHierarchy() : (root.scene() && root.scene()->isLoaded());
    UpdateHierarchyActivation(root, parentActive);
}

GameObject* World::CreateGameObject(std::string name, Scene* scene) {
    GameObject* go = CreateForBuild(std::move(name), scene, nullptr);
    EndBuild(*go);
    return go;
}

GameObject* World::Instantiate(const Template& tmpl, Transform* parent) {
    return m_assets->Instantiate(*this, tmpl, parent);
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
    return m_assets->Copy(*this, original, parent);
}

// Enters the component in the live, class and hook lists and notes its index in each, so that
// removal needs no search. Callbacks follow at once only on an active, finished object; otherwise
// UpdateHierarchyActivation delivers them later.
void World::OnComponentAdded(Component* c) {
    c->m_liveIndex = m_live.size();
    m_live.push_back(c);
    IndexClass(c);
    const int hooks = FrameHooksOf(*c);
    // Each set bit names a list: a value of 5 enters the component in lists 0 and 2.
    for (int h = 0; h < kFrameHookCount; ++h)
        if (hooks & (1 << h)) {
            c->m_hookIndex[h] = m_hookLists[h].size();
            m_hookLists[h].push_back(c);
        }
    GameObject* go = c->gameObject();
    if (go->m_building || !go->activeInHierarchy()) return;
    // Awake depends on the object being active, not on the component being enabled; a disabled
    // component is awoken here but gets no OnEnable.
    if (!c->m_awoken) {
        c->m_awoken = true;
        c->Awake();
    }
    DeliverEnable(c);
}

// Brings a component to the enabled state if all conditions hold, and does nothing otherwise, so
// callers need not check first.
void World::DeliverEnable(Component* c) {
    GameObject* go = c->gameObject();
    if (c->m_enableCalled || !c->m_enabled || !go || !go->activeInHierarchy() || c->IsDestroying()) return;
    if (!c->m_awoken) {
        c->m_awoken = true;
        c->Awake();
        // Awake may have disabled the component, deactivated or destroyed its object, or led to a
        // nested call that delivered OnEnable already.
        if (c->m_enableCalled || !c->m_enabled || !go->activeInHierarchy() || c->IsDestroying()) return;
    }
    c->m_enableCalled = true;
    c->OnEnable();
    // Start is queued, not called, and runs in the next RunPendingStarts. The queued flag prevents
    // a second entry when the component is switched off and on before that.
    if (!c->m_started && !c->m_startQueued) {
        c->m_startQueued = true;
        m_startQueue.emplace_back(c);
    }
}

// OnDisable answers an earlier OnEnable only. The flag falls before the call, so a nested disable
// does not deliver it twice.
void World::DeliverDisable(Component* c) {
    if (!c->m_enableCalled) return;
    c->m_enableCalled = false;
    c->OnDisable();
}

// Recomputes one object's effective state and passes it down. An object is active when its parent
// is and its own flag is set, so an inactive parent turns off children whose own flag stays true.
void World::UpdateHierarchyActivation(GameObject& go, bool parentActive) {
    if (go.m_building) return;
    const bool now = parentActive && go.m_activeSelf;
    // Descendants depend on this value alone from above, so an unchanged value ends the walk here.
    if (now == go.m_activeInHierarchy) return;
    // Stored before the callbacks, which must see the new state.
    go.m_activeInHierarchy = now;
    // Callbacks may add or remove components and children: walk copies, re-check each entry.
    std::vector<Ref<Component>> comps;
    comps.reserve(go.m_components.size());
    for (const auto& c : go.m_components)
        comps.emplace_back(c.get());
    for (const Ref<Component>& ref : comps) {
        Component* c = ref.Get();
        // A callback may have switched the object back. The nested call has then dealt with the
        // components, and the rest of this round would undo its work.
        if (!c || go.m_activeInHierarchy != now) continue;
        if (now) {
            if (!c->m_awoken) {
                c->m_awoken = true;
                c->Awake();
            }
            DeliverEnable(c);
        } else {
            DeliverDisable(c);
            // DeliverDisable leaves routines running, so deactivating the object has to stop them
            // separately.
            m_routines.StopAll(c);
        }
    }
    // Children also come from a copy, and one that was moved elsewhere by a callback is passed
    // over. They receive the object's present state, which may differ from the one this call set.
    std::vector<Ref<Transform>> children(go.transform()->children().begin(),
                                         go.transform()->children().end());
    for (const Ref<Transform>& child : children)
        if (Transform* t = child.Get(); t && t->parent() == go.transform())
            UpdateHierarchyActivation(*t->gameObject(), go.m_activeInHierarchy);
}

// Flags the whole subtree right away, although the objects stay until the end of the frame. In
// between, the flag keeps Start and the frame hooks from running on them.
void World::MarkDestroying(GameObject& go) {
    go.m_destroying = true;
    for (const auto& c : go.m_components)
        c->m_destroying = true;
    for (Transform* child : go.transform()->children())
        MarkDestroying(*child->gameObject());
}

void World::Destroy(Object* target, double delay) {
    if (!target) return;
    // A transform cannot go without its object, so asking for it destroys the object.
    if (target->objectKind() == ObjectKind::Transform) target = static_cast<Transform*>(target)->gameObject();
    // Stored as a deadline on the game clock: asked for at 3.0 with a delay of 2, it falls due at
    // the end of the first frame whose time is at least 5.0. Until then the target is not marked
    // and lives on normally.
    if (delay > 0) {
        m_delayedDestroys.push_back({target->Life(), m_time.time() + delay});
        return;
    }
    // A repeated request is dropped, which keeps each target in the queue once.
    if (target->IsDestroying()) return;
    if (target->objectKind() == ObjectKind::GameObject)
        MarkDestroying(*static_cast<GameObject*>(target));
    else
        target->m_destroying = true;
    // The life record is queued, not the object: it outlives the object and has a null target if
    // something else freed it first.
    m_destroyQueue.push_back(target->Life());
}

// Delivers the callbacks and frees the target during the call, without the queue. EndOfFrame uses
// it for queued objects, and DestroySceneObjects for the roots of a scene.
void World::DestroyImmediate(Object* target) {
    if (!target) return;
    if (target->objectKind() == ObjectKind::Transform) target = static_cast<Transform*>(target)->gameObject();
    if (target->isComponent()) {
        DestroyComponentNow(static_cast<Component*>(target));
        return;
    }
    if (target->objectKind() != ObjectKind::GameObject) return;
    auto* go = static_cast<GameObject*>(target);
    MarkDestroying(*go);

    // Pre-order over the subtree: OnDisable everywhere, then OnDestroy everywhere.
    std::vector<Ref<Component>> comps;
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        for (const auto& c : g->m_components)
            comps.emplace_back(c.get());
        const auto& kids = g->transform()->children();
        // Pushed in reverse so that they pop in order: for children A and B, B goes on first and A
        // is visited first, with its subtree, before B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back((*it)->gameObject());
    }
    for (const Ref<Component>& ref : comps)
        if (Component* c = ref.Get()) {
            DeliverDisable(c);
            m_routines.StopAll(c);
        }
    // A component that never awoke gets no OnDestroy. The delivered flag is raised before the
    // call, so destroying the object again from inside the callback does not repeat it.
    for (const Ref<Component>& ref : comps)
        if (Component* c = ref.Get(); c && c->m_awoken && !c->m_destroyDelivered) {
            c->m_destroyDelivered = true;
            c->OnDestroy();
        }
    // OnDestroy may already have freed the object (by destroying an ancestor at once).
    if (!go->Life()->target) return;
    // Unlinked from its parent or scene first, so that neither still lists the object once it is
    // freed.
    if (Transform* parent = go->transform()->parent())
        parent->DetachChild(go->transform());
    else
        RemoveFromRoots(*go);
    go->transform()->m_parent = nullptr;
    FreeObject(go);
}

// Frees a subtree, children first, without running component callbacks such as OnDestroy;
// DestroyImmediate has delivered those already.
void World::FreeObject(GameObject* go) {
    std::vector<Transform*> children = go->transform()->children();
    for (Transform* child : children) {
        child->m_parent = nullptr;
        FreeObject(child->gameObject());
    }
    go->transform()->m_children.clear();
    for (const auto& c : go->m_components) {
        m_routines.StopAll(c.get());
        ForgetLive(c.get());
        c->Life()->target = nullptr;
    }
    // Cleared while the memory still exists, so that holders of the life record see the target
    // gone before it really is.
    go->Life()->target = nullptr;
    ForgetName(*go);
    // Swap removal: freeing slot 1 of five moves the object from slot 4 into it and corrects that
    // object's index. The freed object is held in `owned`, so its destructor runs after the table
    // is whole again.
    const std::size_t index = go->m_objectIndex;
    if (index < m_objects.size() && m_objects[index].get() == go) {
        std::unique_ptr<GameObject> owned = std::move(m_objects[index]);
        if (index + 1 != m_objects.size()) {
            m_objects[index] = std::move(m_objects.back());
            m_objects[index]->m_objectIndex = index;
        }
        m_objects.pop_back();
    }
}

// Slots are nulled, not erased, because a pass may be walking these lists by index; Compact closes
// the gaps at the end of the frame. Comparing the slot with the component covers hook lists it
// never joined.
void World::ForgetLive(Component* c) {
    if (c->m_liveIndex < m_live.size() && m_live[c->m_liveIndex] == c) m_live[c->m_liveIndex] = nullptr;
    for (int h = 0; h < kFrameHookCount; ++h) {
        std::vector<Component*>& list = m_hookLists[h];
        if (c->m_hookIndex[h] < list.size() && list[c->m_hookIndex[h]] == c) list[c->m_hookIndex[h]] = nullptr;
    }
    ForgetClass(c);
}

// --- indices: objects by name, components by class --------------------------------------------------

void World::IndexName(GameObject& go) {
    auto it = m_byName.find(std::string_view(go.m_name));
    if (it == m_byName.end()) it = m_byName.emplace(go.m_name, std::vector<GameObject*>{}).first;
    go.m_nameIndex = it->second.size();
    it->second.push_back(&go);
}

// Finds the list through the object's present name, so it must run before that name changes or the
// object goes. The last entry fills the gap, which means that objects of one name are in no fixed
// order.
void World::ForgetName(GameObject& go) {
    auto it = m_byName.find(std::string_view(go.m_name));
    if (it == m_byName.end()) return;
    std::vector<GameObject*>& list = it->second;
    const std::size_t i = go.m_nameIndex;
    if (i >= list.size() || list[i] != &go) return;
    list[i] = list.back();
    list[i]->m_nameIndex = i;
    list.pop_back();
    // Dropping empty lists keeps the map from growing with names that were used once, such as
    // generated ones.
    if (list.empty()) m_byName.erase(it);
}

// The reference is good only until an object of that name is added, removed or renamed. A shared
// empty list stands for an unknown name.
const std::vector<GameObject*>& World::ObjectsNamed(std::string_view name) const {
    static const std::vector<GameObject*> kNone;
    auto it = m_byName.find(name);
    return it == m_byName.end() ? kNone : it->second;
}

void World::IndexClass(Component* c) {
    const std::size_t type = c->Type().index();
    // The table is indexed directly by type number, so numbers without instances leave empty
    // lists, which CollectOfType passes over.
    if (type >= m_byClass.size()) m_byClass.resize(type + 1);
    c->m_classIndex = m_byClass[type].size();
    m_byClass[type].push_back(c);
}

void World::ForgetClass(Component* c) {
    const std::size_t type = c->Type().index();
    if (type >= m_byClass.size()) return;
    std::vector<Component*>& list = m_byClass[type];
    const std::size_t i = c->m_classIndex;
    if (i >= list.size() || list[i] != c) return;
    list[i] = list.back();
    list[i]->m_classIndex = i;
    list.pop_back();
}

// Builds a key whose lexicographic order is the order of a walk through the trees: scene, root,
// then child indices. The third child of the first root in the second scene gets {1, 0, 2}; its
// parent's {1, 0} is a prefix and sorts before it. Returns false for an object in no listed scene.
bool World::HierarchyKey(const GameObject& object, std::vector<std::size_t>& key) const {
    key.clear();
    const Scene* scene = object.scene();
    if (!scene) return false;
    const std::vector<Scene*>& loaded = m_scenes->loadedScenes();
    std::size_t rank = 0;
    if (auto it = std::find(loaded.begin(), loaded.end(), scene); it != loaded.end())
        rank = static_cast<std::size_t>(it - loaded.begin());
    else if (scene == m_scenes->persistentScene())
        rank = loaded.size();
    else
        return false;
    const Transform* t = object.transform();
    for (; t->parent(); t = t->parent()) {
        const std::vector<Transform*>& siblings = t->parent()->children();
        auto it = std::find(siblings.begin(), siblings.end(), t);
        if (it == siblings.end()) return key.clear(), false;
        key.push_back(static_cast<std::size_t>(it - siblings.begin()));
    }
    const std::vector<GameObject*>& roots = scene->rootObjects();
    auto it = std::find(roots.begin(), roots.end(), t->gameObject());
    if (it == roots.end()) return key.clear(), false;
    key.push_back(static_cast<std::size_t>(it - roots.begin()));
    key.push_back(rank);
    // The indices were collected from the object upwards, while the comparison has to begin at the
    // scene.
    std::reverse(key.begin(), key.end());
    return true;
}

bool World::WalkOfType(const GameObject& go, bool (*isA)(Component*), bool includeInactive, bool firstOnly,
                       std::vector<Component*>& out) const {
    // An inactive object ends the search of its whole subtree. True means "go on"; false is
    // returned only to stop the entire walk after the first match.
    if (!includeInactive && !go.m_activeInHierarchy) return true;
    for (const auto& c : go.m_components)
        if (!GameObject::IsGone(c.get()) && isA(c.get())) {
            out.push_back(c.get());
            if (firstOnly) return false;
        }
    for (const Transform* child : go.m_transform->children())
        if (!WalkOfType(*child->gameObject(), isA, includeInactive, firstOnly, out)) return false;
    return true;
}

void World::CollectOfType(bool (*isA)(Component*), bool includeInactive, bool firstOnly,
                          std::vector<Component*>& out) const {
    out.clear();
    // The classes that are a T, judged by one instance each: every instance of a class answers alike.
    std::vector<const std::vector<Component*>*> lists;
    std::size_t candidates = 0;
    for (const std::vector<Component*>& list : m_byClass)
        if (!list.empty() && isA(list.front())) {
            lists.push_back(&list);
            candidates += list.size();
        }
    if (candidates == 0) return;
    // With 1000 objects, 251 candidates lead to a walk and 250 to sorting. Both ways must give the
    // same components in the same order.
    if (candidates * 4 > m_objects.size()) {
        // Common types: walking the trees in order is cheaper than sorting them by place.
        ForEachRoot([&](GameObject& root) {
            // ForEachRoot cannot be cut short, so the roots after the first match are merely
            // skipped.
            if (!firstOnly || out.empty()) WalkOfType(root, isA, includeInactive, firstOnly, out);
        });
        return;
    }
    struct Found {
        Component* component;
        std::size_t slot;  // position among its object's components
        std::vector<std::size_t> key;
    };
    std::vector<Found> found;
    std::vector<std::size_t> key;
    for (const std::vector<Component*>* list : lists)
        for (Component* c : *list) {
            if (GameObject::IsGone(c)) continue;
            const GameObject* go = c->gameObject();
            if (!includeInactive) {
                // As the walk sees it: every object from the root down must be active.
                bool active = true;
                for (const Transform* t = go->transform(); t && active; t = t->parent())
                    active = t->gameObject()->m_activeInHierarchy;
                if (!active) continue;
            }
            // Objects outside the listed scenes are left out here because the walk would not reach
            // them either.
            if (!HierarchyKey(*go, key)) continue;
            const auto& comps = go->m_components;
            // Components of one object share a key, so their position on the object decides
            // between them.
            const auto at = std::find_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; });
            found.push_back({c, static_cast<std::size_t>(at - comps.begin()), key});
        }
    const auto before = [](const Found& a, const Found& b) {
        return a.key != b.key ? a.key < b.key : a.slot < b.slot;
    };
    if (firstOnly) {
        // One pass for the smallest is enough when a single result is wanted; no sorting is
        // needed.
        if (!found.empty()) out.push_back(std::min_element(found.begin(), found.end(), before)->component);
        return;
    }
    std::sort(found.begin(), found.end(), before);
    out.reserve(found.size());
    for (const Found& f : found)
        out.push_back(f.component);
}

void World::DestroyComponentNow(Component* c) {
    if (!c || !c->gameObject()) return;
    // Taking away the transform means taking away the object, with its other components and
    // children.
    if (c == c->gameObject()->transform()) {
        DestroyImmediate(c->gameObject());
        return;
    }
    c->m_destroying = true;
    DeliverDisable(c);
    m_routines.StopAll(c);
    if (c->m_awoken && !c->m_destroyDelivered) {
        c->m_destroyDelivered = true;
        c->OnDestroy();
    }
    GameObject* go = c->gameObject();
    // Searched for only now, since the callbacks above may have added or removed components and
    // shifted the list.
    auto it = std::find_if(go->m_components.begin(), go->m_components.end(),
                           [c](const auto& p) { return p.get() == c; });
    if (it == go->m_components.end()) return;
    ForgetLive(c);
    // Held until the end of the function, so the component's destructor runs when the object no
    // longer lists it.
    std::unique_ptr<Component> owned = std::move(*it);
    go->m_components.erase(it);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The whole tree moves, because an object shares the scene of its parent; asking for a child
    // therefore keeps its root and siblings as well.
    GameObject* root = object->transform()->root()->gameObject();
    Scene* persistent = m_scenes->persistentScene();
    if (root->scene() == persistent) return;
    // Must come before the move: the list to leave is found through the scene the object still
    // points to.
    RemoveFromRoots(*root);
    MoveSubtreeToScene(*root, persistent);
    AddToRoots(*root, persistent);
}

void World::MoveSubtreeToScene(GameObject& go, Scene* scene) {
    go.m_scene = scene;
    for (Transform* c : go.transform()->children())
        MoveSubtreeToScene(*c->gameObject(), scene);
}

void World::RemoveFromRoots(GameObject& go) {
    if (!go.m_scene) return;
    auto& roots = go.m_scene->m_roots;
    auto it = std::find(roots.begin(), roots.end(), &go);
    if (it != roots.end()) roots.erase(it);
}

// Also sets the scene of the whole subtree, so an object that becomes a root needs no further
// call. The new root goes last.
void World::AddToRoots(GameObject& go, Scene* scene) {
    if (!scene) scene = m_scenes->GetActiveScene();
    if (!scene) scene = m_scenes->CreateScene("Untitled");
    MoveSubtreeToScene(go, scene);
    scene->m_roots.push_back(&go);
}

void World::DestroySceneObjects(Scene* scene) {
    // Roots may be destroyed out of order by OnDestroy callbacks: take them one at a time.
    int guard = 0;
    while (!scene->m_roots.empty() && guard++ < 1'000'000)
        DestroyImmediate(scene->m_roots.back());
}

// Finds active objects only. When the rest of the path fails under one root, later roots of the
// same name are tried, unlike the deeper steps in Transform::Find. A path of one name yields the
// root itself.
GameObject* World::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    GameObject* found = nullptr;
    ForEachRoot([&](GameObject& root) {
        if (found || root.name() != first || !root.activeInHierarchy()) return;
        Transform* t = root.transform()->Find(rest);
        if (t && t->gameObject()->activeInHierarchy()) found = t->gameObject();
    });
    return found;
}

// Collects the roots before the first visit, so a visitor may add or move roots without disturbing
// the loop; new ones are not visited.
void World::ForEachRoot(const std::function<void(GameObject&)>& visit) const {
    std::vector<GameObject*> roots;
    for (Scene* s : m_scenes->loadedScenes())
        roots.insert(roots.end(), s->rootObjects().begin(), s->rootObjects().end());
    if (Scene* p = m_scenes->persistentScene())
        roots.insert(roots.end(), p->rootObjects().begin(), p->rootObjects().end());
    for (GameObject* r : roots)
        visit(*r);
}

// --- the frame ------------------------------------------------------------------------------------

World::HookId World::AddHook(FramePhase phase, int order, Hook hook) {
    const HookId id = m_nextHookId++;
    m_hooks.push_back({id, phase, order, std::move(hook)});
    // The stable sort keeps hooks of equal phase and order in the sequence they were added.
    std::stable_sort(m_hooks.begin(), m_hooks.end(), [](const HookEntry& a, const HookEntry& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    return id;
}

// Only marks the hook, since RunHooks may be under way. The mark takes effect at once, and Compact
// erases the entry later.
void World::RemoveHook(HookId id) {
    for (HookEntry& h : m_hooks)
        if (h.id == id) {
            h.removed = true;
            m_hooksDirty = true;
        }
}

void World::RunHooks(FramePhase phase) {
    // Hooks may add or remove hooks: iterate over ids present when the pass began.
    std::vector<HookId> ids;
    for (const HookEntry& h : m_hooks)
        if (h.phase == phase && !h.removed) ids.push_back(h.id);
    for (HookId id : ids) {
        // Looked up again by id for each call, because an earlier hook may have re-sorted or
        // reallocated the list.
        auto it =
            std::find_if(m_hooks.begin(), m_hooks.end(), [id](const HookEntry& h) { return h.id == id; });
        if (it == m_hooks.end() || it->removed) continue;
        Hook hook = it->hook;  // a copy: the hook may remove itself
        hook();
    }
}

void World::RunPendingStarts() {
    for (int round = 0; round < kMaxSettleRounds && !m_startQueue.empty(); ++round) {
        std::vector<Ref<Component>> queue;
        // Swapped out because Start may create components that queue more starts. Those run in the
        // next round; whatever remains after the last round stays queued for the next call.
        queue.swap(m_startQueue);
        for (const Ref<Component>& ref : queue) {
            Component* c = ref.Get();
            if (!c) continue;
            // Lowered before the checks, so that a component passed over as inactive can be queued
            // again.
            c->m_startQueued = false;
            if (c->m_started || c->IsDestroying()) continue;
            if (!c->isActiveAndEnabled()) continue;  // queued again by its next OnEnable
            // Set before the call, so disabling and enabling the component inside its own Start
            // does not queue it again.
            c->m_started = true;
            c->Start();
        }
    }
}

namespace {

#if defined(__GNUC__) && !defined(__clang__)
// GCC resolves a virtual member function for an object to the overrider's address (its bound member
// function extension): a class whose hook resolves to the base's has none of its own.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
using ResolvedHook = void (*)(Component*);
class PlainComponent final : public Component {
public:
    static ResolvedHook Resolve(Component& c, void (Component::*hook)()) {
        return reinterpret_cast<ResolvedHook>(c.*hook);
    }
    static int HooksOf(Component& c, void (Component::*const (&hooks)[3])()) {
        // An instance without overrides, whose resolved addresses serve as the yardstick for the
        // base versions.
        static PlainComponent plain;
        int bits = 0;
        // Bit h is set when the class overrides hook h: one that overrides only Update, at
        // position 1, gives 2.
        for (int h = 0; h < 3; ++h)
            if (Resolve(c, hooks[h]) != Resolve(plain, hooks[h])) bits |= 1 << h;
        return bits;
    }
};
#pragma GCC diagnostic pop
#define COLOSSUS_RESOLVES_HOOKS 1
#endif

}  // namespace

// Worked out once per class and then read from its type; a negative stored value means not yet
// known.
int World::FrameHooksOf(Component& c) {
    const ComponentType& type = c.Type();
    if (const int known = type.frameHooks(); known >= 0) return known;
#ifdef COLOSSUS_RESOLVES_HOOKS
    // The position here becomes the bit and then the index into m_hookLists, so the order must
    // agree with the hook constants passed to RunComponents.
    static void (Component::*const kHooks[3])() = {&Component::FixedUpdate, &Component::Update, &Component::LateUpdate};
    const int hooks = PlainComponent::HooksOf(c, kHooks);
#else
    const int hooks = (1 << kFrameHookCount) - 1;  // without a way to tell, every component is called
#endif
    // Kept only for a whole component: one still being built reports its base class.
    if (c.gameObject()) type.SetFrameHooks(hooks);
    return hooks;
}

void World::RunComponents(FrameHook which, void (Component::*hook)()) {
    const std::vector<Component*>& list = m_hookLists[which];
    // The count is fixed up front and the list is read by index, so components appended during the
    // pass neither upset the loop nor run in it.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // Null slots belong to components removed since the last Compact. The remaining checks are
        // made just before each call, because an earlier component in the same pass may have
        // changed this one.
        if (!c || !c->m_started || !c->m_enabled || c->IsDestroying()) continue;
        GameObject* go = c->gameObject();
        if (!go->activeInHierarchy()) continue;
        (c->*hook)();
    }
}

void World::Step(double realDelta) {
    // A nested frame would compact the lists that the outer passes are still walking.
    if (m_inFrame) {
        Log::Error("World::Step called from inside a frame; ignored");
        return;
    }
    g_current = this;
    m_inFrame = true;
    m_time.BeginFrame(realDelta);
    m_clock.AdvanceFrame(m_time.unscaledDeltaTime());

    RunPendingStarts();
    // A frame may hold no fixed step or several, depending on the game time gathered.
    while (m_time.FixedStepDue()) {
        m_time.BeginFixedStep();
        // Repeated in each step, so a component made in one fixed step is started before the
        // FixedUpdate of the next.
        RunPendingStarts();
        RunComponents(kFixedUpdateHook, &Component::FixedUpdate);
        RunHooks(FramePhase::FixedStep);
        m_time.EndFixedStep();
    }
    RunPendingStarts();
    RunComponents(kUpdateHook, &Component::Update);
    // Routines resume after Update and before LateUpdate, so LateUpdate sees what both of them
    // did.
    m_routines.ResumeDue(m_time);
    RunHooks(FramePhase::Update);
    RunComponents(kLateUpdateHook, &Component::LateUpdate);
    RunHooks(FramePhase::LateUpdate);
    EndOfFrame();
    m_inFrame = false;
}

void World::EndOfFrame() {
    const double now = m_time.time();
    // A target that is already gone is dropped. A due one goes through Destroy into the queue
    // handled just below, so it disappears in this same frame.
    for (auto it = m_delayedDestroys.begin(); it != m_delayedDestroys.end();) {
        if (!it->life->target) {
            it = m_delayedDestroys.erase(it);
        } else if (now >= it->at) {
            Destroy(it->life->target);
            it = m_delayedDestroys.erase(it);
        } else {
            ++it;
        }
    }
    // Destruction first, then scene changes; either may ask for more of both.
    for (int round = 0; round < kMaxSettleRounds; ++round) {
        if (m_destroyQueue.empty()) {
            if (!m_scenes->ProcessPending()) break;
            continue;
        }
        std::vector<std::shared_ptr<ObjectLife>> queue;
        // OnDestroy may queue further objects; they land in the emptied member and form the next
        // round's batch.
        queue.swap(m_destroyQueue);
        for (const auto& life : queue) {
            Object* target = life->target;
            if (!target) continue;
            if (target->objectKind() == ObjectKind::GameObject)
                DestroyImmediate(static_cast<GameObject*>(target));
            else if (target->isComponent())
                DestroyComponentNow(static_cast<Component*>(target));
        }
    }
    Compact();
}

// Closes the gaps left by ForgetLive and rewrites the stored indices: A, null, B becomes A, B with
// B at index 1. Order is kept. It must not run while a pass is walking these lists.
void World::Compact() {
    std::size_t kept = 0;
    for (Component* c : m_live)
        if (c) {
            c->m_liveIndex = kept;
            m_live[kept++] = c;
        }
    m_live.resize(kept);
    for (int h = 0; h < kFrameHookCount; ++h) {
        std::vector<Component*>& list = m_hookLists[h];
        std::size_t k = 0;
        for (Component* c : list)
            if (c) {
                c->m_hookIndex[h] = k;
                list[k++] = c;
            }
        list.resize(k);
    }
    if (m_hooksDirty) {
        m_hooks.erase(
            std::remove_if(m_hooks.begin(), m_hooks.end(), [](const HookEntry& h) { return h.removed; }),
            m_hooks.end());
        m_hooksDirty = false;
    }
}

// --- host events ----------------------------------------------------------------------------------

void World::SetApplicationPaused(bool paused) {
    if (m_hostEventObserver) m_hostEventObserver(HostEvent::Pause, paused);
    m_paused = paused;
    // Reaches components on inactive objects too, unlike the frame hooks. A copy is walked because
    // a callback may add or destroy components.
    std::vector<Ref<Component>> comps(m_live.begin(), m_live.end());
    for (const Ref<Component>& ref : comps)
        if (Component* c = ref.Get()) c->OnApplicationPause(paused);
    // Flushed after the callbacks, so that what they saved on pausing is written out.
    if (paused) FlushStore();
}

void World::SetApplicationFocused(bool focused) {
    if (m_hostEventObserver) m_hostEventObserver(HostEvent::Focus, focused);
    m_focused = focused;
    std::vector<Ref<Component>> comps(m_live.begin(), m_live.end());
    for (const Ref<Component>& ref : comps)
        if (Component* c = ref.Get()) c->OnApplicationFocus(focused);
}

void World::Quit() {
    // The flag is set further down and ends later calls here, so the shutdown below is not
    // repeated once it has begun.
    if (m_quitting) return;
    // A desktop quit, a closed window or a script's quit leave the game as surely as a phone's home
    // button: the game's leave hooks (offline income, the gold pot's clock) must see it. Focus first,
    // or the pot would count the time away as played.
    if (m_focused) SetApplicationFocused(false);
    if (!m_paused) SetApplicationPaused(true);
    m_quitting = true;
    std::vector<Ref<Component>> comps(m_live.begin(), m_live.end());
    for (const Ref<Component>& ref : comps)
        if (Component* c = ref.Get()) c->OnApplicationQuit();
    // Writes what the quit callbacks saved before the teardown starts; the flush at the end adds
    // what OnDestroy stored.
    FlushStore();
    m_scenes->UnloadEverything();
    m_routines.StopEverything();
    FlushStore();
}

// Appends to `out` without clearing it. Slots of transforms destroyed since the last call are null
// and are left out.
void World::TakeChangedTransforms(std::vector<Transform*>& out) {
    for (Transform* t : m_changedTransforms) {
        if (!t) continue;
        t->m_listed = false;
        // Cleans the transform and its ancestors. If an ancestor stayed dirty, MarkDirty would
        // stop there on its next move and not list this transform.
        t->localToWorldMatrix();
        out.push_back(t);
    }
    m_changedTransforms.clear();
}

}  // namespace engine
