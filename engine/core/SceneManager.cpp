/*
 * Finds scenes by name, builds them and unloads them, either at once or through a queue. Plain
 * requests made between frames go directly to DoLoad and DoUnload; those made during a frame, and
 * the asynchronous ones, wait in m_pending until ProcessPending finds them due. m_loaded owns the
 * scenes in load order and m_loadedView mirrors it as raw pointers, so RefreshView must follow
 * each change to m_loaded.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
std::string ScenePath(std::string_view name) {
    return "Scenes/" + std::string(name);
}
}  // namespace

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (!callback) return;
    if (m_done)
        callback(*this);
    else
        m_completed.push_back(std::move(callback));
}

void AsyncOperation::Finish(bool succeeded) {
    // The flag is set before the callbacks run, so a callback that calls OnCompleted again has the
    // new one run at once instead of adding it to a list that is not walked again.
    m_done = true;
    m_succeeded = succeeded;
    auto callbacks = std::move(m_completed);
    m_completed.clear();
    for (auto& cb : callbacks)
        cb(*this);
}

// The persistent scene has handle 0 and stays out of m_loaded, so name lookups and Single loads
// pass it by. Other scenes count up from 1.
SceneManager::SceneManager(World& world)
    : m_world(world), m_persistent(std::make_unique<Scene>("DontDestroyOnLoad", 0)) {}

SceneManager::~SceneManager() = default;

void SceneManager::RegisterScene(std::string name, Builder builder) {
    m_builders[std::move(name)] = std::move(builder);
}

bool SceneManager::Exists(std::string_view name) const {
    if (m_builders.find(name) != m_builders.end()) return true;
    return m_world.assets().HasScene(name);
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (!Exists(name)) {
        Log::Error("scene '" + std::string(name) + "' does not exist (not registered, no resource " +
                   ScenePath(name) + ".scene)");
        return false;
    }
    if (!m_world.InFrame()) return DoLoad(std::string(name), mode);
    m_pending.push_back({Pending::Kind::Load, std::string(name), mode, nullptr, 0});
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    if (!Exists(name)) {
        Log::Error("scene '" + std::string(name) + "' does not exist (not registered, no resource " +
                   ScenePath(name) + ".scene)");
    }
    // Even a failed load completes on a later frame, so every waiter goes on the same way.
    m_pending.push_back({Pending::Kind::Load, std::string(name), mode, op, m_world.time().frameCount() + 1});
    return op;
}

// The name is not checked here. If no such scene is loaded when the request falls due, DoUnload
// returns false and the operation finishes with succeeded() false.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    m_pending.push_back({Pending::Kind::Unload, std::string(name), LoadSceneMode::Additive, op,
                         m_world.time().frameCount() + 1});
    return op;
}

bool SceneManager::UnloadScene(std::string_view name) {
    if (!GetSceneByName(name)) return false;
    if (!m_world.InFrame()) return DoUnload(std::string(name));
    m_pending.push_back({Pending::Kind::Unload, std::string(name), LoadSceneMode::Additive, nullptr, 0});
    return true;
}

bool SceneManager::ProcessPending() {
    // Only requests present now, and only those due: requests made while processing wait their turn.
    const std::uint64_t frame = m_world.time().frameCount();
    std::vector<Pending> due;
    std::vector<Pending> later;
    // An asynchronous request made in frame 10 carries 11: it goes to later at the end of frame 10
    // and to due at the end of frame 11. Plain requests carry 0 and are due at the first chance.
    for (Pending& p : m_pending)
        (p.notBeforeFrame <= frame ? due : later).push_back(std::move(p));
    m_pending = std::move(later);
    if (due.empty()) return false;
    for (Pending& p : due) {
        bool ok = false;
        // Exists is asked again because LoadSceneAsync queues unknown names too, and DoLoad in
        // Single mode would unload the current scenes before finding out.
        if (p.kind == Pending::Kind::Load)
            ok = Exists(p.name) && DoLoad(p.name, p.mode);
        else
            ok = DoUnload(p.name);
        if (p.op) p.op->Finish(ok);
    }
    return true;
}

bool SceneManager::DoLoad(const std::string& name, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        while (!m_loaded.empty())
            DoUnload(m_loaded.back()->name());
    }
    auto scene = std::make_unique<Scene>(name, m_nextHandle++);
    Scene* raw = scene.get();
    // The scene is listed, and made active where that applies, before it is built, so code run by
    // the builder can already look it up.
    m_loaded.push_back(std::move(scene));
    RefreshView();
    if (mode == LoadSceneMode::Single || !m_active) m_active = raw;

    if (auto it = m_builders.find(name); it != m_builders.end()) {
        // The call goes through a copy: a builder that registers the same name again would
        // otherwise replace the function while it is running.
        Builder builder = it->second;
        builder(m_world, *raw);
        return true;
    }
    return m_world.assets().BuildScene(m_world, name, *raw);
}

bool SceneManager::DoUnload(const std::string& name) {
    auto it =
        std::find_if(m_loaded.begin(), m_loaded.end(), [&](const auto& s) { return s->name() == name; });
    if (it == m_loaded.end()) return false;
    Scene* scene = it->get();
    m_world.DestroySceneObjects(scene);
    scene->m_loaded = false;
    // Find it again: callbacks during destruction may have loaded or unloaded scenes.
    it = std::find_if(m_loaded.begin(), m_loaded.end(), [&](const auto& s) { return s.get() == scene; });
    // Holds the scene until return, since name may refer to the scene's own string, as it does in
    // the calls from DoLoad and UnloadEverything.
    std::unique_ptr<Scene> owned;
    if (it != m_loaded.end()) {
        owned = std::move(*it);
        m_loaded.erase(it);
    }
    RefreshView();
    if (m_active == scene) m_active = m_loaded.empty() ? nullptr : m_loaded.front().get();
    return true;
}

void SceneManager::RefreshView() {
    m_loadedView.clear();
    for (const auto& s : m_loaded)
        m_loadedView.push_back(s.get());
}

std::string SceneManager::ActiveSceneName() const {
    return m_active ? m_active->name() : std::string();
}

// The pointer is only compared with the listed ones, not dereferenced, before it is accepted. Null
// and the persistent scene are refused.
bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || std::find(m_loadedView.begin(), m_loadedView.end(), scene) == m_loadedView.end())
        return false;
    m_active = scene;
    return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& s : m_loaded)
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= sceneCount()) return nullptr;
    return m_loaded[static_cast<std::size_t>(index)].get();
}

Scene* SceneManager::CreateScene(std::string name) {
    auto scene = std::make_unique<Scene>(std::move(name), m_nextHandle++);
    Scene* raw = scene.get();
    m_loaded.push_back(std::move(scene));
    RefreshView();
    if (!m_active) m_active = raw;
    return raw;
}

// The persistent scene's objects go last, after the loaded scenes; the persistent Scene itself
// stays.
void SceneManager::UnloadEverything() {
    while (!m_loaded.empty())
        DoUnload(m_loaded.back()->name());
    m_world.DestroySceneObjects(m_persistent.get());
}

}  // namespace engine
