/*
 * Drives the analytics system through its app event and attribution services and checks what
 * reaches the queue, the log, the receiver and a collector on loopback. Both services feed one
 * queue, where each row names the service it came from. Completion callbacks and conversion data
 * are delivered by an Update after the request, so a test has to step the system before it looks
 * for them. The two upload tests hand the system an HttpClient and must poll it themselves; the
 * others pass null and need no network.
 */
#include "engine/analytics/AnalyticsSystem.h"
#include "engine/analytics/ConversionDataReceiver.h"

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "tests/engine/analytics/AnalyticsFixture.h"
#include "tests/support/LoopbackHttpServer.h"

namespace pombel {
namespace {

// The log may show this key only as "****" and its last four characters, so a change here must be
// matched in the test that looks for "****3210".
constexpr const char* DevKey = "dk-9f8e7d6c5b4a3210";
constexpr const char* AppId = "id1234567";

// Turns each callback into one string, a prefix for its kind and then the payload, so that a
// single vector comparison checks kind, order and content together.
struct RecordingReceiver : ConversionDataReceiver {
    std::vector<std::string> calls;
    void ConversionDataReceived(const std::string& data) override {
        calls.push_back("received " + data);
    }
    void ConversionDataFailed(const std::string& error) override {
        calls.push_back("failed " + error);
    }
    void AppOpenAttributionReceived(const std::string& data) override {
        calls.push_back("open " + data);
    }
    void AppOpenAttributionFailed(const std::string& error) override {
        calls.push_back("open failed " + error);
    }
};

class AnalyticsServicesTest : public test::AnalyticsFixture {
protected:
    // Leaves the upload endpoint unset; tests that upload fill it in before they build the system.
    // Two systems built from separate calls use the same queue file, which is how a later run is
    // played.
    AnalyticsDef Def() {
        AnalyticsDef def;
        def.queue = QueueDef();
        def.clock = Clock();
        return def;
    }
};

TEST_F(AnalyticsServicesTest, InitialiseCompletesOnTheNextUpdate) {
    AnalyticsSystem analytics(Def(), nullptr);
    AppEventService& events = analytics.AppEvents();
    events.LogAppEvent("fb_open_shop", {{"fb_content_id", "ShopClicks 1"}}); // before init: kept
    int completions = 0;
    LogCapture log;
    events.Initialize([&] {
        ++completions;
        EXPECT_TRUE(events.IsInitialized());
        events.ActivateApp();
    });
    // The callback has not run when Initialize returns, so a caller must not count on its effects
    // before the next Update.
    EXPECT_FALSE(events.IsInitialized());
    EXPECT_EQ(completions, 0);

    analytics.Update();
    EXPECT_EQ(completions, 1);
    // The second Update shows that the callback is used up by its one run; one that fired each
    // frame would pass the check above.
    analytics.Update();
    EXPECT_EQ(completions, 1);

    // Activation is logged, not queued: the collector sees the game's events only.
    const auto queued = analytics.Queue().All();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].name, "fb_open_shop");
    EXPECT_EQ(queued[0].service, "app_events");
    EXPECT_TRUE(log.Contains(LogLevel::Info, std::string(AppEventService::ActivatedLogLine)));
}

TEST_F(AnalyticsServicesTest, QueueThatCannotOpenMakesInitialisationFail) {
    AnalyticsDef def = Def();
    def.queue.path = folder; // a folder, not a file
    LogCapture log;
    World world;
    // The world owns the system here, so the failure has to come through the world's step rather
    // than a direct call to Update.
    auto& analytics = world.AddSystem<AnalyticsSystem>(std::move(def), nullptr);
    AppEventService& events = analytics.AppEvents();
    bool completed = false;
    // Starts as the opposite of the expected value, so that a callback that never wrote it would
    // fail the check.
    bool initialisedInCallback = true;
    events.Initialize([&] {
        completed = true;
        initialisedInCallback = events.IsInitialized();
    });

    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(initialisedInCallback);
    // The caller reports the failure; the service adds no line of its own
    // (the queue has logged why it could not open).
    EXPECT_FALSE(log.ContainsSubstring(LogLevel::Error, "initialis"));
    EXPECT_FALSE(log.ContainsSubstring(LogLevel::Warning, "initialis"));
    events.LogAppEvent("fb_rate", {{"fb_content_id", "Rate 3"}}); // logged as lost, no crash
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "fb_rate"));
}

TEST_F(AnalyticsServicesTest, HideGameHookReachesTheCallback) {
    AnalyticsSystem analytics(Def(), nullptr);
    std::vector<bool> shown;
    // No Update follows: the hook calls back at once. The flag is passed on as it is, not
    // inverted, so TriggerHideGame(false) reports the game as not shown.
    analytics.AppEvents().Initialize([] {}, [&](bool gameShown) { shown.push_back(gameShown); });
    analytics.AppEvents().TriggerHideGame(false);
    analytics.AppEvents().TriggerHideGame(true);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

TEST_F(AnalyticsServicesTest, AttributionQueuesTextEventsAndNeverLogsTheKey) {
    LogCapture log;
    // Outlives both systems below, which call it from Update long after Init has taken its
    // address.
    RecordingReceiver receiver;
    {
        // The scope ends the first run, so the second system opens the data folder after this one
        // has let go of it. What is logged while it closes also falls under the key scan.
        AnalyticsSystem analytics(Def(), nullptr);
        AttributionService& attribution = analytics.Attribution();
        // Set before Init, so that whatever Init and Start log in debug mode is covered by the key
        // scan.
        attribution.SetDebug(true);
        ASSERT_TRUE(attribution.Init(DevKey, AppId, &receiver));
        attribution.Start();
        attribution.SendEvent("af_purchase", {{"af_currency", "EUR"},
                                              {"af_revenue", "1.99"},
                                              {"af_quantity", "1"},
                                              {"af_content_type", "coins"},
                                              {"af_content_id", "coins_small"}});
        // Goes to the log alone: the queue must still hold one row, the purchase.
        attribution.Log("didReceiveConversionData", "{\"status\":\"organic\"}");
        analytics.Update();

        const auto queued = analytics.Queue().All();
        ASSERT_EQ(queued.size(), 1u);
        EXPECT_EQ(queued[0].service, "attribution");
        // Values stay text: json equality tells the string "1" from the number 1, so a conversion
        // on the way would fail here.
        EXPECT_EQ(queued[0].parameters, (nlohmann::json{{"af_currency", "EUR"},
                                                        {"af_revenue", "1.99"},
                                                        {"af_quantity", "1"},
                                                        {"af_content_type", "coins"},
                                                        {"af_content_id", "coins_small"}}));
    }
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "Attribution didReceiveConversionData: {\"status\":\"organic\"}"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Info, "****3210"));
    for (const LogEntry& entry : log.Entries())
        EXPECT_EQ(entry.text.find(DevKey), std::string::npos) << entry.text;
    ASSERT_EQ(receiver.calls.size(), 1u);
    // The install time is the fixture's clock at the first run. Keys come out in alphabetical
    // order, as nlohmann::json sorts them.
    EXPECT_EQ(receiver.calls[0],
              R"(received {"first_launch":true,"install_time":1700000000000,"status":"organic"})");

    // A later run on the same data folder is no first launch.
    now += 60'000;
    // The clock has moved on by 60'000, so an install time taken afresh would read 1700000060000.
    // The expected value is still the first one, which shows that it was kept in the data folder.
    AnalyticsSystem again(Def(), nullptr);
    again.Attribution().Init(DevKey, AppId, &receiver);
    again.Attribution().Start();
    again.Update();
    ASSERT_EQ(receiver.calls.size(), 2u);
    EXPECT_EQ(receiver.calls[1],
              R"(received {"first_launch":false,"install_time":1700000000000,"status":"organic"})");
}

TEST_F(AnalyticsServicesTest, AttributionRefusesBadConfigurationAndHooksReachTheReceiver) {
    AnalyticsSystem analytics(Def(), nullptr);
    AttributionService& attribution = analytics.Attribution();
    RecordingReceiver receiver;
    LogCapture log;
    // Each pair has one bad half. Key and id are sent as request headers, where the line break in
    // the last id would begin a header of its own.
    for (const auto& [key, id] : {std::pair<std::string, std::string>{"", AppId},
                                  {DevKey, ""},
                                  {"key with blank", AppId},
                                  {DevKey, "id\r\nX: 1"}}) {
        EXPECT_FALSE(attribution.Init(key, id, &receiver)) << key << "/" << id;
    }
    // Start after a refused Init must leave the service stopped, and the Update after it must
    // deliver no conversion data.
    attribution.Start();
    EXPECT_FALSE(attribution.IsStarted());
    analytics.Update();
    EXPECT_TRUE(receiver.calls.empty());

    // The hooks need neither Start nor Update: they reach the receiver at once, although each Init
    // that named it was refused.
    attribution.TriggerConversionDataFailure("offline");
    attribution.TriggerAppOpenAttribution("{\"link\":\"x\"}");
    attribution.TriggerAppOpenAttributionFailure("no link");
    attribution.TriggerConversionData("{}");
    EXPECT_EQ(receiver.calls, (std::vector<std::string>{"failed offline", "open {\"link\":\"x\"}",
                                                        "open failed no link", "received {}"}));
}

TEST_F(AnalyticsServicesTest, UploadsCarryTheAttributionCredentialsOnceStarted) {
    test::LoopbackHttpServer collector;
    ASSERT_TRUE(collector.IsValid());
    HttpClient http;
    ASSERT_TRUE(http.Create());
    AnalyticsDef def = Def();
    def.upload.endpoint = collector.Url("/collect");
    AnalyticsSystem analytics(std::move(def), &http);
    analytics.Attribution().Init(DevKey, AppId);
    analytics.Attribution().Start();
    // An app event, not an attribution one: the credentials belong to the upload as a whole,
    // whichever service queued the rows.
    analytics.AppEvents().LogAppEvent("fb_won_games", {{"fb_content_id", "TotalWins 4"}});

    // The answer takes an unknown number of frames. Waiting for the row to become Sent, not just
    // for the request to arrive, covers the whole round trip.
    ASSERT_TRUE(test::StepUntil(
        [&] {
            http.Poll();
            analytics.Update();
        },
        [&] { return analytics.Queue().Count(EventState::Sent) == 1; }));
    const auto seen = collector.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Header("x-app-id"), AppId);
    EXPECT_EQ(seen[0].Header("authorization"), std::string("Bearer ") + DevKey);
}

// The player's sharing switch: off, neither service queues anything and
// nothing goes out, not even what was queued before; on again, that goes.
TEST_F(AnalyticsServicesTest, SharingOffQueuesAndSendsNothingUntilItIsOnAgain) {
    test::LoopbackHttpServer collector;
    ASSERT_TRUE(collector.IsValid());
    HttpClient http;
    ASSERT_TRUE(http.Create());
    AnalyticsDef def = Def();
    def.upload.endpoint = collector.Url("/collect");
    // Without a send interval, the empty request list below can only be the work of the switch and
    // not of a wait still running.
    def.upload.sendIntervalMs = 0;
    AnalyticsSystem analytics(std::move(def), &http);
    analytics.AppEvents().LogAppEvent("fb_app_launch", {{"fb_content_id", "AppLaunch 1"}});

    analytics.SetSharing(false);
    EXPECT_FALSE(analytics.IsSharing());
    analytics.AppEvents().LogAppEvent("fb_open_settings", {{"fb_content_id", "SettingsClicks 1"}});
    analytics.Attribution().SendEvent("af_purchase", {{"af_quantity", "1"}});
    // Uploads read only what is on disk. Without this flush the first event might not be ready to
    // go, and the silence would prove nothing.
    ASSERT_TRUE(analytics.Queue().Flush());
    for (int frame = 0; frame < 30; ++frame) {
        http.Poll();
        analytics.Update();
    }
    EXPECT_TRUE(collector.Requests().empty());
    // Of three events only the one from before the switch is left: those logged while it was off
    // are dropped, not held back for later.
    EXPECT_EQ(analytics.Queue().Count(EventState::Queued), 1u);

    analytics.SetSharing(true);
    ASSERT_TRUE(test::StepUntil(
        [&] {
            http.Poll();
            analytics.Update();
        },
        [&] { return analytics.Queue().Count(EventState::Sent) == 1; }));
    const auto seen = collector.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].body.find("fb_app_launch"), std::string::npos);
    EXPECT_EQ(seen[0].body.find("fb_open_settings"), std::string::npos);
}

} // namespace
} // namespace pombel
