// The cost of the physics the game leans on: the shot's collecting sphere cast and a step full of shards.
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

}  // namespace
