// The cost of the tween pass with many tweens running at once.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace {

// 1,000 running tweens: 500 position tweens of objects, 300 endless yoyo scale tweens and 200 value
// tweens, advanced one 60 fps frame per iteration.
void BM_Tweens1000(benchmark::State& state) {
    engine::World world;
    std::vector<float> values(200, 0.0f);
    for (int i = 0; i < 800; ++i) {
        engine::Transform* t = world.CreateGameObject("t")->transform();
        if (i < 500)
            engine::Tweens::DOMove(t, {10.0f, static_cast<float>(i), 0}, 3600.0f)
                .SetEase(engine::Ease::InOutSine);
        else
            engine::Tweens::DOScale(t, 2.0f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
    }
    for (float& v : values)
        engine::Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 3600.0f).SetId("value");
    world.Step(1.0 / 60);
    for (auto _ : state)
        world.Step(1.0 / 60);
    benchmark::DoNotOptimize(values.data());
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Tweens1000)->Unit(benchmark::kMicrosecond);

// Making, running out and dropping short tweens, as button and panel effects do.
void BM_TweenChurn(benchmark::State& state) {
    engine::World world;
    engine::Transform* t = world.CreateGameObject("button")->transform();
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i)
            engine::Tweens::DOScale(t, 1.2f, 0.05f).SetId(t);
        world.Step(0.1);
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_TweenChurn)->Unit(benchmark::kMicrosecond);

}  // namespace
