/*
 * Checks how the game asks a web service for the time: one request at a time, a time-out, growing
 * waits after failures, and the conversion of the answer to local ticks. The first group uses a
 * fake transport and steps the client by hand, so long waits pass without real time. Later groups
 * send the same client through real sockets to the game's own server or to a stub. In all of them
 * Want asks, Poll delivers what the transport has, and Update sends, times out and retries;
 * answers arrive through a callback and failures show as error lines in the log.
 */
#include "game/progression/TimeServiceClient.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/HttpClient.h"
#include "game/progression/ShopClock.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ServerProcess.h"
#include "tests/support/TempFolder.h"

namespace pombel {
namespace {

// The client's own path, api/ip, is part of this address, while the endpoint given to it in Make
// stops at the slash before it.
constexpr const char* Url = "https://time.test/api/ip";
constexpr float Frame = 1.0f / 60.0f;

// A client on a fake transport, in a zone of zero offset, so the ticks it reports are plain UTC.
class TimeServiceClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto made = std::make_unique<FakeHttpTransport>();
        // The raw pointer is taken before ownership moves into the HTTP client. It stays usable
        // for the tests because http keeps the transport.
        fake = made.get();
        ASSERT_TRUE(http.Create({}, std::move(made)));
        Make({});
    }

    void Make(TimeServiceDef def) {
        // An empty endpoint is replaced here, so a test that needs one must build its client
        // itself.
        def.endpoint = def.endpoint.empty() ? "https://time.test/" : def.endpoint;
        client = std::make_unique<TimeServiceClient>(def, &http, [](int64_t) { return 0; });
        client->OnAnswer([this](int64_t ticks) { answers.push_back(ticks); });
    }

    // One frame as the game runs it: answers are delivered, then the client steps.
    void Step(float seconds = Frame) {
        // Polling first means an answer that has arrived is handled before Update adds the frame's
        // time. A request sent in one step therefore gets its answer in the next step at the
        // earliest.
        http.Poll();
        client->Update(seconds);
    }
    // Runs whole frames only, so it can overshoot the asked time by a part of a frame.
    void StepFor(float seconds) {
        for (float t = 0.0f; t < seconds; t += Frame)
            Step();
    }

    // Declared before the client, which was given its address, so it is destroyed after it.
    HttpClient http;
    FakeHttpTransport* fake = nullptr;
    std::unique_ptr<TimeServiceClient> client;
    std::vector<int64_t> answers;
};

// Two wishes before the first step make one request, and no further one follows the answer during
// the half second. 15:30 at +02:00 is 13:30 UTC, which the zero zone leaves as it is.
TEST_F(TimeServiceClientTest, AGoodAnswerGivesTheLocalTimeOnce) {
    fake->Respond(
        Url, WebResponse{200, R"({"ip":"1.2.3.4","datetime":"2026-03-10T15:30:00+02:00"})", ""});
    client->Want();
    client->Want();
    StepFor(0.5f);
    ASSERT_EQ(fake->Sent().size(), 1u);
    EXPECT_EQ(fake->Sent()[0].url, Url);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], ShopClock::Ticks(2026, 3, 10, 13, 30));
}

TEST_F(TimeServiceClientTest, KeepsOneRequestInFlightHoweverOftenItIsAsked) {
    // The fake keeps the request open through two seconds of frames, each asking again.
    fake->SetHold(true);
    for (int frame = 0; frame < 120; ++frame) {
        client->Want();
        Step();
    }
    EXPECT_EQ(fake->Sent().size(), 1u);
    EXPECT_TRUE(client->InFlight());
    fake->Respond(Url, WebResponse{200, R"({"datetime":"2026-03-10T12:00:00Z"})", ""});
    fake->Release(); // a slow answer is still an answer
    Step();
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_FALSE(client->InFlight());
}

// The expected log text differs from case to case, so a match also shows which check refused the
// answer.
struct FailureCase {
    const char* name;
    WebResponse response;
    const char* logged; // part of the one error line
};

// The oversized body is well-formed JSON with a good date, so its length alone, 5000 filler
// characters against a limit of 4096, makes it fail.
const FailureCase FailureCases[] = {
    {"Garbage", {200, "<html>hello", ""}, "not JSON"},
    {"NotAnObject", {200, R"(["2026-03-10T12:00:00Z"])", ""}, "not an object"},
    {"NoDateTime", {200, R"({"date":"2026-03-10"})", ""}, "no \"datetime\""},
    {"DateTimeNotText", {200, R"({"datetime":1741600000})", ""}, "not a text"},
    {"UnparsableDate", {200, R"({"datetime":"10/03/2026 12:00"})", ""}, "does not read as a date"},
    {"ServerError", {500, "oops", ""}, "HTTP/1.1 500"},
    {"Oversized",
     {200, R"({"datetime":"2026-03-10T12:00:00Z","pad":")" + std::string(5000, 'x') + "\"}", ""},
     "more than 4096"},
};

class TimeServiceFailure : public TimeServiceClientTest,
                           public ::testing::WithParamInterface<FailureCase> {};

// Want is called once. The second request goes out by itself, so a failure leaves the wish
// standing until an answer comes.
TEST_P(TimeServiceFailure, LogsOneErrorGivesNoAnswerAndTriesAgainLater) {
    LogCapture log;
    fake->Respond(Url, GetParam().response);
    client->Want();
    Step();
    Step();
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, GetParam().logged));
    // The next try follows the first wait (1 s), not the next frame.
    fake->Respond(Url, WebResponse{200, R"({"datetime":"2026-03-10T12:00:00Z"})", ""});
    // 0.9 s is still short of the 1 s wait; the 0.2 s after it bring the total to about 1.1 s,
    // enough for the retry to be sent. One more step delivers its answer.
    StepFor(0.9f);
    EXPECT_EQ(fake->Sent().size(), 1u);
    StepFor(0.2f);
    EXPECT_EQ(fake->Sent().size(), 2u);
    Step();
    EXPECT_EQ(answers.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Answers, TimeServiceFailure, ::testing::ValuesIn(FailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each round steps until the request times out, notes the wait, then steps until the next request
// is sent. Waits double from 1 s to 16 s, and the next, which would be 32 s, is cut to 30 s and
// stays there.
TEST_F(TimeServiceClientTest, ASilentServerTimesOutAndTheWaitDoublesUpToThirtySeconds) {
    LogCapture log;
    fake->SetHold(true); // never answers
    client->Want();
    Step();
    std::vector<float> waits;
    constexpr int Attempts = 7;
    // 3600 frames are a minute, more than the 10 s time-out or the 30 s wait can take, so a client
    // that gets stuck fails the test instead of hanging it.
    constexpr int FrameBound = 60 * 60;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        int frames = 0;
        while (client->InFlight() && frames++ < FrameBound)
            Step();
        // Read in the frame of the time-out, before any of the wait passed.
        waits.push_back(client->RetryWaitLeft());
        frames = 0;
        while (!client->InFlight() && frames++ < FrameBound)
            Step();
    }
    EXPECT_EQ(waits, (std::vector<float>{1, 2, 4, 8, 16, 30, 30}));
    // One more than the attempts, because the last round also steps until the eighth request is
    // out. That one is not awaited, so the errors number only seven.
    EXPECT_EQ(fake->Sent().size(), static_cast<size_t>(Attempts + 1));
    EXPECT_EQ(log.Count(LogLevel::Error), static_cast<size_t>(Attempts));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "no answer within 10 s"));
    EXPECT_TRUE(answers.empty());
}

// The replies for one address are used up in the order they were queued. Two failures raise the
// next wait to 4 s; after the answer a new failure must start from 1 s again.
TEST_F(TimeServiceClientTest, AnAnswerResetsTheWait) {
    fake->Respond(Url, WebResponse{503, "", ""});
    fake->Respond(Url, WebResponse{503, "", ""});
    fake->Respond(Url, WebResponse{200, R"({"datetime":"2026-03-10T12:00:00Z"})", ""});
    fake->Respond(Url, WebResponse{503, "", ""});
    client->Want();
    StepFor(4.0f); // fails, waits 1 s, fails, waits 2 s, answers
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_EQ(fake->Sent().size(), 3u);
    client->Want();
    Step(); // sent
    Step(); // failed
    // The lower bound leaves room for frame time already taken off, yet lies far above zero; the
    // upper one rules out a wait that went on doubling.
    EXPECT_GT(client->RetryWaitLeft(), 0.9f);
    EXPECT_LE(client->RetryWaitLeft(), 1.0f);
}

TEST_F(TimeServiceClientTest, WithoutAnEndpointSendsNothingAndSaysSoOnce) {
    LogCapture log;
    // Built here because Make would fill in an endpoint. A default definition has an empty one.
    client = std::make_unique<TimeServiceClient>(TimeServiceDef{}, &http);
    for (int frame = 0; frame < 30; ++frame) {
        client->Want();
        Step();
    }
    EXPECT_TRUE(fake->Sent().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// The zone shift can push a valid UTC time off the calendar at both ends: 01:00 on the first day
// minus two hours lies before tick 0, and 23:00 on the last day of 9999 plus two hours falls in
// year 10000.
TEST(TimeServiceBody, RefusesATimeThatTheDevicesZoneMovesOffTheCalendar) {
    const auto west = [](int64_t) { return -2 * 3600; };
    const auto east = [](int64_t) { return 2 * 3600; };
    int64_t ticks = -1;
    std::string error;
    EXPECT_FALSE(
        TimeServiceClient::ReadBody(R"({"datetime":"0001-01-01T01:00:00Z"})", west, ticks, error));
    EXPECT_NE(error.find("outside the years"), std::string::npos) << error;
    EXPECT_FALSE(
        TimeServiceClient::ReadBody(R"({"datetime":"9999-12-31T23:00:00Z"})", east, ticks, error));
    // Still the starting value, so a refusal leaves the caller's ticks untouched.
    EXPECT_EQ(ticks, -1);
    // With two hours more the same shift stays inside: 03:00 minus two hours is 01:00 on the first
    // day.
    EXPECT_TRUE(
        TimeServiceClient::ReadBody(R"({"datetime":"0001-01-01T03:00:00Z"})", west, ticks, error));
    EXPECT_EQ(ticks, ShopClock::Ticks(1, 1, 1, 1));
}

// The real HTTP client and a time client on `base`, in a fixed zone.
struct OverTheNetwork {
    OverTheNetwork(const std::string& base, int32_t zoneSeconds) {
        // Not an ASSERT, since those return from the function and cannot be used in a constructor.
        EXPECT_TRUE(http.Create());
        def.endpoint = base;
        client = std::make_unique<TimeServiceClient>(
            def, &http, [zoneSeconds](int64_t) { return zoneSeconds; });
        // The callback holds this object's address, so the object has to stay where it was made.
        client->OnAnswer([this](int64_t ticks) {
            answer = ticks;
            ++answers;
        });
    }
    // Asks, then steps until an answer or an error came; false if neither did.
    bool AskAndWait(const LogCapture& log) {
        client->Want();
        return test::StepUntil(
            [&] {
                http.Poll();
                // A zero step sends and delivers but lets no client time pass. Neither the
                // time-out nor a retry wait can run out here, however slow the machine, so one
                // call makes one request.
                client->Update(0.0f);
            },
            [&] { return answer.has_value() || log.Count(LogLevel::Error) > 0; });
    }

    HttpClient http;
    TimeServiceDef def;
    std::unique_ptr<TimeServiceClient> client;
    std::optional<int64_t> answer;
    // Counts the callbacks, since answer alone would not show a second one.
    int answers = 0;
};

// The game's own backend, the built pombel-server, on loopback.
TEST(TimeServiceBackend, TheGamesServerAnswersWithTheTimeNow) {
    // Holds the database, settings, data and log of the run, which keeps them out of the user's
    // own folders. It is declared before the server so that it outlives it.
    const test::TempFolder folder("pombel-time-backend");
    // Port 0 lets the system choose a free port; the server's Url then supplies the address
    // actually in use.
    test::ServerProcess server({"--listen", "127.0.0.1:0", "--db", (folder / "server.db").string()},
                               {{"XDG_CONFIG_HOME", (folder / "config").string()},
                                {"XDG_DATA_HOME", (folder / "data").string()}},
                               folder / "server.log");
    ASSERT_TRUE(server.IsRunning()) << server.FirstLine() << server.LogText();
    OverTheNetwork game(server.Url(""), 0);
    LogCapture log;
    ASSERT_TRUE(game.AskAndWait(log)) << server.LogText();
    ASSERT_TRUE(game.answer) << "no answer; see the log";
    // In UTC (the zone given), near this machine's clock: a slow run, never a zone.
    const int64_t now =
        ShopClock::Ticks(1970, 1, 1) + std::chrono::duration_cast<std::chrono::seconds>(
                                           std::chrono::system_clock::now().time_since_epoch())
                                               .count() *
                                           ShopClock::TicksPerSecond;
    // 300 s is well under the quarter hour that is the finest step between zones in use, so a zone
    // wrongly applied cannot pass as slowness.
    EXPECT_LT(std::abs(*game.answer - now), 300 * ShopClock::TicksPerSecond);
    // The server must end in good order when told to, with exit code 0.
    EXPECT_EQ(server.Stop(SIGTERM), 0);
}

// A stub time service on loopback that answers as each case asks (and 404
// off its path).
struct StubCase {
    const char* name;
    test::Reply reply;
    const char* logged; // empty: a good answer
};

// The good case carries a fraction and a western offset: 12:00:00.5 at -01:00 is 13:00:00.5 UTC,
// and the zone of 3600 s used below makes it 14:00:00.5.
const StubCase StubCases[] = {
    {"Garbage", {200, "OK", "\x01\x02 not json", "application/json"}, "not JSON"},
    {"ServerError", {500, "Internal Server Error", "{}", "application/json"}, "500"},
    {"Good", {200, "OK", R"({"datetime":"2026-03-10T12:00:00.5-01:00"})", "application/json"}, ""},
};

class TimeServiceLoopbackStub : public ::testing::TestWithParam<StubCase> {};

TEST_P(TimeServiceLoopbackStub, AnswersOverARealSocketAreReadOrRefusedOnce) {
    const StubCase& c = GetParam();
    test::LoopbackHttpServer server;
    ASSERT_TRUE(server.IsValid());
    server.SetHandler([&](const test::SeenRequest& request) {
        // A client asking for a wrong path gets a 404, which fails the good case and does not
        // match the log text expected in the others.
        if (request.target != "/api/ip") return test::Reply{404, "Not Found", "", "text/plain"};
        return c.reply;
    });
    OverTheNetwork game(server.Url(""), 3600);
    LogCapture log;
    const bool good = std::string(c.logged).empty();
    EXPECT_TRUE(game.AskAndWait(log));
    EXPECT_EQ(game.answer.has_value(), good);
    EXPECT_EQ(log.Count(LogLevel::Error), good ? 0u : 1u);
    if (good) {
        // 13:00 UTC, shown an hour east.
        EXPECT_EQ(game.answer.value_or(0),
                  ShopClock::Ticks(2026, 3, 10, 14, 0) + ShopClock::TicksPerSecond / 2);
    } else {
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, c.logged));
    }
    // Holds for the failures too, because the retry wait does not advance while AskAndWait steps
    // by zero.
    EXPECT_EQ(server.RequestCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Replies, TimeServiceLoopbackStub, ::testing::ValuesIn(StubCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A stub that holds its answer: slow, then never.
TEST(TimeServiceLoopback, ASlowAnswerIsWaitedForAndASilentOneTimesOutOnce) {
    test::LoopbackHttpServer server;
    ASSERT_TRUE(server.IsValid());
    server.SetHandler([](const test::SeenRequest&) {
        return test::Reply{200, "OK", R"({"datetime":"2026-03-10T12:00:00Z"})", "application/json"};
    });
    server.SetHold(true);
    OverTheNetwork game(server.Url(""), 0);
    HttpClient& http = game.http;
    TimeServiceClient& client = *game.client;
    const TimeServiceDef& def = game.def;
    int& answers = game.answers;
    LogCapture log;

    // Slow: nine seconds of frames pass with the request held, one request only.
    client.Want();
    client.Update(0.0f);
    // Waits until the request has really reached the server, so the frames that follow are spent
    // with it held there and not still on its way.
    ASSERT_TRUE(server.WaitForRequests(1));
    // 540 frames of a sixtieth make nine seconds of client time, one short of the 10 s time-out,
    // and pass much faster than that in reality.
    for (int frame = 0; frame < 9 * 60; ++frame) {
        http.Poll();
        client.Want();
        client.Update(1.0f / 60.0f);
    }
    EXPECT_TRUE(client.InFlight());
    server.SetHold(false);
    // Steps of zero again, so the last second before the time-out cannot run out while the
    // released answer crosses the socket.
    EXPECT_TRUE(test::StepUntil(
        [&] {
            http.Poll();
            client.Update(0.0f);
        },
        [&] { return answers == 1; }));
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    // Never: the client gives up after its time-out with one error and waits.
    server.SetHold(true);
    // The answer fulfilled the earlier wish, so a second request needs a new one.
    client.Want();
    client.Update(0.0f);
    ASSERT_TRUE(server.WaitForRequests(2));
    // The whole time-out passes in a single step. The wait read afterwards is the full first one,
    // as no time has been taken off it yet, and the earlier answer left nothing to double.
    client.Update(def.timeoutSeconds);
    EXPECT_FALSE(client.InFlight());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "no answer within 10 s"));
    EXPECT_FLOAT_EQ(client.RetryWaitLeft(), def.firstRetrySeconds);
    EXPECT_EQ(answers, 1);
    server.Stop(); // lets the held connection go
}

} // namespace
} // namespace pombel
