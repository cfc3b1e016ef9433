#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A store on a real file in a fresh temporary directory, removed afterwards.
class TempStore {
public:
    TempStore() {
        std::string pattern = (fs::temp_directory_path() / "colossus-prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        store_ = engine::PreferenceStore::Open(dir_ / "prefs.db");
    }
    ~TempStore() {
        store_.reset();
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    engine::PreferenceStore& operator*() { return *store_; }
    bool Ok() const { return store_ && store_->IsPersistent(); }

private:
    fs::path dir_;
    std::unique_ptr<engine::PreferenceStore> store_;
};

std::vector<std::string> Keys(const char* prefix, int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i)
        keys.push_back(prefix + std::to_string(i));
    return keys;
}

// What a save point costs: a burst of 100 writes (half ints, half strings) and the commit.
void BM_FlushOf100Writes(benchmark::State& state) {
    TempStore store;
    if (!store.Ok()) {
        state.SkipWithError("no file-backed store");
        return;
    }
    const std::vector<std::string> intKeys = Keys("Count关卡-", 50), stringKeys = Keys("Use-", 50);
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (size_t i = 0; i < intKeys.size(); ++i) {
            (*store).SetInt(intKeys[i], round + static_cast<int>(i));
            (*store).SetString(stringKeys[i], intKeys[i]);
        }
        if (!(*store).Flush()) state.SkipWithError("flush failed");
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_FlushOf100Writes)->Unit(benchmark::kMicrosecond);

// What a level end's pause costs the frame thread: a save point of 100 writes, then the checkpoint
// request (the log holds one save point's pages or more). The folding and its syncs run on the
// store's worker; each iteration waits for it outside the timing, so every request finds a fresh log.
void BM_SavePointAndCheckpointRequest(benchmark::State& state) {
    TempStore store;
    if (!store.Ok()) {
        state.SkipWithError("no file-backed store");
        return;
    }
    const std::vector<std::string> keys = Keys("Count关卡-", 100);
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (size_t i = 0; i < keys.size(); ++i)
            (*store).SetInt(keys[i], round + static_cast<int>(i));
        if (!(*store).Flush() || !(*store).Checkpoint(1)) state.SkipWithError("flush or checkpoint failed");
        state.PauseTiming();
        (*store).WaitForCheckpoints();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SavePointAndCheckpointRequest)->Unit(benchmark::kMicrosecond);

// The common read: an int that is present, among 1000 keys. Arg 0: nothing pending, so each read
// is its own read transaction (two file-lock calls); arg 1: after a write, inside the pending
// transaction, where no lock is taken.
void BM_GetIntHit(benchmark::State& state) {
    TempStore store;
    if (!store.Ok()) {
        state.SkipWithError("no file-backed store");
        return;
    }
    const std::vector<std::string> keys = Keys("Count关卡-", 1000);
    for (size_t i = 0; i < keys.size(); ++i)
        (*store).SetInt(keys[i], static_cast<int>(i));
    (*store).Flush();
    if (state.range(0) == 1) (*store).SetInt("pending", 1);
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize((*store).GetInt(keys[next], -1));
        next = (next + 1) % keys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetIntHit)->ArgName("pending")->Arg(0)->Arg(1);

}  // namespace
