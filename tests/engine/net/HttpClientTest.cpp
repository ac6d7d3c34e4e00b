/*
 * Runs an HTTP client against servers on this machine and checks what goes out on the wire and
 * what comes back to the caller. A test usually sets the server's reply, starts a request and
 * polls the client until the handle is done, because results reach the caller through Poll.
 * Cancelling a request or destroying the client ends it without a Poll and without a callback.
 * Tests about timing hold the server's answer back, so the request is known to be in flight when
 * the next step runs.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <thread>

#include "engine/core/LogCapture.h"
#include "tests/support/LoopbackHttpServer.h"

namespace pombel {
namespace {

using test::LoopbackHttpServer;
using test::PollUntil;
using test::Reply;
using test::SeenRequest;

// Short enough to keep the suite fast, long enough for a loaded machine.
constexpr std::chrono::milliseconds ShortTimeout{300};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp makes gtest skip the test body, so the tests can rely on a
        // running server and a created client.
        ASSERT_TRUE(server.IsValid());
        ASSERT_TRUE(client.Create());
    }

    // Polls until the request is done and hands the handle back. If PollUntil gives up, the EXPECT
    // records a failure but the request is still returned, so the checks in the calling test run
    // as well.
    WebRequest Finish(WebRequest request) {
        EXPECT_TRUE(PollUntil(client, [&] { return request.IsDone(); }));
        return request;
    }

    // Members are destroyed in reverse order, so the client goes away before the server it may
    // still be talking to.
    LoopbackHttpServer server;
    HttpClient client;
};

TEST_F(HttpClientTest, GetReturnsStatusAndBody) {
    server.SetHandler([](const SeenRequest&) {
        return Reply{200, "OK", R"({"datetime":"2024-03-01T10:00:00+01:00"})", "application/json"};
    });
    const WebRequest request = Finish(client.Get(server.Url("/api/ip")));

    EXPECT_TRUE(request.Succeeded());
    EXPECT_EQ(request.StatusCode(), 200);
    EXPECT_EQ(request.Body(), R"({"datetime":"2024-03-01T10:00:00+01:00"})");
    EXPECT_EQ(request.Error(), "");
    const auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].target, "/api/ip");
}

TEST_F(HttpClientTest, PostFormSendsFieldsInOrderEscapedAsABrowserDoes) {
    WebForm form;
    // The plus in the address must go out as %2B, because a bare plus stands for a space in this
    // encoding.
    form.Add("email", "a+b@example.com")
        .Add("type", "Suggestion")
        .Add("message", "Hi there! 50% & more=yes\r\n\xC3\xA9*-._~");
    const WebRequest request = Finish(client.PostForm(server.Url("/dev/contact-us"), form));

    EXPECT_TRUE(request.Succeeded()) << request.Error();
    const auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].target, "/dev/contact-us");
    EXPECT_EQ(seen[0].Header("content-type"), "application/x-www-form-urlencoded");
    // Spaces become plus signs, CR LF becomes %0D%0A, and the two UTF-8 bytes of the accented
    // letter are escaped one by one as %C3%A9. The tilde is escaped while *-._ pass through.
    EXPECT_EQ(seen[0].body, "email=a%2Bb%40example.com&type=Suggestion&message=Hi+there%21+50%25+"
                            "%26+more%3Dyes%0D%0A%C3%A9*-._%7E");
    EXPECT_EQ(seen[0].Header("expect"), ""); // no 100-continue round trip
}

TEST_F(HttpClientTest, PostJsonSendsCompactJsonAndExtraHeaders) {
    // nlohmann::json keeps object keys sorted, so amount comes before name in the expected body
    // although it is written second here.
    const nlohmann::json body = {{"name", "fb_spent_currency"}, {"amount", 250}};
    WebRequestOptions options;
    options.headers = {{"X-Test", "yes"}};
    const WebRequest request = Finish(client.PostJson(server.Url("/collect"), body, {}, options));

    EXPECT_TRUE(request.Succeeded()) << request.Error();
    const auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Header("content-type"), "application/json");
    EXPECT_EQ(seen[0].Header("x-test"), "yes");
    EXPECT_EQ(seen[0].body, R"({"amount":250,"name":"fb_spent_currency"})");
}

TEST_F(HttpClientTest, ErrorStatusGivesTheStatusLineAsErrorAndKeepsTheBody) {
    struct Case {
        int status;
        std::string reason;
    };
    // A 302 counts as a failure just like 404 and 500. The error is the whole status line, for
    // example "HTTP/1.1 404 Not Found".
    for (const Case& c :
         {Case{500, "Internal Server Error"}, Case{404, "Not Found"}, Case{302, "Found"}}) {
        // The handler reads c by reference, so each request has to finish before the loop moves on
        // to the next case.
        server.SetHandler([&](const SeenRequest&) { return Reply{c.status, c.reason, "nope"}; });
        const WebRequest request = Finish(client.Get(server.Url("/x")));
        EXPECT_FALSE(request.Succeeded()) << c.status;
        EXPECT_EQ(request.StatusCode(), c.status);
        EXPECT_EQ(request.Error(), "HTTP/1.1 " + std::to_string(c.status) + " " + c.reason);
        EXPECT_EQ(request.Body(), "nope");
    }
}

TEST_F(HttpClientTest, ServerThatIsDownGivesANetworkError) {
    test::RefusingPort down;
    const WebRequest request = Finish(client.Get(down.Url("/api/ip")));

    EXPECT_FALSE(request.Succeeded());
    // Status 0 means that no HTTP answer arrived, which tells a network failure from an error
    // status sent by a server.
    EXPECT_EQ(request.StatusCode(), 0);
    EXPECT_NE(request.Error().find("127.0.0.1"), std::string::npos) << request.Error();
}

TEST_F(HttpClientTest, SlowServerTimesOutWithoutHoldingUpOtherRequests) {
    LoopbackHttpServer slow;
    slow.SetHold(true);
    WebRequestOptions options;
    options.totalTimeout = ShortTimeout;
    const WebRequest stalled = client.Get(slow.Url("/slow"), {}, options);
    // Waits until the stalled request has reached its server. Otherwise the quick one might run
    // first and prove nothing about requests side by side.
    ASSERT_TRUE(slow.WaitForRequests(1));

    // Answered while the other one still waits on its server.
    const WebRequest quick = Finish(client.Get(server.Url("/quick")));
    EXPECT_TRUE(quick.Succeeded());

    // The returned copy is dropped and the checks read the original handle, so copies of a
    // WebRequest must share one state.
    Finish(stalled);
    EXPECT_FALSE(stalled.Succeeded());
    EXPECT_NE(stalled.Error().find("timed out"), std::string::npos) << stalled.Error();
}

TEST_F(HttpClientTest, CallbackRunsOnlyInsidePollOnTheMainThread) {
    int calls = 0;
    std::thread::id callbackThread;
    const WebRequest request = client.Get(server.Url("/x"), [&](const WebRequest& done) {
        ++calls;
        callbackThread = std::this_thread::get_id();
        EXPECT_TRUE(done.IsDone());
    });

    // Finished on the worker, but nothing reaches the game before Poll.
    ASSERT_TRUE(test::StepUntil([] {}, [&] { return client.FinishedWaitingCount() == 1; }));
    // The wait above uses an empty step function and so never polls. The answer is counted as
    // finished and waiting, yet the handle still reports not done.
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(request.IsDone());

    client.Poll();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_TRUE(request.Succeeded());
    // A second Poll must not deliver the same result again.
    client.Poll();
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, CancelledRequestIsDoneAndNeverCallsBack) {
    server.SetHold(true);
    int calls = 0;
    WebRequest request = client.Get(server.Url("/x"), [&](const WebRequest&) { ++calls; });
    ASSERT_TRUE(server.WaitForRequests(1));

    request.Cancel();
    // Cancel takes effect on the handle at once, with no Poll in between.
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(request.Error(), "Request cancelled");
    // Letting the server answer and polling until nothing is pending gives a late result its
    // chance to call back or to replace the error. Neither may happen.
    server.SetHold(false);
    EXPECT_TRUE(PollUntil(client, [&] { return client.PendingCount() == 0; }));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(request.Error(), "Request cancelled");
}

TEST_F(HttpClientTest, DestroyEndsRequestsInFlightWithoutCallingBack) {
    server.SetHold(true);
    int calls = 0;
    const WebRequest request = client.Get(server.Url("/x"), [&](const WebRequest&) { ++calls; });
    ASSERT_TRUE(server.WaitForRequests(1));

    // Destroy must complete the open handle itself, since no Poll follows that could do it.
    client.Destroy();
    EXPECT_FALSE(client.IsValid());
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(request.Error(), "HTTP client shut down before the request finished");
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, OversizedAnswerIsCutOffWithAnError) {
    // SetUp has already created the client with default settings, so it is destroyed and created
    // again with the small limit.
    client.Destroy();
    HttpClientDef def;
    def.maxResponseBytes = 100;
    ASSERT_TRUE(client.Create(def));
    server.SetHandler([](const SeenRequest&) { return Reply{200, "OK", std::string(1000, 'x')}; });

    const WebRequest request = Finish(client.Get(server.Url("/big")));
    EXPECT_FALSE(request.Succeeded());
    // The 1000-byte answer exceeds the limit of 100. The body ends up empty rather than holding
    // the first 100 bytes.
    EXPECT_EQ(request.Body(), "");
    EXPECT_NE(request.Error().find("larger than 100 bytes"), std::string::npos) << request.Error();
}

TEST_F(HttpClientTest, PlainHttpToAnotherHostIsRefusedAndLogged) {
    LogCapture log;
    int calls = 0;
    const WebRequest request =
        client.Get("http://example.com/api/ip?key=secret", [&](const WebRequest&) { ++calls; });
    EXPECT_FALSE(request.IsDone()); // completes at the next Poll, like any request
    client.Poll();

    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(request.Error(), "Refused web request to http://example.com/api/ip: plain http:// "
                               "is only allowed to this machine; use https://");
    // The refusal is logged with the same text the request carries. That text leaves out the query
    // string, so the key's value must not show up in the log either.
    EXPECT_TRUE(log.Contains(LogLevel::Error, request.Error()));
    EXPECT_FALSE(log.ContainsSubstring(LogLevel::Error, "secret"));
}

} // namespace
} // namespace pombel
