// Cost of the store calls the game makes while playing: one integer write
// with its durable commit, one read, and opening the store at start-up.
#include "engine/store/SqliteStore.h"

#include <benchmark/benchmark.h>

#include <string>
#include <system_error>

#include <unistd.h>

namespace pombel {
namespace {

// A store file in a folder of its own under the system temp folder, filled
// with about as many keys as a first launch writes.
class BenchStore {
public:
    static constexpr int SeededKeys = 20;

    BenchStore() {
        folder = std::filesystem::temp_directory_path() /
                 ("pombel-store-bench-" + std::to_string(::getpid()));
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        file = folder / "store.db";
        SqliteStore store;
        if (store.Open(file) != SqliteStore::OpenResult::Opened) return;
        for (int i = 0; i < SeededKeys; ++i)
            store.SetInt("Key" + std::to_string(i), i);
        store.SetString("CurrentGear", "weapon_default,head_default,chest_default,legs_default");
        store.SetInt("Gutos", 0);
        ready = true;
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

void BM_StoreSetIntCommitted(benchmark::State& state) {
    BenchStore bench;
    SqliteStore store;
    if (!bench.ready || store.Open(bench.file) != SqliteStore::OpenResult::Opened) {
        state.SkipWithError("cannot open a store in the temp folder");
        return;
    }
    int32_t value = 0;
    for (auto _ : state)
        store.SetInt("Gutos", ++value);
    benchmark::DoNotOptimize(store.GetInt("Gutos"));
}
BENCHMARK(BM_StoreSetIntCommitted)->Unit(benchmark::kMicrosecond);

void BM_StoreGetInt(benchmark::State& state) {
    BenchStore bench;
    SqliteStore store;
    if (!bench.ready || store.Open(bench.file) != SqliteStore::OpenResult::Opened) {
        state.SkipWithError("cannot open a store in the temp folder");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(store.GetInt("Gutos"));
}
BENCHMARK(BM_StoreGetInt)->Unit(benchmark::kNanosecond);

// Open (integrity and layout checks, journal set-up) and Close (log folded
// into the file) of a seeded store: what start-up and exit pay.
void BM_StoreOpenAndClose(benchmark::State& state) {
    BenchStore bench;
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
