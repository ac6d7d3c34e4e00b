// Cost of the analytics queue: what logging an event costs the frame thread
// (the durable commit, WAL and synchronous FULL, runs on the writer thread),
// how long until it is on disk, alone and with the counter it reports
// through the store's outbox, and reading from a full queue.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/BenchFolder.h"
#include "engine/analytics/EventDump.h"
#include "engine/analytics/EventQueue.h"
#include "engine/store/SqliteStore.h"

namespace {

using pombel::BenchFolder;
using pombel::EventQueue;
using pombel::EventQueueDef;

// Events queued on the frame thread before the benchmark waits for the
// writer, so the queue stays about as long as a busy frame makes it.
constexpr int EventsBetweenFlushes = 64;

const nlohmann::json TypicalParameters = {{"fb_content_id", "hat_3"},
                                          {"fb_description", "Bought item hat_3"},
                                          {"currency", "Gutos"},
                                          {"amount", 250}};

void BM_AppendEventOnFrameThread(benchmark::State& state) {
    const auto folder = BenchFolder("append");
    EventQueue queue;
    EventQueueDef def;
    def.path = folder / EventQueue::DefaultFileName;
    queue.Create(def);
    int64_t time = 0;
    int sinceFlush = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            queue.Append("app_events", "fb_spent_currency", TypicalParameters, ++time));
        if (++sinceFlush == EventsBetweenFlushes) {
            state.PauseTiming();
            queue.Flush();
            sinceFlush = 0;
            state.ResumeTiming();
        }
    }
    queue.Destroy();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AppendEventOnFrameThread)->Unit(benchmark::kMicrosecond);

// From the call until the event is in the queue's file.
void BM_AppendEventUntilOnDisk(benchmark::State& state) {
    const auto folder = BenchFolder("durable");
    EventQueue queue;
    EventQueueDef def;
    def.path = folder / EventQueue::DefaultFileName;
    queue.Create(def);
    int64_t time = 0;
    for (auto _ : state) {
        queue.Append("app_events", "fb_spent_currency", TypicalParameters, ++time);
        queue.Flush();
    }
    queue.Destroy();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AppendEventUntilOnDisk)->Unit(benchmark::kMicrosecond)->UseRealTime();

// As the game counts a round: the counter and its event committed together
// in the store (one fsync), then the event moved into the queue's file.
void BM_CounterAndEventUntilOnDisk(benchmark::State& state) {
    const auto folder = BenchFolder("outbox");
    auto writer = std::make_shared<pombel::DurableWriter>();
    pombel::SqliteStore store;
    store.Open(pombel::SqliteStoreDef{.path = folder / "store.db", .writer = writer});
    EventQueue queue;
    EventQueueDef def;
    def.path = folder / EventQueue::DefaultFileName;
    def.writer = writer;
    queue.Create(def);
    int64_t time = 0;
    for (auto _ : state) {
        const int count = store.AddInt("GamesCount", 1);
        queue.Append("app_events", "fb_game_start", {{"fb_content_id", count}}, ++time);
        queue.Flush();
    }
    queue.Destroy();
    store.Close();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CounterAndEventUntilOnDisk)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Reading the next upload batch and the whole dump from a full queue.
void BM_ReadFromFullQueue(benchmark::State& state) {
    const auto folder = BenchFolder("read");
    EventQueue queue;
    EventQueueDef def;
    def.path = folder / EventQueue::DefaultFileName;
    queue.Create(def);
    // Filled at the default bound (the writer commits them in a few groups).
    for (int64_t i = 0; i < static_cast<int64_t>(def.maxQueued); ++i)
        queue.Append("app_events", "e", TypicalParameters, i);
    queue.Flush();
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
