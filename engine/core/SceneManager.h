#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class World;

enum class LoadSceneMode { Single, Additive };

// A scene load or unload in progress. `isDone` turns true on a later frame, after the change has
// happened; `completed` callbacks then run once, in the order added (at once when added after done).
class AsyncOperation {
public:
    bool isDone() const { return m_done; }
    float progress() const { return m_done ? 1.0f : 0.0f; }
    // False when the scene did not exist (the operation is still done, so waiters go on).
    bool succeeded() const { return m_succeeded; }
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

private:
    friend class SceneManager;
    void Finish(bool succeeded);
    bool m_done = false;
    bool m_succeeded = false;
    std::vector<std::function<void(AsyncOperation&)>> m_completed;
};

// Loads, unloads and lists scenes. A scene is found by name among the scenes registered in code
// (RegisterScene) and then as the resource "Scenes/<name>" (a scene file of object trees).
//
// Loading in Single mode unloads every loaded scene except the one of objects that survive scene
// loads, then loads the new one and makes it active. Loads asked for during a frame take effect at
// the end of that frame (after its destruction pass); asked for between frames, at once.
// Asynchronous loads and unloads take effect at the end of the next frame.
class SceneManager {
public:
    using Builder = std::function<void(World&, Scene&)>;

    explicit SceneManager(World& world);
    ~SceneManager();

    void RegisterScene(std::string name, Builder builder);
    bool Exists(std::string_view name) const;

    // False (with an error in the log) when no such scene exists; nothing changes then.
    bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    // Unloads at once (between frames) or at the end of the frame.
    bool UnloadScene(std::string_view name);

    Scene* GetActiveScene() const { return m_active; }
    // The active scene's name, "" when none.
    std::string ActiveSceneName() const;
    bool SetActiveScene(Scene* scene);
    Scene* GetSceneByName(std::string_view name) const;
    int sceneCount() const { return static_cast<int>(m_loaded.size()); }
    Scene* GetSceneAt(int index) const;
    // The scene of objects that survive scene loads (not counted among the loaded scenes).
    Scene* persistentScene() const { return m_persistent.get(); }
    const std::vector<Scene*>& loadedScenes() const { return m_loadedView; }

    // A scene with nothing in it, made active; for a program that has no scene to load yet.
    Scene* CreateScene(std::string name);

    // Called by the world at the end of each frame; true when it changed anything.
    bool ProcessPending();
    // Every object of every scene goes (shutdown).
    void UnloadEverything();

private:
    struct Pending {
        enum class Kind { Load, Unload } kind;
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
        std::uint64_t notBeforeFrame;
    };
    bool DoLoad(const std::string& name, LoadSceneMode mode);
    bool DoUnload(const std::string& name);
    void RefreshView();

    World& m_world;
    std::map<std::string, Builder, std::less<>> m_builders;
    std::vector<std::unique_ptr<Scene>> m_loaded;
    std::vector<Scene*> m_loadedView;
    std::unique_ptr<Scene> m_persistent;
    Scene* m_active = nullptr;
    std::vector<Pending> m_pending;
    int m_nextHandle = 1;
};

}  // namespace engine
