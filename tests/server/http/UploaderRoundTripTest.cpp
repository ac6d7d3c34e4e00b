#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "engine/analytics/EventQueue.h"
#include "engine/analytics/EventUploader.h"
#include "engine/net/HttpClient.h"
#include "tests/server/http/ServerFixture.h"
#include "tests/support/LoopbackHttpServer.h"

namespace pombel::server::test {
namespace {

constexpr int64_t LoggedMs = 1'700'000'000'000;

struct StoredRow {
    std::string appId, service, name;
    nlohmann::json parameters;
    int64_t timeMs = 0;
};

// The rows as the server's table holds them, oldest first.
std::vector<StoredRow> Rows(const std::filesystem::path& file) {
    std::vector<StoredRow> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT app_id, service, name, parameters, time_ms FROM events "
                           "ORDER BY id",
                           -1, &query, nullptr);
        const auto text = [&](int column) {
            return std::string(reinterpret_cast<const char*>(sqlite3_column_text(query, column)));
        };
        while (query && sqlite3_step(query) == SQLITE_ROW) {
            rows.push_back({text(0), text(1), text(2), nlohmann::json::parse(text(3)),
                            sqlite3_column_int64(query, 4)});
        }
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return rows;
}

class UploaderRoundTripTest : public ServerFixture {};

// The game's own uploader, with the real HTTP client, into the server's table.
TEST_F(UploaderRoundTripTest, EventsTheGameQueuedArriveWholeAndCountAsSent) {
    Start({}, {{"POMBEL_SERVER_API_KEY", "dev-key"}, {"POMBEL_SERVER_APP_ID", "pombel.app"}});
    EventQueue queue;
    EventQueueDef queueDef;
    queueDef.path = folder / "events.db";
    ASSERT_TRUE(queue.Create(queueDef));
    queue.Append("app_events", "fb_spent_currency",
                 {{"fb_content_id", "hat_3"}, {"currency", "Gutos"}, {"amount", 250}}, LoggedMs);
    queue.Append("attribution", "af_purchase",
                 {{"af_currency", "EUR"}, {"af_revenue", "0,99"}, {"af_content_id", "coins_1"}},
                 LoggedMs + 1);
    queue.Append("app_events", "fb_rate", {{"fb_content_id", "Rate 5"}}, LoggedMs + 2);
    ASSERT_TRUE(queue.Flush());

    HttpClient http;
    ASSERT_TRUE(http.Create());
    EventUploaderDef def;
    def.endpoint = server->Url("/api/events");
    def.batchSize = 2; // two batches: the second follows the first at once
    EventUploader uploader(
        queue, &http, [] { return LoggedMs; }, def);
    uploader.SetCredentials("pombel.app", "dev-key");
    ASSERT_TRUE(uploader.IsEnabled());
    ASSERT_TRUE(pombel::test::StepUntil(
        [&] {
            http.Poll();
            uploader.Update();
        },
        [&] {
            return !uploader.IsUploading() && !queue.HasPendingWrites() &&
                   queue.Count(EventState::Queued) == 0;
        }))
        << server->LogText();
    EXPECT_EQ(uploader.ConsecutiveFailures(), 0);
    EXPECT_EQ(queue.Count(EventState::Sent), 3u);

    const std::vector<StoredRow> rows = Rows(DatabaseFile());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].appId, "pombel.app");
    EXPECT_EQ(rows[0].service, "app_events");
    EXPECT_EQ(rows[0].name, "fb_spent_currency");
    EXPECT_EQ(rows[0].parameters,
              nlohmann::json({{"fb_content_id", "hat_3"}, {"currency", "Gutos"}, {"amount", 250}}));
    EXPECT_TRUE(rows[0].parameters["amount"].is_number_integer());
    EXPECT_EQ(rows[0].timeMs, LoggedMs);
    EXPECT_EQ(rows[1].service, "attribution");
    EXPECT_EQ(rows[1].parameters["af_revenue"], "0,99");
    EXPECT_EQ(rows[2].name, "fb_rate");
    EXPECT_EQ(rows[2].timeMs, LoggedMs + 2);
}

TEST_F(UploaderRoundTripTest, AWrongKeyKeepsTheEventsQueued) {
    Start({}, {{"POMBEL_SERVER_API_KEY", "dev-key"}});
    EventQueue queue;
    EventQueueDef queueDef;
    queueDef.path = folder / "events.db";
    ASSERT_TRUE(queue.Create(queueDef));
    queue.Append("app_events", "fb_open_shop", {{"fb_content_id", "ShopClicks 1"}}, LoggedMs);
    ASSERT_TRUE(queue.Flush());
    HttpClient http;
    ASSERT_TRUE(http.Create());
    EventUploaderDef def;
    def.endpoint = server->Url("/api/events");
    EventUploader uploader(
        queue, &http, [] { return LoggedMs; }, def);
    uploader.SetCredentials("", "not-the-key");
    ASSERT_TRUE(pombel::test::StepUntil(
        [&] {
            http.Poll();
            uploader.Update();
        },
        [&] { return uploader.ConsecutiveFailures() == 1; }));
    EXPECT_EQ(queue.Count(EventState::Queued), 1u);
    EXPECT_TRUE(Rows(DatabaseFile()).empty());
}

} // namespace
} // namespace pombel::server::test
