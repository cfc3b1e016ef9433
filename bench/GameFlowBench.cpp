// The game flow over the built content, headless: a cold start of the game scene up to the home
// screen, and a level reload (the reload through the loading scenes up to the next level's first
// frame). Peak memory is reported as the "peak_rss_MB" counter.
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Resources.h"
#include "game/app/GameController.h"
#include "game/app/GameWiring.h"
#include "game/app/LoadingScene.h"
#include "game/data/Archives.h"
#include "game/data/ConfigManager.h"
#include "game/data/GameManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

double PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A fresh world over the built resources with an empty store, as a first start of the game.
struct Run {
    engine::World world;
    Run() {
        game::GameWiring::Install(world);
        world.MakeCurrent();
        world.resources().SetRoot(engine::Resources::DefaultRoot());
        world.SetPreferenceStore(engine::PreferenceStore::OpenInMemory());
        game::Archives::CleanAllEvent();
        game::GameManager::ResetProcessState();
        game::ConfigManager::Reset();
    }
    // Steps until the home screen is made (or a second of frames has passed).
    bool ToHome() {
        if (!world.scenes().LoadScene(game::GameController::kGameScene)) return false;
        for (int i = 0; i < 60; ++i) {
            world.Step(kFrame);
            if (game::GameController* gc = game::GameController::Instance(); gc && gc->sHomePanel) return true;
        }
        return false;
    }
};

void BM_ColdStartToHome(benchmark::State& state) {
    for (auto _ : state) {
        Run run;
        if (!run.ToHome()) state.SkipWithError("no home screen");
    }
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
}
BENCHMARK(BM_ColdStartToHome)->Unit(benchmark::kMillisecond);

void BM_LevelReload(benchmark::State& state) {
    Run run;
    if (!run.ToHome()) {
        state.SkipWithError("no home screen");
        return;
    }
    for (auto _ : state) {
        engine::Ref<game::GameController> before(game::GameController::Instance());
        before->RestGame();
        bool reached = false;
        for (int i = 0; i < 240 && !reached; ++i) {
            run.world.Step(kFrame);
            game::GameController* gc = game::GameController::Instance();
            reached = !before && gc && gc->sMapController && !game::LoadingScene::Loading();
        }
        if (!reached) state.SkipWithError("the next level did not load");
    }
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
}
BENCHMARK(BM_LevelReload)->Unit(benchmark::kMillisecond);

}  // namespace
