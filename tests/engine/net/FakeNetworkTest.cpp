/*
 * Runs the HTTP client against a scripted transport, so refusals, answers and failures can be
 * checked without a network. The transport is scripted first, then requests are made, and Poll
 * delivers the results; in a World, the step does the polling. Failures reach the caller as text
 * on the finished request.
 */
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/net/NetSystem.h"

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"

namespace pombel {
namespace {

class FakeNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto made = std::make_unique<FakeHttpTransport>();
        // The client takes over the transport, so the plain pointer is saved before the move. It
        // owns nothing and may be used only while the client keeps the transport.
        fake = made.get();
        ASSERT_TRUE(client.Create({}, std::move(made)));
    }

    HttpClient client;
    FakeHttpTransport* fake = nullptr;
};

TEST_F(FakeNetworkTest, RefusedRequestsNeverReachTheNetwork) {
    LogCapture log;
    // Plain http to a named host and to a private network address, a scheme other than http, and
    // text that is no URL.
    const char* refused[] = {"http://example.com/dev/contact-us", "http://192.168.1.10/x",
                             "ftp://127.0.0.1/x", "garbage"};
    std::vector<WebRequest> requests;
    for (const char* url : refused)
        requests.push_back(client.PostForm(url, WebForm().Add("email", "a@b.c")));
    client.Poll();

    EXPECT_TRUE(fake->Sent().empty());
    for (const WebRequest& request : requests) {
        EXPECT_TRUE(request.IsDone());
        EXPECT_FALSE(request.Succeeded());
        // rfind from position 0 matches only at the start, so this asks whether the text begins
        // with the prefix.
        EXPECT_EQ(request.Error().rfind("Refused web request", 0), 0u) << request.Error();
    }
    EXPECT_EQ(log.Count(LogLevel::Error), std::size(refused));
}

TEST_F(FakeNetworkTest, HeaderWithALineBreakIsRefused) {
    WebRequestOptions options;
    // Sent as it is, the line break would end this header and turn the rest of the value into a
    // second one.
    options.headers = {{"X-Name", "a\r\nX-Injected: 1"}};
    const WebRequest request = client.Get("https://api.test/x", {}, options);
    client.Poll();
    EXPECT_TRUE(fake->Sent().empty());
    EXPECT_NE(request.Error().find("malformed header"), std::string::npos) << request.Error();
}

TEST_F(FakeNetworkTest, ScriptedAnswersArriveAtPollInFinishingOrder) {
    fake->Respond("https://api.test/a", WebResponse{200, "first", ""});
    // Two answers for one URL are used up in the order they were scripted: the first request gets
    // 200, the second 503.
    fake->Respond("https://api.test/a", WebResponse{503, "busy", ""});
    std::vector<std::string> order;
    auto record = [&](const WebRequest& r) { order.push_back(r.Body() + "|" + r.Error()); };

    fake->SetHold(true);
    client.Get("https://api.test/a", record);
    client.Get("https://api.test/a", record);
    client.Get("https://api.test/unscripted", record);
    fake->Release();
    // Release lets the requests finish, but the callbacks wait for Poll, so they run at a point
    // the caller chooses.
    EXPECT_TRUE(order.empty());
    client.Poll();

    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], "first|");
    // An HTTP error status keeps its body next to the error text, while a request without a script
    // has only the error.
    EXPECT_EQ(order[1], "busy|HTTP/1.1 503");
    EXPECT_EQ(order[2].rfind("|Could not connect", 0), 0u) << order[2];
}

TEST(FakeNetwork, ClientThatIsNotRunningFailsRequestsWithText) {
    // Create is never called here, and the request still has to finish with an error instead of
    // staying pending.
    HttpClient client;
    const WebRequest request = client.Get("https://api.test/x");
    client.Poll();
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(request.Error(), "Web request to https://api.test/x failed: the HTTP client is not "
                               "running");
}

TEST(FakeNetwork, NetSystemDeliversAnswersDuringTheFrame) {
    auto made = std::make_unique<FakeHttpTransport>();
    // Scripted before the move, since this pointer is empty afterwards.
    made->Respond("https://api.test/api/ip", WebResponse{200, R"({"datetime":"x"})", ""});
    World world;
    auto& net = world.AddSystem<NetSystem>(HttpClientDef{}, std::move(made));
    int calls = 0;
    const WebRequest request =
        net.Client().Get("https://api.test/api/ip", [&](const WebRequest&) { ++calls; });
    EXPECT_FALSE(request.IsDone());

    // One step is enough for the answer to arrive and the callback to run, once only.
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(request.Succeeded());
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace pombel
