// The game's runtime services under load: the timer scheduler and the object pool.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/resources/Template.h"
#include "game/services/PoolManager.h"
#include "game/services/TimerManager.h"

namespace {

// 10,000 one-shot timers spread over 100 physics steps, all fired.
void BM_TenThousandTimers(benchmark::State& state) {
    engine::World world;
    auto* timers = world.CreateGameObject("timers")->AddComponent<game::TimerManager>();
    int fired = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i)
            timers->DoTime(0.02f * static_cast<float>(i % 100), [&fired] { ++fired; });
        for (int s = 0; s < 101; ++s)
            world.Step(0.02);
    }
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TenThousandTimers)->Unit(benchmark::kMillisecond);

// Hand-out and recycle of a 50-object template: the first hand-out instantiates, later ones reuse.
void BM_PoolHandOutAndRecycle50(benchmark::State& state) {
    engine::World world;
    auto* pool = world.CreateGameObject("pool")->AddComponent<game::PoolManager>();
    nlohmann::json root = {{"name", "Rig"}, {"children", nlohmann::json::array()}};
    for (int i = 0; i < 49; ++i)
        root["children"].push_back({{"name", "part" + std::to_string(i)}});
    auto tmpl = engine::Template::FromJson(root, "Rig");
    // Warm the pool's cache without a file: the first instance comes from the in-memory template.
    engine::GameObject* first = world.Instantiate(*tmpl);
    first->SetName("Rig");
    pool->RecycleObj(first);
    for (auto _ : state) {
        engine::GameObject* go = pool->CreatePool("Rig");
        pool->RecycleObj(go);
    }
}
BENCHMARK(BM_PoolHandOutAndRecycle50)->Unit(benchmark::kMicrosecond);

// Instantiating the same 50-object template each time (the cost the pool saves).
void BM_Instantiate50(benchmark::State& state) {
    engine::World world;
    nlohmann::json root = {{"name", "Rig"}, {"children", nlohmann::json::array()}};
    for (int i = 0; i < 49; ++i)
        root["children"].push_back({{"name", "part" + std::to_string(i)}});
    auto tmpl = engine::Template::FromJson(root, "Rig");
    for (auto _ : state) {
        world.Destroy(world.Instantiate(*tmpl));
        world.Step(1.0 / 60);
    }
}
BENCHMARK(BM_Instantiate50)->Unit(benchmark::kMicrosecond);

}  // namespace
