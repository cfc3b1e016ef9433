/*
 * Carries one scene change at a time across scene loads. The flag and the target name live in a
 * per-world service, not in the component, so the static GotoScene can set them before a
 * LoadingScene exists. Awake then starts a chain: Enter's callback starts LoadRoutine, Exit's
 * callback runs Finish, and Finish clears the flag.
 */
#include "game/app/LoadingScene.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "game/services/TimerManager.h"

namespace game {

COLOSSUS_COMPONENT(LoadingScene);

namespace {

struct TransitionState {
    explicit TransitionState(engine::World&) {}
    bool loading = false;
    std::string nextScene;
};

TransitionState& State() {
    return engine::World::Current().Service<TransitionState>();
}

}  // namespace

bool LoadingScene::Loading() {
    engine::World* world = engine::World::CurrentOrNull();
    return world && world->Service<TransitionState>().loading;
}

const std::string& LoadingScene::NextScene() {
    return State().nextScene;
}

void LoadingScene::GotoScene(const std::string& nextSceneName, const std::string& loadingSceneName) {
    TransitionState& state = State();
    if (state.loading) return;
    // Raised before the load, so a second GotoScene made while the loading scene comes up is
    // already refused.
    state.loading = true;
    state.nextScene = nextSceneName;
    if (!engine::World::Current().scenes().LoadScene(loadingSceneName, engine::LoadSceneMode::Additive)) {
        // Nothing would ever end this transition, and every later one would be ignored.
        engine::Log::Error("scene transition to '" + nextSceneName + "' abandoned: no loading scene '" +
                           loadingSceneName + "'");
        state.loading = false;
    }
}

void LoadingScene::Enter(std::function<void()> callback) {
    if (callback) callback();
}

void LoadingScene::Exit(std::function<void()> callback) {
    if (callback) callback();
}

void LoadingScene::Awake() {
    gameObject()->world().DontDestroyOnLoad(gameObject());
    Init();
    // An override may hold the callback until a fade ends; the Ref tests false if the component is
    // gone by then.
    const engine::Ref<LoadingScene> self(this);
    Enter([self] {
        if (self) self->StartRoutine(self->LoadRoutine());
    });
}

engine::Routine LoadingScene::LoadRoutine() {
    engine::SceneManager& scenes = gameObject()->world().scenes();
    // Polled frame by frame rather than through a capturing predicate: the operations stay owned by
    // this frame alone.
    std::shared_ptr<engine::AsyncOperation> operation = scenes.LoadSceneAsync(kBlankScene);
    // A null operation skips the wait, so the routine moves on instead of polling nothing.
    while (operation && !operation->isDone())
        co_await engine::NextFrame{};
    // The name is still the one this transition began with, since GotoScene leaves it alone while
    // the flag is up.
    operation = scenes.LoadSceneAsync(NextScene());
    while (operation && !operation->isDone())
        co_await engine::NextFrame{};
    operation.reset();
    const engine::Ref<LoadingScene> self(this);
    Exit([self] {
        if (self) self->Finish();
    });
}

void LoadingScene::Finish() {
    const engine::Ref<engine::GameObject> loadingObject(gameObject());
    // Captures the object and not `this`, as the timer may fire after the component has gone; the
    // flag is cleared even then.
    auto end = [loadingObject] {
        if (loadingObject) loadingObject->world().Destroy(loadingObject.Get());
        if (engine::World* world = engine::World::CurrentOrNull())
            world->Service<TransitionState>().loading = false;
    };
    // With no timer manager the end runs at once; otherwise the flag would stay up and block later
    // transitions.
    if (TimerManager* timers = TimerManager::Instance())
        timers->DoTime(kFinishDelay, std::function<void()>(end));
    else
        end();
}

}  // namespace game
