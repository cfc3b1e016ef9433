// The cost of the physics the game leans on: the shot's collecting sphere cast, a step full of shards, and
// how a query's cost grows with the number of colliders in the city while a few dozen bodies move.
#include <cmath>

#include <benchmark/benchmark.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/Rigidbody.h"

namespace {

// 200 box colliders in a row along the cast (on the shot's layers), and one cast collecting every hit
// through all of them, sorted nearest first.
void BM_SphereCastAllThrough200Colliders(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 200; ++i) {
        engine::GameObject* go = world.CreateGameObject("box");
        go->transform()->SetPosition({0.0f, 0.0f, 2.0f + static_cast<float>(i) * 0.9f});
        go->SetLayer(11 + i % 2);
        go->AddComponent<engine::BoxCollider>()->SetSize({1.0f, 1.0f, 0.5f});
    }
    world.Step(0.02);
    std::size_t hits = 0;
    for (auto _ : state) {
        const auto found = engine::Physics::SphereCastAll({0, 0, 0}, 0.1f, {0, 0, 1}, 200.0f,
                                                          engine::PhysicsLayers::Mask({11, 12}));
        hits = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    if (hits != 200) state.SkipWithError("the cast did not find every collider");
}
BENCHMARK(BM_SphereCastAllThrough200Colliders)->Unit(benchmark::kMicrosecond);

// 300 shards (convex hulls of 20 points) blown out of a building onto the ground, and one physics step
// while all of them are in flight or tumbling. They are blown up again whenever they settle.
void BM_PhysicsStep300ActiveShards(benchmark::State& state) {
    engine::World world;
    engine::GameObject* ground = world.CreateGameObject("ground");
    ground->SetLayer(18);
    ground->AddComponent<engine::PlaneCollider>();
    std::vector<glm::vec3> points;
    for (int i = 0; i < 20; ++i) {
        const float a = static_cast<float>(i) * 2.39996f;
        const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / 20.0f;
        const float r = std::sqrt(1.0f - y * y);
        points.push_back(glm::vec3(std::cos(a) * r * 0.3f, y * 0.2f, std::sin(a) * r * 0.25f));
    }
    std::vector<engine::Rigidbody*> shards;
    std::vector<glm::vec3> home;
    for (int i = 0; i < 300; ++i) {
        engine::GameObject* go = world.CreateGameObject("shard");
        const glm::vec3 at(static_cast<float>(i % 10) * 0.7f, 1.0f + static_cast<float>(i / 100) * 0.5f,
                           static_cast<float>((i / 10) % 10) * 0.7f);
        go->transform()->SetPosition(at);
        go->SetLayer(19);
        go->AddComponent<engine::MeshCollider>()->SetPoints(points);
        shards.push_back(go->AddComponent<engine::Rigidbody>());
        home.push_back(at);
    }
    const glm::vec3 centre(3.15f, 0.0f, 3.15f);
    const auto blow = [&] {
        for (std::size_t i = 0; i < shards.size(); ++i) {
            shards[i]->transform()->SetPosition(home[i]);
            shards[i]->SetVelocity(glm::vec3(0));
            shards[i]->AddExplosionForce(12.0f, centre, 10.0f, 1.0f, engine::ForceMode::VelocityChange);
        }
    };
    blow();
    int steps = 0;
    for (auto _ : state) {
        if (++steps % 60 == 0) {
            state.PauseTiming();
            blow();
            state.ResumeTiming();
        }
        world.Step(0.02);  // exactly one fixed step
    }
    state.counters["bodies"] = static_cast<double>(world.Service<engine::PhysicsWorld>().bodyCount());
}
BENCHMARK(BM_PhysicsStep300ActiveShards)->Unit(benchmark::kMicrosecond);

// A city of `range(0)` static box colliders on a grid and 30 kinematic bodies (giants' parts, cars)
// that move every frame; one frame's query: the movers move, then one 50 m ray (a shot's reach in a
// street) is cast from the city's corner. The city grows outwards with the same spacing, so the ray
// sees the same buildings; the cost should not grow with the static colliders: only the movers are
// brought up to date.
void BM_RaycastWithMoversByColliderCount(benchmark::State& state) {
    engine::World world;
    const int count = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = world.CreateGameObject("building");
        go->transform()->SetPosition(
            {static_cast<float>(i % side) * 6.0f, 2.0f, static_cast<float>(i / side) * 6.0f});
        go->SetLayer(19);
        go->AddComponent<engine::BoxCollider>()->SetSize({4.0f, 4.0f, 4.0f});
    }
    std::vector<engine::Transform*> movers;
    for (int i = 0; i < 30; ++i) {
        engine::GameObject* go = world.CreateGameObject("mover");
        go->SetLayer(12);
        go->AddComponent<engine::BoxCollider>();
        go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        movers.push_back(go->transform());
    }
    world.Step(0.02);
    float t = 0.0f;
    int hits = 0;
    for (auto _ : state) {
        t += 0.016f;
        for (std::size_t i = 0; i < movers.size(); ++i) {
            const float a = t + static_cast<float>(i);
            movers[i]->SetPosition({20.0f + std::cos(a) * 10.0f, 8.0f, 20.0f + std::sin(a) * 10.0f});
        }
        engine::RaycastHit hit;
        hits += engine::Physics::Raycast({-5.0f, 2.0f, 3.0f}, {1.0f, 0.0f, 0.35f}, hit, 50.0f,
                                         engine::PhysicsLayers::Mask({12, 19}))
                    ? 1
                    : 0;
        benchmark::DoNotOptimize(hit.distance);
    }
    if (hits == 0) state.SkipWithError("the ray hit nothing");
    state.counters["colliders"] = static_cast<double>(world.Service<engine::PhysicsWorld>().colliderCount());
}
BENCHMARK(BM_RaycastWithMoversByColliderCount)
    ->Arg(100)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMicrosecond);

// A ray collecting every hit through a row of 4000 colliders (each kept once, nearest first).
void BM_RaycastAllThroughRowOf4000(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 4000; ++i) {
        engine::GameObject* go = world.CreateGameObject("post");
        go->transform()->SetPosition({0.0f, 0.0f, 2.0f + static_cast<float>(i)});
        go->AddComponent<engine::BoxCollider>()->SetSize({1.0f, 1.0f, 0.5f});
    }
    world.Step(0.02);
    std::size_t hits = 0;
    for (auto _ : state) {
        const auto found =
            engine::Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 5000.0f, engine::PhysicsLayers::kAll);
        hits = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    if (hits != 4000) state.SkipWithError("the cast did not find every collider");
}
BENCHMARK(BM_RaycastAllThroughRowOf4000)->Unit(benchmark::kMillisecond);

}  // namespace
