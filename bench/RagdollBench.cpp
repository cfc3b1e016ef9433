// One frame of a level's characters: ten ragdolled giants of twelve muscles each, following their
// animated skeletons through a city of 300 static colliders, with hits knocking some of them over.
// Reports the median and the 99th percentile of the frame time.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/RagdollBalance.h"
#include "engine/rig/RagdollHitBroadcaster.h"
#include "engine/rig/RagdollMuscle.h"
#include "engine/rig/RagdollRoot.h"

namespace {

// Times how long one world step takes while ten articulated figures chase moving targets.
// MakeGiant turns the bone table into two separate hierarchies, a skeleton posed directly and a
// chain of rigid bodies that each target one bone. Per frame, the benchmark poses the skeletons,
// sometimes strikes a muscle, then steps the world with a clock around that step alone. Table
// order is the shared key: entry i gives bone i, muscle i and hitter i.
struct Bone {
    const char* name;
    // Index into kBones, or -1 for the root. A parent must come before its children, because
    // MakeGiant looks it up among the entries already built.
    int parent;
    glm::vec3 at;  // relative to the giant's feet, in metres (a 15 m giant)
};

// Twelve muscles: pelvis, spine, chest, head, two arms of two, two legs of two.
constexpr Bone kBones[] = {
    {"Pelvis", -1, {0, 8, 0}},      {"Spine", 0, {0, 10, 0}},        {"Chest", 1, {0, 12, 0}},
    {"Head", 2, {0, 14, 0}},        {"LeftArm", 2, {-2.5f, 12, 0}},  {"LeftForeArm", 4, {-5, 12, 0}},
    {"RightArm", 2, {2.5f, 12, 0}}, {"RightForeArm", 6, {5, 12, 0}}, {"LeftThigh", 0, {-1, 5, 0}},
    {"LeftCalf", 8, {-1, 2, 0}},    {"RightThigh", 0, {1, 5, 0}},    {"RightCalf", 10, {1, 2, 0}},
};

struct Giant {
    std::vector<engine::Transform*> bones;
    // Parallel to bones: hitters[i] sits on the muscle whose target is bones[i].
    std::vector<engine::RagdollHitBroadcaster*> hitters;
    engine::Transform* skeleton = nullptr;
};

Giant MakeGiant(engine::World& world, const glm::vec3& at) {
    Giant g;
    engine::GameObject* skeleton = world.CreateGameObject("skeleton");
    skeleton->transform()->SetPosition(at);
    g.skeleton = skeleton->transform();
    engine::GameObject* ragdoll = world.CreateGameObject("ragdoll");
    ragdoll->AddComponent<engine::RagdollRoot>();
    ragdoll->AddComponent<engine::RagdollBalance>();
    std::vector<engine::Transform*> muscles;
    for (const Bone& b : kBones) {
        engine::GameObject* bone = world.CreateGameObject(b.name);
        bone->transform()->SetParent(b.parent < 0 ? g.skeleton : g.bones[static_cast<std::size_t>(b.parent)],
                                     false);
        // Table offsets are measured from the feet, not from the parent bone, so this sets the
        // position after parenting rather than a local offset.
        bone->transform()->SetPosition(at + b.at);
        g.bones.push_back(bone->transform());
        engine::GameObject* m = world.CreateGameObject(b.name);
        // The muscles repeat the bone tree under their own root, so moving the skeleton does not
        // carry them along; the target set below is their link to it.
        m->transform()->SetParent(
            b.parent < 0 ? ragdoll->transform() : muscles[static_cast<std::size_t>(b.parent)], false);
        m->transform()->SetPosition(at + b.at);
        m->SetLayer(12);
        auto* capsule = m->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.8f);
        capsule->SetHeight(2.4f);
        m->AddComponent<engine::Rigidbody>()->SetMass(200);
        m->AddComponent<engine::RagdollMuscle>()->SetTarget(bone->transform());
        g.hitters.push_back(m->AddComponent<engine::RagdollHitBroadcaster>());
        muscles.push_back(m->transform());
    }
    return g;
}

void BM_TenRagdolledGiantsInACity(benchmark::State& state) {
    engine::World world;
    engine::GameObject* ground = world.CreateGameObject("ground");
    ground->SetLayer(18);
    ground->AddComponent<engine::PlaneCollider>();
    for (int i = 0; i < 300; ++i) {
        engine::GameObject* go = world.CreateGameObject("building");
        go->SetLayer(19);
        // Twenty columns, 14 m apart: i = 25 is column 5, row 1, so x = -70 and z = 54. A centre
        // height of 10 puts the 20 m box on the ground.
        go->transform()->SetPosition(
            {static_cast<float>(i % 20) * 14.0f - 140.0f, 10.0f, static_cast<float>(i / 20) * 14.0f + 40.0f});
        go->AddComponent<engine::BoxCollider>()->SetSize({8.0f, 20.0f, 8.0f});
    }
    std::vector<Giant> giants;
    for (int i = 0; i < 10; ++i)
        giants.push_back(MakeGiant(world, {static_cast<float>(i) * 12.0f - 60.0f, 0.0f, 0.0f}));
    // Half a simulated second runs untimed, keeping start-up work out of the samples.
    for (int i = 0; i < 30; ++i)
        world.Step(1.0 / 60.0);

    std::vector<double> frames;
    frames.reserve(static_cast<std::size_t>(state.max_iterations));
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // The animation: walking forward, arms swinging.
        const float t = static_cast<float>(frame) / 60.0f;
        for (std::size_t i = 0; i < giants.size(); ++i) {
            Giant& g = giants[i];
            // Moves at 2 m/s and wraps every 15 s, so in 1200 frames the skeletons jump back 30 m
            // once, at frame 900.
            g.skeleton->SetPosition(
                {static_cast<float>(i) * 12.0f - 60.0f, 0.0f, std::fmod(t * 2.0f, 30.0f)});
            // Entries 4 and 6 are the upper arms; the forearms are their children and swing with
            // them.
            g.bones[4]->SetLocalEulerAngles({std::sin(t * 3.0f) * 30.0f, 0, 0});
            g.bones[6]->SetLocalEulerAngles({-std::sin(t * 3.0f) * 30.0f, 0, 0});
        }
        // A shot now and then, a burst on one giant every few seconds.
        if (frame % 20 == 0) {
            // Giant and muscle advance together: frame 20 strikes muscle 1 of giant 1, frame 240
            // muscle 0 of giant 2.
            Giant& g = giants[static_cast<std::size_t>(frame / 20) % giants.size()];
            const int muscle = (frame / 20) % 12;
            g.hitters[static_cast<std::size_t>(muscle)]->Hit(
                10, {0, 0, 8500}, g.bones[static_cast<std::size_t>(muscle)]->position());
        }
        // Posing and the Hit call stay outside the clock.
        const auto start = std::chrono::steady_clock::now();
        world.Step(1.0 / 60.0);
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        frames.push_back(seconds);
    }
    // The percentiles are read by rank, so the samples must be sorted: of 1200, index 600 is the
    // median and 1188 the 99th percentile.
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["p50_ms"] = frames[frames.size() / 2] * 1000.0;
        state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)] * 1000.0;
    }
}
// Manual time makes the reported time the seconds passed to SetIterationTime. The fixed count
// keeps the walk and the ranks the same between runs.
BENCHMARK(BM_TenRagdolledGiantsInACity)->UseManualTime()->Iterations(1200)->Unit(benchmark::kMillisecond);

}  // namespace
