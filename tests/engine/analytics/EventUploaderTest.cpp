/*
 * Runs the uploader with a real queue and HttpClient against a collector on loopback. A test
 * appends and flushes events, calls Update to send a batch, steps until the answer has been dealt
 * with, then compares the queue's rows with the requests the collector saw. Only a 2xx turns rows
 * from queued to sent; any other outcome leaves them queued and sets a time for the next attempt.
 * That time is read from the fixture's clock, which tests move by hand, while the request timeout
 * runs in real time.
 */
#include "engine/analytics/EventUploader.h"

#include <nlohmann/json.hpp>

#include "engine/core/LogCapture.h"
#include "engine/net/HttpClient.h"
#include "tests/engine/analytics/AnalyticsFixture.h"
#include "tests/support/LoopbackHttpServer.h"

namespace pombel {
namespace {

using test::LoopbackHttpServer;
using test::Reply;
using test::SeenRequest;

// The test with the silent collector waits this long in real time, yet every other request built
// from Def must also be answered within it.
constexpr std::chrono::milliseconds ShortTimeout{300};

class EventUploaderTest : public test::AnalyticsFixture {
protected:
    // The base goes first because QueueDef comes from it. If an ASSERT fails here, googletest
    // skips the test body.
    void SetUp() override {
        AnalyticsFixture::SetUp();
        ASSERT_TRUE(collector.IsValid());
        ASSERT_TRUE(queue.Create(QueueDef()));
        ASSERT_TRUE(http.Create());
    }

    // No pause between batches, so a waiting uploader is always waiting for a retry. The tests
    // reach delays of 1'000 and 2'000, both under the maximum of 4'000.
    EventUploaderDef Def(std::string endpoint) const {
        EventUploaderDef def;
        def.endpoint = std::move(endpoint);
        def.sendIntervalMs = 0;
        def.firstRetryDelayMs = 1'000;
        def.maxRetryDelayMs = 4'000;
        def.totalTimeout = ShortTimeout;
        return def;
    }

    // Frames until the uploader has nothing in flight any more and what its
    // answer changed is in the queue's file.
    bool Settle(EventUploader& uploader) {
        return test::StepUntil(
            [&] {
                http.Poll();
                uploader.Update();
            },
            [&] {
                http.Poll();
                // Both halves are needed. The uploader can be done with the answer while the
                // changed rows are still on their way to disk, and a following Update would read
                // the old state.
                return !uploader.IsUploading() && !queue.HasPendingWrites();
            });
    }

    // Returns a copy, since the parsed document is gone when the function returns.
    static nlohmann::json Events(const SeenRequest& request) {
        return nlohmann::json::parse(request.body)["events"];
    }

    // Uploaders are locals of the tests and hold on to the queue and the client, so they are gone
    // before these members are destroyed.
    LoopbackHttpServer collector;
    EventQueue queue;
    HttpClient http;
};

TEST_F(EventUploaderTest, BatchesArriveOldestFirstWithExactEventsThenCountAsSent) {
    queue.Append("app_events", "fb_spent_currency",
                 {{"fb_content_id", "hat_3"}, {"currency", "Gutos"}, {"amount", 250}}, now);
    queue.Append("attribution", "af_purchase", {{"af_quantity", "1"}}, now + 1);
    queue.Append("app_events", "fb_rate", {{"fb_content_id", "Rate 5"}}, now + 2);
    ASSERT_TRUE(queue.Flush()); // the uploader reads only what is on disk
    EventUploaderDef def = Def(collector.Url("/collect"));
    // Three events in batches of two make two requests, the first with the two oldest and the
    // second with fb_rate alone.
    def.batchSize = 2;
    EventUploader uploader(queue, &http, Clock(), def);
    ASSERT_TRUE(uploader.IsEnabled());

    uploader.Update();
    ASSERT_TRUE(Settle(uploader));
    uploader.Update(); // a full batch: the rest goes straight away
    ASSERT_TRUE(Settle(uploader));

    const auto seen = collector.Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].target, "/collect");
    EXPECT_EQ(seen[0].Header("content-type"), "application/json");
    // The exact text pins the wire format: keys are sorted, and neither the row id nor the state
    // is sent.
    EXPECT_EQ(seen[0].body,
              R"({"events":[{"name":"fb_spent_currency","parameters":{"amount":250,)"
              R"("currency":"Gutos","fb_content_id":"hat_3"},"service":"app_events",)"
              R"("time":1700000000000},{"name":"af_purchase","parameters":{"af_quantity":"1"},)"
              R"("service":"attribution","time":1700000000001}]})");
    EXPECT_TRUE(Events(seen[0])[0]["parameters"]["amount"].is_number_integer());
    ASSERT_EQ(Events(seen[1]).size(), 1u);
    EXPECT_EQ(Events(seen[1])[0]["name"], "fb_rate");
    EXPECT_EQ(queue.Count(EventState::Queued), 0u);
    EXPECT_EQ(queue.Count(EventState::Sent), 3u);
}

TEST_F(EventUploaderTest, RejectedBatchStaysQueuedAndGoesAgainAfterTheBackoff) {
    queue.Append("app_events", "fb_open_shop", {{"fb_content_id", "ShopClicks 1"}}, now);
    ASSERT_TRUE(queue.Flush());
    collector.SetHandler([](const SeenRequest&) {
        return Reply{500, "Internal Server Error", ""};
    });
    EventUploader uploader(queue, &http, Clock(), Def(collector.Url("/collect")));
    LogCapture log;

    uploader.Update();
    ASSERT_TRUE(Settle(uploader));
    EXPECT_EQ(queue.Count(EventState::Queued), 1u);
    EXPECT_EQ(uploader.ConsecutiveFailures(), 1);
    // The clock stands still while the request runs, so the time of the next attempt can be
    // compared exactly.
    EXPECT_EQ(uploader.NextAttemptMs(), now + 1'000);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "HTTP/1.1 500 Internal Server Error"));

    // A second failure doubles the wait.
    now += 1'000;
    uploader.Update();
    ASSERT_TRUE(Settle(uploader));
    EXPECT_EQ(uploader.NextAttemptMs(), now + 2'000);

    collector.SetHandler([](const SeenRequest&) { return Reply{}; });
    // One millisecond short of the 2'000 wait. The step of 1 that follows lands exactly on the due
    // time, which already counts as due.
    now += 1'999;
    uploader.Update(); // still waiting
    EXPECT_FALSE(uploader.IsUploading());
    now += 1;
    uploader.Update();
    ASSERT_TRUE(Settle(uploader));

    const auto seen = collector.Requests();
    ASSERT_EQ(seen.size(), 3u);
    // The third request is the retry that succeeds, with the same body as the first. The count of
    // three also shows that the early Update sent nothing.
    EXPECT_EQ(seen[2].body, seen[0].body);
    EXPECT_EQ(queue.Count(EventState::Queued), 0u);
    EXPECT_EQ(queue.Count(EventState::Sent), 1u);
    EXPECT_EQ(uploader.ConsecutiveFailures(), 0);
}

TEST_F(EventUploaderTest, SlowCollectorTimesOutAndNothingIsMarkedUntilA2xx) {
    queue.Append("app_events", "fb_game_start", {{"fb_content_id", "Game start count 1"}}, now);
    ASSERT_TRUE(queue.Flush());
    // The collector takes requests but holds back its answers, which keeps the upload in flight
    // long enough to look at it.
    collector.SetHold(true);
    EventUploader uploader(queue, &http, Clock(), Def(collector.Url("/collect")));

    uploader.Update();
    // Nothing polls the client here, so the request must leave without the help of Poll.
    ASSERT_TRUE(collector.WaitForRequests(1));
    EXPECT_TRUE(uploader.IsUploading());
    EXPECT_EQ(queue.Count(EventState::Queued), 1u); // in flight is not sent

    // No answer comes while the collector holds, so only the timeout can end this. It counts as a
    // failure, just as a rejection does.
    ASSERT_TRUE(Settle(uploader));
    EXPECT_EQ(queue.Count(EventState::Queued), 1u);
    EXPECT_EQ(uploader.ConsecutiveFailures(), 1);

    collector.SetHold(false);
    // Jumps straight to the due time instead of repeating the delay here.
    now = uploader.NextAttemptMs();
    uploader.Update();
    ASSERT_TRUE(Settle(uploader));
    EXPECT_EQ(queue.Count(EventState::Queued), 0u);
    EXPECT_EQ(queue.Count(EventState::Sent), 1u);
}

TEST_F(EventUploaderTest, CollectorThatIsDownLosesNothingAndTheNextRunSendsIt) {
    queue.Append("app_events", "fb_app_launch", {{"fb_content_id", "AppLaunch 2"}}, now);
    ASSERT_TRUE(queue.Flush());
    {
        test::RefusingPort down;
        EventUploader uploader(queue, &http, Clock(), Def(down.Url("/collect")));
        uploader.Update();
        ASSERT_TRUE(Settle(uploader));
        EXPECT_EQ(uploader.ConsecutiveFailures(), 1);
        EXPECT_EQ(queue.Count(EventState::Queued), 1u);
    }
    // Starts with no failures and no wait, although the clock has not moved since the failed
    // attempt: the backoff belongs to the uploader object, while the events stay in the queue.
    EventUploader next(queue, &http, Clock(), Def(collector.Url("/collect")));
    next.Update();
    ASSERT_TRUE(Settle(next));
    ASSERT_EQ(collector.RequestCount(), 1u);
    EXPECT_EQ(Events(collector.Requests()[0])[0]["name"], "fb_app_launch");
    EXPECT_EQ(queue.Count(EventState::Sent), 1u);
}

TEST_F(EventUploaderTest, EndpointThatIsNotAllowedKeepsEventsLocal) {
    LogCapture log;
    queue.Append("app_events", "fb_rate", {}, now);
    // The empty endpoint turns uploading off without an error; plain http to a remote host is
    // refused with one. Either way the event stays queued.
    for (const char* endpoint : {"", "http://collector.example.com/collect"}) {
        EventUploader uploader(queue, &http, Clock(), Def(endpoint));
        EXPECT_FALSE(uploader.IsEnabled()) << endpoint;
        uploader.Update();
        EXPECT_FALSE(uploader.IsUploading());
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 1u); // only the refused one; empty means "keep local"
    EXPECT_EQ(queue.Count(EventState::Queued), 1u);
}

TEST_F(EventUploaderTest, A2xxWithABodyTooLargeToReadStillCountsAsAccepted) {
    HttpClient smallReads;
    HttpClientDef def;
    // The answer's 4096 bytes go far beyond this limit, so reading the body fails after the 200
    // has arrived.
    def.maxResponseBytes = 64;
    ASSERT_TRUE(smallReads.Create(def));
    queue.Append("app_events", "fb_game_start", {{"fb_content_id", "Game start count 3"}}, now);
    ASSERT_TRUE(queue.Flush());
    collector.SetHandler([](const SeenRequest&) {
        return Reply{200, "OK", std::string(4096, 'k')};
    });
    EventUploader uploader(queue, &smallReads, Clock(), Def(collector.Url("/collect")));

    uploader.Update();
    // Settle would poll the fixture's client, which this uploader does not use, so the loop is
    // written out with the right one.
    ASSERT_TRUE(test::StepUntil(
        [&] {
            smallReads.Poll();
            uploader.Update();
        },
        [&] { return !uploader.IsUploading() && !queue.HasPendingWrites(); }));
    // The status alone decides. If the unread body counted as a failure, the batch would go again
    // and the collector would have the event twice.
    EXPECT_EQ(uploader.ConsecutiveFailures(), 0);
    EXPECT_EQ(queue.Count(EventState::Queued), 0u);
    EXPECT_EQ(queue.Count(EventState::Sent), 1u);
    now += 60'000; // well past any retry: nothing goes again
    uploader.Update();
    smallReads.Poll();
    EXPECT_EQ(collector.RequestCount(), 1u);
}

} // namespace
} // namespace pombel
