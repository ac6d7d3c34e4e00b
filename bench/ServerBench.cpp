// Cost of pombel-server's work per request: reading an upload batch of the
// uploader's size, storing it (one transaction, WAL, synchronous FULL), and
// a whole feedback form or batch request over loopback.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <filesystem>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "bench/BenchFolder.h"
#include "server/http/HttpService.h"
#include "server/input/EventBatch.h"
#include "server/input/FeedbackForm.h"
#include "server/storage/ServerDatabase.h"

namespace {

using namespace pombel::server;
using pombel::BenchFolder;

constexpr int UploaderBatch = 100; // the game's uploader sends at most this many

// Each inner list of name and value pairs becomes a JSON object. The times rise by one per event,
// so the entries are not all identical: 100 events end in 000 to 099.
std::string Batch(int events) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < events; ++i) {
        list.push_back({{"name", "fb_spent_currency"},
                        {"parameters",
                         {{"fb_content_id", "hat_3"},
                          {"fb_description", "Bought item hat_3"},
                          {"currency", "Gutos"},
                          {"amount", 250}}},
                        {"service", "app_events"},
                        {"time", 1'700'000'000'000 + i}});
    }
    return nlohmann::json{{"events", list}}.dump();
}

// Already form-encoded, with %40 for the @ sign; the repeated letter needs no escaping.
const std::string Form = "email=ana%40example.org&type=Suggestion&message=" +
                         std::string(400, 'm'); // a message of a few lines

void BM_ServerParseBatch(benchmark::State& state) {
    // Built before the loop, so only the parsing is timed. Its size times the iterations gives the
    // throughput.
    const std::string body = Batch(UploaderBatch);
    for (auto _ : state)
        benchmark::DoNotOptimize(EventBatch::Parse(body));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_ServerParseBatch)->Unit(benchmark::kMicrosecond);

void BM_ServerParseForm(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(FeedbackForm::Parse(Form));
}
BENCHMARK(BM_ServerParseForm)->Unit(benchmark::kMicrosecond);

void BM_ServerStoreBatch(benchmark::State& state) {
    const auto folder = BenchFolder("server_store");
    ServerDatabase database;
    database.Open({folder / "server.db"});
    // Parsed once up front, which leaves only the storing in the timed loop.
    const EventBatchParse batch = EventBatch::Parse(Batch(UploaderBatch));
    for (auto _ : state)
        benchmark::DoNotOptimize(database.AddEvents(batch.events, "pombel.app"));
    // Closed before its folder is deleted, so no database file is still in use.
    database.Close();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ServerStoreBatch)->Unit(benchmark::kMillisecond);

// One request on a fresh connection, as the game makes them, answered
// once stored.
void ServerRequest(benchmark::State& state, const char* path, const std::string& body,
                   const char* type) {
    const auto folder = BenchFolder("server_request");
    ServerDatabase database;
    database.Open({folder / "server.db"});
    HttpServiceDef def;
    def.database = &database;
    HttpService service(def);
    // Port 0 lets the system choose a free one. Binding comes before the thread starts, because
    // the client needs the port returned here.
    const int port = service.Bind("127.0.0.1", 0);
    // The lambda holds the service by reference, so the thread must be joined before the service
    // goes out of scope.
    std::thread serving([&] { service.Run(); });
    // Keep-alive is off by default in httplib, which is what gives each request a connection of
    // its own.
    httplib::Client client("127.0.0.1", port);
    for (auto _ : state) {
        const auto result = client.Post(path, body, type);
        // An empty result means that no response arrived; a status of 300 or more counts as a
        // failure as well.
        if (!result || result->status >= 300) state.SkipWithError("refused");
    }
    // Stopping ends Run, so that the join can return; only then is the database closed, when no
    // request can still be using it.
    service.Stop();
    serving.join();
    database.Close();
    std::filesystem::remove_all(folder);
}

void BM_ServerFeedbackRequest(benchmark::State& state) {
    ServerRequest(state, HttpService::FeedbackPath, Form, "application/x-www-form-urlencoded");
}
BENCHMARK(BM_ServerFeedbackRequest)->Unit(benchmark::kMillisecond);

void BM_ServerBatchRequest(benchmark::State& state) {
    // The batch is serialised once as the argument, outside the timed loop.
    ServerRequest(state, HttpService::EventsPath, Batch(UploaderBatch), "application/json");
}
BENCHMARK(BM_ServerBatchRequest)->Unit(benchmark::kMillisecond);

} // namespace
