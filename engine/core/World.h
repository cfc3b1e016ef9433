#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/DurableStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/WorldAssets.h"

namespace engine {

class Component;
class PreferenceStore;
class Resources;
class Scene;
class SceneManager;
class Template;

// Where a frame hook runs. Within a frame: [fixed steps: FixedUpdate of components, then the
// FixedStep hooks] * n, Update, the Update hooks (routines run first), LateUpdate, the LateUpdate hooks
// (tweens), then end-of-frame destruction and scene changes.
enum class FramePhase { FixedStep, Update, LateUpdate };

// Well-known hook orders, so subsystems added later slot in where the frame order wants them.
namespace HookOrder {
constexpr int Physics = 100;    // FixedStep: the physics step
constexpr int Contacts = 200;   // FixedStep: contact and trigger callbacks
constexpr int Timers = 300;     // FixedStep: the timer service
constexpr int Routines = 100;   // Update
constexpr int Animators = 200;  // Update
constexpr int Tweens = 100;     // LateUpdate
}  // namespace HookOrder

// One running game: its objects, scenes, clocks and services. Everything runs on the thread that
// steps it. Exactly one world is current at a time (the one most recently made, or set with
// MakeCurrent); engine and game code reach the services through it.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();
    void MakeCurrent();

    // --- services
    Time& time() { return m_time; }
    Clock& clock() { return m_clock; }
    Random& random() { return m_random; }
    SceneManager& scenes() { return *m_scenes; }
    Resources& resources() { return m_assets->resources(); }
    WorldAssets& assets() { return *m_assets; }
    // The preference store, or null before one was installed.
    PreferenceStore* prefs() { return m_prefs; }
    // Installs the store (flushing the one it replaces). A template so that the core needs only the
    // store's durable side: the caller, who made the store, knows it whole.
    template <class Store>
    void SetPreferenceStore(std::unique_ptr<Store> store) {
        PreferenceStore* typed = store.get();
        InstallStore(std::unique_ptr<DurableStore>(std::move(store)), typed);
    }
    RoutineScheduler& routines() { return m_routines; }
    // Where the installation keeps its files (preference store, analytics log); empty until set.
    const std::filesystem::path& dataDirectory() const { return m_dataDirectory; }
    void SetDataDirectory(std::filesystem::path dir) { m_dataDirectory = std::move(dir); }

    // Per-world state of a subsystem (the physics world, the tween runner, the UI event system...),
    // made on first use with `T(World&)` and kept until the world goes, after every object has been
    // freed, so components may still reach it from their destroy hooks and destructors.
    // Found by a number per service class (an index, no comparison of type names).
    template <class T>
    T& Service() {
        const std::size_t key = ServiceKey<T>();
        if (key < m_serviceByKey.size() && m_serviceByKey[key]) return *static_cast<T*>(m_serviceByKey[key]);
        auto made = std::shared_ptr<T>(new T(*this));
        T& ref = *made;
        if (key >= m_serviceByKey.size()) m_serviceByKey.resize(key + 1, nullptr);
        m_serviceByKey[key] = &ref;
        m_services.emplace_back(key, std::move(made));
        return ref;
    }
    // The service if it was made, else null.
    template <class T>
    T* FindService() const {
        const std::size_t key = ServiceKey<T>();
        return key < m_serviceByKey.size() ? static_cast<T*>(m_serviceByKey[key]) : nullptr;
    }

    // --- objects
    // A new active object at the root of the given scene (the active scene when null).
    GameObject* CreateGameObject(std::string name, Scene* scene = nullptr);
    // Copies a template under the parent (the active scene's root without one), taking its local
    // placement relative to the parent. Null when the template cannot be built.
    GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);
    // Copies a live object and its subtree, through the same field declarations as templates;
    // references inside the subtree are re-bound to the copy, references outside keep their target.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

    // Deferred: frees the object (with its subtree) or component at the end of the frame, or after
    // `delay` seconds of game time. Destroying a Transform destroys its object.
    void Destroy(Object* target, double delay = 0);
    // At once, with OnDisable/OnDestroy; for tools, tests and shutdown. Not from inside the target's
    // own callbacks.
    void DestroyImmediate(Object* target);
    // Moves a root object (or the root of the given object) into the scene that is never unloaded.
    void DontDestroyOnLoad(GameObject* object);

    // Active objects only: the first segment names a root object of a loaded scene, the rest is a
    // path below it ("UICanva/Canvas").
    GameObject* Find(std::string_view path) const;
    // Every component of type T in the loaded scenes, in scene and hierarchy order: the order a walk
    // of each loaded scene's roots (then the persistent scene's), depth first in sibling order, meets
    // them. Inactive objects are left out, with their subtrees, unless includeInactive. Served from the
    // world's lists of components by class: a rare type costs no walk of the scene.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<Component*> found;
        CollectOfType(&IsA<T>, includeInactive, false, found);
        std::vector<T*> out;
        out.reserve(found.size());
        for (Component* c : found)
            out.push_back(ComponentType::Cast<T>(c));
        return out;
    }
    // The first of FindObjectsOfType, or null.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        std::vector<Component*> found;
        CollectOfType(&IsA<T>, includeInactive, true, found);
        return found.empty() ? nullptr : ComponentType::Cast<T>(found.front());
    }
    std::size_t ObjectCount() const { return m_objects.size(); }

    // Every object of this name, in any scene, active or not, in no particular order.
    const std::vector<GameObject*>& ObjectsNamed(std::string_view name) const;
    // The object's place in hierarchy order, as a key that compares (lexicographically) as the walk
    // of FindObjectsOfType meets objects: scene, root index, then sibling indices down to the object.
    // False when the object is in no loaded scene (then `key` is left empty).
    bool HierarchyKey(const GameObject& object, std::vector<std::size_t>& key) const;

    // --- the frame
    // Steps one frame with the given real delta (seconds). Tests and headless runs feed a fixed delta.
    void Step(double realDelta);
    bool InFrame() const { return m_inFrame; }

    using Hook = std::function<void()>;
    using HookId = std::uint64_t;
    HookId AddHook(FramePhase phase, int order, Hook hook);
    void RemoveHook(HookId id);

    // --- host events
    // Pausing flushes the preference store. The world starts focused and not paused.
    void SetApplicationPaused(bool paused);
    void SetApplicationFocused(bool focused);
    bool ApplicationFocused() const { return m_focused; }
    bool ApplicationPaused() const { return m_paused; }
    // Told of every focus and pause change the host delivers (including Quit's), before the
    // components hear it, so a recorder can log them; empty to stop.
    enum class HostEvent { Focus, Pause };
    using HostEventObserver = std::function<void(HostEvent event, bool on)>;
    void SetHostEventObserver(HostEventObserver observer) { m_hostEventObserver = std::move(observer); }
    // Quitting is leaving: delivers the focus-loss hooks (unless focus is already lost) and the pause
    // hook (unless already paused), as a phone sending the game away would, then OnApplicationQuit,
    // flushes the store and frees every object. Components see IsQuitting() from the quit hook on.
    void Quit();
    bool IsQuitting() const { return m_quitting; }

    // The tracked transforms (Transform::AddChangeTracking) that changed since the last call, each
    // once, appended to `out` with their placement brought up to date. One consumer per world: the
    // physics world takes it before each step and query.
    void TakeChangedTransforms(std::vector<Transform*>& out);

    // Called by components and the scene manager.
    void OnComponentAdded(Component* c);
    void RunActivation(GameObject& root);
    void ForEachRoot(const std::function<void(GameObject&)>& visit) const;
    // Builds objects without lifecycle calls until EndBuild activates them (templates, scenes).
    GameObject* CreateForBuild(std::string name, Scene* scene, Transform* parent);
    void EndBuild(GameObject& root);

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;

    struct HookEntry {
        HookId id;
        FramePhase phase;
        int order;
        Hook hook;
        bool removed = false;
    };
    struct DelayedDestroy {
        std::shared_ptr<ObjectLife> life;
        double at;
    };

    void InstallStore(std::unique_ptr<DurableStore> store, PreferenceStore* typed);
    void FlushStore();
    void RunPendingStarts();
    // The per-frame hooks, numbered for the lists of the components that have them.
    enum FrameHook { kFixedUpdateHook = 0, kUpdateHook = 1, kLateUpdateHook = 2, kFrameHookCount = 3 };
    void RunComponents(FrameHook which, void (Component::*hook)());
    // The hooks of kFrameHookCount that the component's class overrides (as bits).
    static int FrameHooksOf(Component& c);
    void RunHooks(FramePhase phase);
    void EndOfFrame();
    void FreeObject(GameObject* go);
    void DestroyComponentNow(Component* c);
    void ForgetLive(Component* c);
    void DeliverDisable(Component* c);
    void DeliverEnable(Component* c);
    void UpdateHierarchyActivation(GameObject& go, bool parentActive);
    void MarkDestroying(GameObject& go);
    void MoveSubtreeToScene(GameObject& go, Scene* scene);
    void RemoveFromRoots(GameObject& go);
    void AddToRoots(GameObject& go, Scene* scene);
    void DestroySceneObjects(Scene* scene);
    void Compact();
    void IndexName(GameObject& go);
    void ForgetName(GameObject& go);
    void IndexClass(Component* c);
    void ForgetClass(Component* c);

    template <class T>
    static bool IsA(Component* c) {
        return ComponentType::Cast<T>(c) != nullptr;
    }
    // The components for which `isA` holds, in FindObjectsOfType's order (only the first when
    // firstOnly).
    void CollectOfType(bool (*isA)(Component*), bool includeInactive, bool firstOnly,
                       std::vector<Component*>& out) const;
    bool WalkOfType(const GameObject& go, bool (*isA)(Component*), bool includeInactive, bool firstOnly,
                    std::vector<Component*>& out) const;

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };

    Time m_time;
    Clock m_clock;
    Random m_random;
    std::unique_ptr<SceneManager> m_scenes;
    std::unique_ptr<WorldAssets> m_assets;
    std::unique_ptr<DurableStore> m_store;
    PreferenceStore* m_prefs = nullptr;  // m_store, as its full type
    RoutineScheduler m_routines;
    std::filesystem::path m_dataDirectory;
    template <class T>
    static std::size_t ServiceKey() {
        static const std::size_t key = NextServiceKey();
        return key;
    }
    static std::size_t NextServiceKey();

    std::vector<std::pair<std::size_t, std::shared_ptr<void>>> m_services;  // in the order they were made
    std::vector<void*> m_serviceByKey;                                       // by ServiceKey, null if not made

    std::vector<Transform*> m_changedTransforms;  // null: freed while listed
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<Component*> m_live;            // every attached component in creation order; null = freed
    std::vector<std::vector<Component*>> m_byClass;  // attached components by ComponentType::index()
    // Per hook, the attached components whose class has it, in creation order; null = freed. A frame
    // calls only these: a component without an Update costs the frame nothing.
    std::vector<Component*> m_hookLists[kFrameHookCount];
    std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>> m_byName;
    std::vector<Ref<Component>> m_startQueue;  // weak: a queued component may be freed before it starts
    std::vector<std::shared_ptr<ObjectLife>> m_destroyQueue;
    std::vector<DelayedDestroy> m_delayedDestroys;
    std::vector<HookEntry> m_hooks;
    HookId m_nextHookId = 1;
    bool m_inFrame = false;
    bool m_hooksDirty = false;
    bool m_quitting = false;
    bool m_focused = true;
    bool m_paused = false;
    World* m_previous = nullptr;
    HostEventObserver m_hostEventObserver;
};

}  // namespace engine
