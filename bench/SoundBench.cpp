// Sound effects under load: 2D effects on reused sources, and the clip cache.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Resources.h"
#include "game/data/ConfigManager.h"
#include "game/data/SoundTemplate.h"
#include "game/services/SoundManager.h"

namespace {

// A resource folder with one 50 ms clip, "Audio/tick", and a sound table naming it.
class SoundRig {
public:
    SoundRig() : m_dir(std::filesystem::temp_directory_path() / "colossus-sound-bench") {
        std::filesystem::create_directories(m_dir / "Audio");
        const std::uint32_t frames = 50, bytes = frames * 2;
        std::vector<std::uint8_t> w;
        auto u16 = [&](std::uint32_t v) {
            w.push_back(static_cast<std::uint8_t>(v & 0xff));
            w.push_back(static_cast<std::uint8_t>(v >> 8 & 0xff));
        };
        auto u32 = [&](std::uint32_t v) {
            u16(v & 0xffff);
            u16(v >> 16);
        };
        auto tag = [&](const char* t) {
            for (int i = 0; i < 4; ++i)
                w.push_back(static_cast<std::uint8_t>(t[i]));
        };
        tag("RIFF");
        u32(36 + bytes);
        tag("WAVE");
        tag("fmt ");
        u32(16);
        u16(1);
        u16(1);
        u32(1000);
        u32(2000);
        u16(2);
        u16(16);
        tag("data");
        u32(bytes);
        w.resize(w.size() + bytes, 0);
        std::ofstream(m_dir / "Audio/tick.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(w.data()), static_cast<std::streamsize>(w.size()));
        world.SetPreferenceStore(engine::PreferenceStore::OpenInMemory());
        world.resources().SetRoot(m_dir);
        game::ConfigManager::Initialize();
        game::SoundTemplate::SetSerializeCsv("tick%^%Audio/tick%^%0%^%1%^%False");
        sound = game::SoundManager::Instance();
    }
    ~SoundRig() { std::filesystem::remove_all(m_dir); }

    engine::World world;
    game::SoundManager* sound = nullptr;

private:
    std::filesystem::path m_dir;
};

// Eight effects a frame, every frame, for 60 frames: after the first frame every effect reuses one of
// the eight sources the first frame made.
void BM_PlayEffect2DReused(benchmark::State& state) {
    SoundRig rig;
    for (auto _ : state) {
        for (int frame = 0; frame < 60; ++frame) {
            for (int i = 0; i < 8; ++i)
                benchmark::DoNotOptimize(rig.sound->PlayEffect("tick"));
            rig.world.Step(0.1);
        }
    }
    state.counters["sources"] = static_cast<double>(rig.sound->BufferCount());
    state.counters["tracked"] = static_cast<double>(rig.sound->TrackedCount());
    state.SetItemsProcessed(state.iterations() * 480);
}
BENCHMARK(BM_PlayEffect2DReused)->Unit(benchmark::kMicrosecond);

// One 3D effect on a new object each time (3D sources are not reused), swept by the world's frame.
void BM_PlayEffect3D(benchmark::State& state) {
    SoundRig rig;
    engine::GameObject* parent = rig.world.CreateGameObject("giant");
    for (auto _ : state) {
        engine::AudioSource* s = rig.sound->PlayEffect(parent->transform(), "tick", 20);
        benchmark::DoNotOptimize(s);
        state.PauseTiming();
        rig.world.DestroyImmediate(s->gameObject());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlayEffect3D)->Unit(benchmark::kMicrosecond);

}  // namespace
