// The cost of one frame of the engine core with a populated scene.
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace {

class Spinner : public engine::Component {
public:
    float angle = 0;

protected:
    void Update() override {
        angle += engine::Time::Get().deltaTime() * 90.0f;
        transform()->SetLocalEulerAngles({0, angle, 0});
    }
};

class Mover : public engine::Component {
protected:
    void FixedUpdate() override {
        transform()->SetLocalPosition(transform()->localPosition() + glm::vec3(0, 0, 0.01f));
    }
};

class Watcher : public engine::Component {
public:
    glm::vec3 seen{0};

protected:
    void LateUpdate() override { seen = transform()->position(); }
};

// 2,000 objects with 3 components each (update, fixed update, late update), in 100 groups of 20
// under a parent, stepped at 60 frames a second.
void BM_Frame2000Objects(benchmark::State& state) {
    engine::World world;
    for (int g = 0; g < 100; ++g) {
        engine::GameObject* parent = world.CreateGameObject("group");
        for (int i = 0; i < 20; ++i) {
            engine::GameObject* go = world.CreateGameObject("unit");
            go->transform()->SetParent(parent->transform(), false);
            go->AddComponent<Spinner>();
            go->AddComponent<Mover>();
            go->AddComponent<Watcher>();
        }
    }
    world.Step(1.0 / 60);
    for (auto _ : state)
        world.Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_Frame2000Objects)->Unit(benchmark::kMicrosecond);

// Making and freeing 2,000 objects, as a scene reload does.
void BM_CreateAndDestroy2000(benchmark::State& state) {
    engine::World world;
    for (auto _ : state) {
        engine::GameObject* root = world.CreateGameObject("root");
        for (int i = 0; i < 1999; ++i) {
            engine::GameObject* go = world.CreateGameObject("unit");
            go->transform()->SetParent(root->transform(), false);
            go->AddComponent<Watcher>();
        }
        world.Destroy(root);
        world.Step(1.0 / 60);
    }
}
BENCHMARK(BM_CreateAndDestroy2000)->Unit(benchmark::kMillisecond);

}  // namespace
