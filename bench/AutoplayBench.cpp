// Throughput of the built-in player: the whole program, headless, playing the campaign from a fresh
// installation for ten levels, as `colossus --headless --autoplay --levels 10` does. Reported as
// levels per minute of wall time on one core, and the peak memory of the process.
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "game/app/CommandLine.h"
#include "game/autoplay/GameProgram.h"

namespace {

void BM_AutoplayTenLevels(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("colossus-autoplay-bench-" + std::to_string(::getpid()));
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        game::GameOptions options;
        options.headless = true;
        options.autoplay = "play";
        options.levels = 10;
        options.seed = 1;
        options.dataDir = dir.string();
        const auto start = std::chrono::steady_clock::now();
        const int status = game::GameProgram(options).Run();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (status != 0) state.SkipWithError("the program failed");
        state.SetIterationTime(seconds);
        state.counters["levels_per_min"] = 10 * 60.0 / seconds;
    }
    std::filesystem::remove_all(dir);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
// One program run per measurement: the game keeps process-wide services for its lifetime.
BENCHMARK(BM_AutoplayTenLevels)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The engine's cost of a frame of play: a seeded autoplay of a fixed number of frames from a fresh
// installation, on one core, reported as frames per second of this thread's CPU time (the waits of the
// store's disk syncs and of a busy machine left out).
void BM_AutoplayFramesPerCpuSecond(benchmark::State& state) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("colossus-autoplay-cpu-bench-" + std::to_string(::getpid()));
    constexpr std::int64_t kFrames = 20000;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        game::GameOptions options;
        options.headless = true;
        options.autoplay = "play";
        options.frames = kFrames;
        options.seed = 1;
        options.dataDir = dir.string();
        timespec c0{}, c1{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c0);
        const int status = game::GameProgram(options).Run();
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c1);
        const double cpu = static_cast<double>(c1.tv_sec - c0.tv_sec) + static_cast<double>(c1.tv_nsec - c0.tv_nsec) * 1e-9;
        if (status != 0) state.SkipWithError("the program failed");
        state.SetIterationTime(cpu);
        state.counters["frames_per_cpu_s"] = static_cast<double>(kFrames) / cpu;
        state.counters["cpu_ms_per_frame"] = cpu * 1000.0 / static_cast<double>(kFrames);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AutoplayFramesPerCpuSecond)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
