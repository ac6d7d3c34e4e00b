// Cost of the store calls the game makes while playing: what one integer
// write costs the frame thread (the commit runs on the writer thread), how
// long until it is committed, one read, a first launch's seeding, and
// opening the store at start-up.
#include "engine/core/Random.h"
#include "engine/store/SqliteStore.h"
#include "game/game_state/SaveManager.h"

#include <benchmark/benchmark.h>

#include <string>
#include <system_error>

#include <unistd.h>

namespace pombel {
namespace {

// Writes queued on the frame thread before the benchmark waits for the
// writer, so the queue stays about as long as a busy frame makes it.
constexpr int WritesBetweenFlushes = 64;

// A store file in a folder of its own under the system temp folder, filled
// with about as many keys as a first launch writes.
class BenchStore {
public:
    static constexpr int SeededKeys = 20;

    explicit BenchStore(const char* name) {
        folder = std::filesystem::temp_directory_path() /
                 ("pombel-store-bench-" + std::string(name) + "-" + std::to_string(::getpid()));
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        file = folder / "store.db";
        SqliteStore store;
        if (store.Open(file) != SqliteStore::OpenResult::Opened) return;
        for (int i = 0; i < SeededKeys; ++i)
            store.SetInt("Key" + std::to_string(i), i);
        store.SetString("CurrentGear", "weapon_default,head_default,chest_default,legs_default");
        store.SetInt("Gutos", 0);
        ready = store.Flush();
    }
    ~BenchStore() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

    std::filesystem::path folder;
    std::filesystem::path file;
    bool ready = false;
};

// The frame thread's share: the value in memory and the write handed over.
void BM_StoreSetIntOnFrameThread(benchmark::State& state) {
    BenchStore bench("frame");
    SqliteStore store;
    if (!bench.ready || store.Open(bench.file) != SqliteStore::OpenResult::Opened) {
        state.SkipWithError("cannot open a store in the temp folder");
        return;
    }
    int32_t value = 0;
    int sinceFlush = 0;
    for (auto _ : state) {
        store.SetInt("Gutos", ++value);
        if (++sinceFlush == WritesBetweenFlushes) {
            state.PauseTiming();
            store.Flush();
            sinceFlush = 0;
            state.ResumeTiming();
        }
    }
    store.Flush();
    benchmark::DoNotOptimize(store.GetInt("Gutos"));
}
BENCHMARK(BM_StoreSetIntOnFrameThread)->Unit(benchmark::kMicrosecond);

// From the call until the write is on disk (an fsync'd commit on the writer).
void BM_StoreSetIntUntilCommitted(benchmark::State& state) {
    BenchStore bench("commit");
    SqliteStore store;
    if (!bench.ready || store.Open(bench.file) != SqliteStore::OpenResult::Opened) {
        state.SkipWithError("cannot open a store in the temp folder");
        return;
    }
    int32_t value = 0;
    for (auto _ : state) {
        store.SetInt("Gutos", ++value);
        if (!store.Flush()) {
            state.SkipWithError("the commit failed");
            return;
        }
    }
}
BENCHMARK(BM_StoreSetIntUntilCommitted)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_StoreGetInt(benchmark::State& state) {
    BenchStore bench("read");
    SqliteStore store;
    if (!bench.ready || store.Open(bench.file) != SqliteStore::OpenResult::Opened) {
        state.SkipWithError("cannot open a store in the temp folder");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(store.GetInt("Gutos"));
}
BENCHMARK(BM_StoreGetInt)->Unit(benchmark::kNanosecond);

// What the first frame of a first launch pays for seeding and migrating the
// saved game (twenty writes in two batches).
void BM_StoreFirstLaunchSeedOnFrameThread(benchmark::State& state) {
    BenchStore bench("seed");
    SqliteStore store;
    if (!bench.ready || store.Open(bench.file) != SqliteStore::OpenResult::Opened) {
        state.SkipWithError("cannot open a store in the temp folder");
        return;
    }
    Random random(7);
    for (auto _ : state) {
        state.PauseTiming();
        store.DeleteAll();
        store.Flush();
        state.ResumeTiming();
        SaveManager::SeedFirstLaunch(store, random);
        SaveManager::Migrate(store);
    }
    store.Flush();
}
BENCHMARK(BM_StoreFirstLaunchSeedOnFrameThread)->Unit(benchmark::kMicrosecond);

// Open (integrity and layout checks, journal set-up, every entry read) and
// Close (log folded into the file) of a seeded store: what start-up and exit
// pay.
void BM_StoreOpenAndClose(benchmark::State& state) {
    BenchStore bench("open");
    if (!bench.ready) {
        state.SkipWithError("cannot open a store in the temp folder");
        return;
    }
    SqliteStore store;
    for (auto _ : state) {
        if (store.Open(bench.file) != SqliteStore::OpenResult::Opened) {
            state.SkipWithError("the store stopped opening");
            return;
        }
        store.Close();
    }
}
BENCHMARK(BM_StoreOpenAndClose)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace pombel
