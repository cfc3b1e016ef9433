// Frame CPU time of the test level "level_test" while three buildings collapse and three giants walk,
// beside the time the physics step alone takes in the same frames. Reads the built resources (run
// the content build first).
#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "game/app/GameWiring.h"
#include "game/enemies/CharacterGiants.h"
#include "game/enemies/PropShatterMain.h"

namespace {

using Clock = std::chrono::steady_clock;

// The CPU time this thread has used, in milliseconds: unlike the wall clock it leaves out the time
// the thread waits for a core, so figures taken on a busy machine stay comparable.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

void TripleCollapse(benchmark::State& state, bool autoSync) {
    for (auto _ : state) {
        state.PauseTiming();
        engine::World world;
        game::GameWiring::Install(world);
        engine::PhysicsWorld& physicsWorld = world.Service<engine::PhysicsWorld>();
        physicsWorld.SetAutoSyncTransforms(autoSync);
        physicsWorld.SetMeasureSimulation(true);
        world.resources().SetRoot(COLOSSUS_DEFAULT_RESOURCES);
        world.SetPreferenceStore(engine::PreferenceStore::OpenInMemory());
        auto tmpl = world.resources().Load<engine::Template>("Entities/Prefabs/map/level_test");
        if (!tmpl) {
            state.SkipWithError("level_test is not built: run the content build");
            return;
        }
        engine::GameObject* level = world.Instantiate(*tmpl);
        for (int i = 0; i < 30; ++i)
            world.Step(1.0 / 60);

        double physicsStart = 0, physicsThisFrame = 0, physicsCpuStart = 0, physicsCpuThisFrame = 0;
        world.AddHook(engine::FramePhase::FixedStep, engine::HookOrder::Physics - 1, [&] {
            physicsStart = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
            physicsCpuStart = ThreadCpuMs();
        });
        world.AddHook(engine::FramePhase::FixedStep, engine::HookOrder::Physics + 1, [&] {
            physicsThisFrame += std::chrono::duration<double>(Clock::now().time_since_epoch()).count() - physicsStart;
            physicsCpuThisFrame += ThreadCpuMs() - physicsCpuStart;
        });

        int walking = 0;
        for (auto* g : level->GetComponentsInChildren<game::CharacterGiants>())
            if (walking < 3 && g->en_GiantsMoveType != game::GiantsMoveType::移动到目的地消失) {
                g->StartMove();
                ++walking;
            }
        int broken = 0;
        for (auto* p : level->GetComponentsInChildren<game::PropShatterMain>())
            if (broken < 3) {
                p->DoExplode(30, p->transform()->position() + glm::vec3(0, 4, 0), 6, engine::ForceMode::Force);
                ++broken;
            }
        state.ResumeTiming();

        std::vector<double> frames, physics, cpu, physicsCpu, bullet;
        double maxPacked = 0, maxManifolds = 0;
        frames.reserve(600);
        physics.reserve(600);
        cpu.reserve(600);
        physicsCpu.reserve(600);
        for (int i = 0; i < 600; ++i) {
            physicsThisFrame = 0;
            physicsCpuThisFrame = 0;
            const double c0 = ThreadCpuMs();
            const double b0 = physicsWorld.simulationCpuSeconds();
            const auto t0 = Clock::now();
            world.Step(1.0 / 60);
            bullet.push_back((physicsWorld.simulationCpuSeconds() - b0) * 1000.0);
            maxPacked = std::max(maxPacked, static_cast<double>(physicsWorld.packedPairCount()));
            maxManifolds = std::max(maxManifolds, static_cast<double>(physicsWorld.manifoldCount()));
            frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            cpu.push_back(ThreadCpuMs() - c0);
            physics.push_back(physicsThisFrame * 1000.0);
            physicsCpu.push_back(physicsCpuThisFrame);
        }
        state.counters["frame_p50_ms"] = Percentile(frames, 0.5);
        state.counters["frame_p99_ms"] = Percentile(frames, 0.99);
        state.counters["physics_p50_ms"] = Percentile(physics, 0.5);
        state.counters["physics_p99_ms"] = Percentile(physics, 0.99);
        state.counters["cpu_frame_p50_ms"] = Percentile(cpu, 0.5);
        state.counters["cpu_frame_p99_ms"] = Percentile(cpu, 0.99);
        state.counters["cpu_physics_p50_ms"] = Percentile(physicsCpu, 0.5);
        state.counters["cpu_physics_p99_ms"] = Percentile(physicsCpu, 0.99);
        // The simulation library's own step of the same bodies in the same frames (thread CPU time),
        // and the frame's p99 over it: what the engine and the game add.
        state.counters["cpu_bullet_p50_ms"] = Percentile(bullet, 0.5);
        state.counters["cpu_bullet_p99_ms"] = Percentile(bullet, 0.99);
        state.counters["frame_p99_over_bullet_p99"] = Percentile(cpu, 0.99) / std::max(1e-9, Percentile(bullet, 0.99));
        state.counters["giants_walking"] = walking;
        // Pairs of fresh shards of one prop that ignored each other at most, and the most pairs the
        // narrow phase worked on in one step.
        state.counters["packed_pairs_max"] = maxPacked;
        state.counters["manifolds_max"] = maxManifolds;
        state.counters["buildings_broken"] = broken;
    }
}
// Queries bring every moved transform into the physics world first (the engine's default).
void BM_LevelTestTripleCollapse(benchmark::State& state) {
    TripleCollapse(state, true);
}
// Queries see the placements of the last physics step, as on the game's original platform.
void BM_LevelTestTripleCollapseNoQuerySync(benchmark::State& state) {
    TripleCollapse(state, false);
}
BENCHMARK(BM_LevelTestTripleCollapse)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelTestTripleCollapseNoQuerySync)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
