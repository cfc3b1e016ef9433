// The cost of the CPU-side effects: particle steps with game code rewriting every particle (the gold
// flight), cart movement along long paths, and the audio clock with many voices.
#include <benchmark/benchmark.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/rig/CameraPath.h"
#include "engine/rig/PathCart.h"

namespace {

// A 500-coin flight: every frame each particle is read, pulled towards a target and written back.
void BM_GoldFlight500Particles(benchmark::State& state) {
    engine::World world;
    auto* ps = world.CreateGameObject("gold")->AddComponent<engine::ParticleSystem>();
    ps->SetMaxParticles(500);
    ps->SetRateOverTime(500.0f);
    ps->SetStartLifetime(1e6f);
    ps->SetShape(engine::ParticleShape::Sphere);
    ps->Play();
    ps->Emit(500);
    std::vector<engine::Particle> live;
    const glm::vec3 target(0, 10, 0);
    for (auto _ : state) {
        const int n = ps->GetParticles(live);
        for (int i = 0; i < n; ++i)
            live[static_cast<std::size_t>(i)].position +=
                (target - live[static_cast<std::size_t>(i)].position) * 0.05f;
        ps->SetParticles(live, n);
        world.Step(1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_GoldFlight500Particles);

// 50 carts in distance units along a 40-waypoint curved path, one frame each iteration.
void BM_FiftyCartsOnALongPath(benchmark::State& state) {
    engine::World world;
    auto* path = world.CreateGameObject("path")->AddComponent<engine::CameraPath>();
    std::vector<engine::CameraPath::Waypoint> wps;
    for (int i = 0; i < 40; ++i)
        wps.push_back(
            {{static_cast<float>(i) * 5.0f, 0.0f, (i % 2) ? 3.0f : -3.0f}, {2.0f, 0.0f, 0.0f}, 0.0f});
    path->SetWaypoints(wps);
    for (int i = 0; i < 50; ++i) {
        auto* cart = world.CreateGameObject("cart")->AddComponent<engine::PathCart>();
        cart->SetPath(path);
        cart->SetSpeed(1.0f + static_cast<float>(i) * 0.1f);
    }
    for (auto _ : state)
        world.Step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_FiftyCartsOnALongPath);

// 64 looping 3D voices on the silent backend.
void BM_AudioClock64Voices(benchmark::State& state) {
    engine::World world;
    auto clip = engine::AudioClip::Create("hum", 44100, 1, 44100);
    for (int i = 0; i < 64; ++i) {
        auto* s = world.CreateGameObject("s")->AddComponent<engine::AudioSource>();
        s->SetClip(clip);
        s->SetLoop(true);
        s->SetSpatialBlend(1.0f);
        s->transform()->SetPosition({static_cast<float>(i), 0, 0});
        s->Play();
    }
    for (auto _ : state)
        world.Step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_AudioClock64Voices);

}  // namespace
