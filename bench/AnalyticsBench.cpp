// Cost of the analytics queue on the main thread: every logged event is a
// durable SQLite commit (WAL, synchronous FULL), so this is the stall a
// LogAppEvent call adds to its frame on this machine's disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/analytics/EventDump.h"
#include "engine/analytics/EventQueue.h"

namespace {

using pombel::EventQueue;
using pombel::EventQueueDef;

std::filesystem::path BenchFolder(const char* name) {
    auto folder = std::filesystem::temp_directory_path() /
                  ("pombel_bench_" + std::string(name) + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

const nlohmann::json TypicalParameters = {{"fb_content_id", "hat_3"},
                                          {"fb_description", "Bought item hat_3"},
                                          {"currency", "Gutos"},
                                          {"amount", 250}};

void BM_AppendDurableEvent(benchmark::State& state) {
    const auto folder = BenchFolder("append");
    EventQueue queue;
    EventQueueDef def;
    def.path = folder / EventQueue::DefaultFileName;
    queue.Create(def);
    int64_t time = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            queue.Append("app_events", "fb_spent_currency", TypicalParameters, ++time));
    queue.Destroy();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AppendDurableEvent)->Unit(benchmark::kMicrosecond);

// Reading the next upload batch and the whole dump from a full queue.
void BM_ReadFromFullQueue(benchmark::State& state) {
    const auto folder = BenchFolder("read");
    EventQueue queue;
    EventQueueDef def;
    def.path = folder / EventQueue::DefaultFileName;
    queue.Create(def);
    // Filled at the default bound, one durable commit per event as in play
    // (a few seconds).
    for (int64_t i = 0; i < static_cast<int64_t>(def.maxQueued); ++i)
        queue.Append("app_events", "e", TypicalParameters, i);
    const bool dump = state.range(0) == 1;
    for (auto _ : state) {
        if (dump) {
            benchmark::DoNotOptimize(pombel::DumpEventsJsonLines(queue));
        } else {
            benchmark::DoNotOptimize(queue.Queued(100));
        }
    }
    queue.Destroy();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadFromFullQueue)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
