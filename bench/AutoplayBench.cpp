// Throughput of the built-in player: the whole program, headless, playing the campaign from a fresh
// installation for ten levels, as `colossus --headless --autoplay --levels 10` does. Reported as
// levels per minute of wall time on one core, and the peak memory of the process.
#include <sys/resource.h>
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

}  // namespace
