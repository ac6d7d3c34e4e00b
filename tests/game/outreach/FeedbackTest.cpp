// The feedback form: what it sends and in which order, and the outbox that
// keeps a form until the endpoint accepted it.
#include "game/outreach/FeedbackPanel.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <utility>

#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/net/NetSystem.h"
#include "engine/settings/ConfigService.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Utf8.h"
#include "game/outreach/FeedbackOutbox.h"
#include "game/outreach/FeedbackToggle.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ServerProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

// Drives the feedback form against a loopback HTTP server and checks the request it posts, the
// status text it shows and the forms left in the store. A test types into the fields and calls
// Send(), then steps the world until the outbox is idle, because the answer only arrives in later
// frames. Server and store both outlive Relaunch(), so a form kept in one run can be watched
// leaving in the next. The plain FeedbackOutbox tests need no world: they call its static
// functions, on a MemoryStore where storage is involved.
class FeedbackPanelTest : public test::GameFixture {
protected:
    FeedbackPanelTest() { Start(); }

    // A launch of the game reaching the menu with the form in it.
    void Start(bool online = true, const std::string& endpoint = "") {
        // The JSON is joined from plain strings, so an endpoint must hold no quote or backslash.
        // An empty endpoint stands for the loopback server, whose URL is only known at run time.
        folder.Write("settings.json", R"({"feedback_endpoint": ")" +
                                          (endpoint.empty() ? server.Url("") : endpoint) + R"("})");
        Config(GetWorld()).settings.Load(folder.Path() / "settings.json", {});
        // Leaving the NetSystem out is what makes a launch offline; the form itself is built the
        // same way in both cases.
        if (online) GetWorld().AddSystem<NetSystem>();
        // The scope stays open until Start() returns, so the panel's references are set while the
        // world is still being built.
        World::BuildScope build(GetWorld());
        SceneObject& panel = GetWorld().CreateObject("Feedback Form");
        auto field = [&](const char* name) {
            return Ref<InputField>(&GetWorld().CreateObject(name).AddComponent<InputField>());
        };
        form = &panel.AddComponent<FeedbackPanel>();
        form->email = field("Email");
        form->message = field("Message");
        form->statusTMP = Ref<Text>(&GetWorld().CreateObject("Status").AddComponent<Text>());
    }
    // The base call must stay qualified: a bare Relaunch() would pick this overload through its
    // default arguments and recurse. Start() then points form at the new panel, so a pointer taken
    // from the earlier run must not be used afterwards.
    void Relaunch(bool online = true, const std::string& endpoint = "") {
        test::GameFixture::Relaunch();
        Start(online, endpoint);
    }
    void Type(const std::string& email, const std::string& message) {
        form->email->SetText(email);
        form->message->SetText(message);
    }
    // The request count is a total since the fixture was made, not since the last call, so a
    // test's second send waits for 2 even across a relaunch. Both conditions are needed: the
    // server counts a request before the game has handled its answer, and IsSending() is also
    // false before the first frame has started anything.
    bool StepUntilAnswered(size_t requests) {
        // The frames run the menu's start (which sends what waits) and the
        // request's completion.
        return test::StepUntil([&] { GetWorld().Step(test::FrameStep); },
                               [&] {
                                   return server.RequestCount() >= requests &&
                                          !FeedbackOutbox::Of(GetWorld()).IsSending();
                               });
    }
    std::string Status() const { return form->statusTMP->GetText(); }
    // Reads the store rather than the outbox object in the world, so it counts what the next
    // launch would find.
    size_t Kept() { return FeedbackOutbox::Pending(GetStore()).size(); }

    // As a fixture member the server keeps its handler and recorded requests through Relaunch().
    // It is constructed before the constructor's body calls Start(), which needs its URL.
    test::LoopbackHttpServer server;
    FeedbackPanel* form = nullptr;
};

TEST_F(FeedbackPanelTest, PostsEmailTypeAndMessageAsAFormInThatOrder) {
    LogCapture log;
    form->feedbackType = FeedbackType::Suggestion;
    Type("ann@example.org", "More hats & capes");
    form->Send();
    // The fields are checked before any frame runs: Send() empties them itself and does not wait
    // for the answer.
    EXPECT_EQ(form->email->GetText(), "");
    EXPECT_EQ(form->message->GetText(), "");
    ASSERT_TRUE(StepUntilAnswered(1));
    const test::SeenRequest sent = server.Requests().at(0);
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.target, "/dev/contact-us");
    EXPECT_EQ(sent.Header("content-type"), "application/x-www-form-urlencoded");
    // Form encoding turns '@' into %40, a space into '+' and the typed '&' into %26. Left bare,
    // that '&' would end the message field after "More+hats+".
    EXPECT_EQ(sent.body, "email=ann%40example.org&type=Suggestion&message=More+hats+%26+capes");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Form upload complete!"));
    EXPECT_EQ(Status(), FeedbackPanel::SentText);
    EXPECT_EQ(Kept(), 0u);
}

// The game's own backend, the built pombel-server on loopback, stores the
// form and its report shows it.
TEST_F(FeedbackPanelTest, TheGamesServerStoresTheFormAndReportsIt) {
    // Declared before the process, so it is destroyed after it and the database and log stay in
    // place while the backend runs.
    const test::TempFolder backendFolder("pombel-feedback-backend");
    const std::string db = (backendFolder / "server.db").string();
    // Port 0 lets the system choose a free port, so parallel runs do not collide; the address is
    // then read back through backend.Url(). The XDG variables keep the backend's config and data
    // inside the temporary folder.
    test::ServerProcess backend({"--listen", "127.0.0.1:0", "--db", db},
                                {{"XDG_CONFIG_HOME", (backendFolder / "config").string()},
                                 {"XDG_DATA_HOME", (backendFolder / "data").string()}},
                                backendFolder / "server.log");
    ASSERT_TRUE(backend.IsRunning()) << backend.FirstLine() << backend.LogText();
    // The constructor has already launched the game against the loopback server. The endpoint
    // comes from the settings loaded at launch, so changing it takes a relaunch.
    Relaunch(true, backend.Url(""));
    form->feedbackType = FeedbackType::Suggestion;
    Type("ann@example.org", "More hats, please");
    form->Send();
    // StepUntilAnswered() cannot serve here, because it counts requests at the loopback server and
    // this form goes to the backend.
    ASSERT_TRUE(test::StepUntil([&] { GetWorld().Step(test::FrameStep); },
                                [&] { return !FeedbackOutbox::Of(GetWorld()).IsSending(); }));
    EXPECT_EQ(Status(), FeedbackPanel::SentText) << backend.LogText();
    EXPECT_EQ(Kept(), 0u);
    // The backend ends before the report runs, so the second process reads a database that the
    // first one has finished writing.
    EXPECT_EQ(backend.Stop(SIGTERM), 0);

    // Starts at -1 so that the check for 0 passes only if RunToEnd() really stored an exit code.
    int exitCode = -1;
    const std::string report = test::ServerProcess::RunToEnd({"--report", "--db", db}, exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_NE(report.find("Feedback (1 form"), std::string::npos) << report;
    EXPECT_NE(report.find("Suggestion"), std::string::npos) << report;
    EXPECT_NE(report.find("More hats, please"), std::string::npos) << report;
}

TEST_F(FeedbackPanelTest, TheTypeFollowsTheToggleSwitchedOnAndStartsAsBug) {
    // This form is sent before a toggle exists, so its type is the panel's own default, Bug.
    Type("", "hello");
    form->Send();
    ASSERT_TRUE(StepUntilAnswered(1));
    SceneObject& face = GetWorld().CreateObject("Feature");
    Toggle& toggle = face.AddComponent<Toggle>();
    FeedbackToggle& type = face.AddComponent<FeedbackToggle>();
    type.feedbackType = FeedbackType::Feature;
    type.feedbackPanel = Ref<FeedbackPanel>(form);
    // Switching on hands the toggle's type to the panel, so feedbackType and feedbackPanel have to
    // be set before this line.
    toggle.SetIsOn(true);
    EXPECT_FALSE(toggle.IsInteractable()); // a chosen type cannot be clicked again
    Type("", "again");
    form->Send();
    ASSERT_TRUE(StepUntilAnswered(2));
    EXPECT_EQ(server.Requests().at(0).body, "email=&type=Bug&message=hello");
    EXPECT_EQ(server.Requests().at(1).body, "email=&type=Feature&message=again");
}

TEST_F(FeedbackPanelTest, AFailedSendIsKeptAndGoesAtTheNextStartOnlyOnce) {
    // 503 is a failure that may pass, not a refusal, so the outbox has to keep the form for a
    // later try.
    server.SetHandler([](const test::SeenRequest&) {
        return test::Reply{.status = 503, .reason = "Service Unavailable"};
    });
    {
        LogCapture log;
        Type("bo@example.org", "lost offline?");
        form->Send();
        ASSERT_TRUE(StepUntilAnswered(1));
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "503"));
    }
    EXPECT_EQ(Status(), FeedbackPanel::KeptText);
    EXPECT_EQ(Kept(), 1u);

    server.SetHandler({}); // answers 200 from now on
    // Nobody presses Send in this run; the second request comes from the menu's start, which posts
    // what the store still holds.
    Relaunch();
    ASSERT_TRUE(StepUntilAnswered(2));
    // Equal bodies show that email, type and message all came through the store unchanged.
    EXPECT_EQ(server.Requests().at(1).body, server.Requests().at(0).body);
    EXPECT_EQ(Kept(), 0u);

    Relaunch();
    // That nothing is sent cannot be waited for, so a fixed number of frames gives the start its
    // chance to send.
    test::StepFrames(GetWorld(), 5);
    EXPECT_EQ(server.RequestCount(), 2u); // accepted once, never sent again
}

TEST_F(FeedbackPanelTest, AFormRefusedForGoodIsKeptButHoldsNoneBack) {
    // Answers by content, 400 for the form holding "unwanted" and the default reply for others, so
    // one run meets both outcomes.
    server.SetHandler([](const test::SeenRequest& request) {
        if (request.body.find("unwanted") == std::string::npos) return test::Reply{};
        return test::Reply{.status = 400, .reason = "Bad Request"};
    });
    // Written straight to the store, as if an earlier run had left it, so it is older than the
    // form typed next.
    FeedbackOutbox::Keep(GetStore(), {.email = "", .type = "Bug", .message = "unwanted"});
    Type("", "welcome");
    form->Send(); // the refused one goes first, then this one
    ASSERT_TRUE(StepUntilAnswered(2));
    EXPECT_EQ(server.Requests().at(1).body, "email=&type=Bug&message=welcome");
    // The status speaks for the form just typed, although a refused one went out in the same
    // round.
    EXPECT_EQ(Status(), FeedbackPanel::SentText);
    ASSERT_EQ(Kept(), 1u);
    EXPECT_EQ(FeedbackOutbox::Pending(GetStore())[0].message, "unwanted");
    form->Send(); // nothing typed: nothing new, and the refused one waits for the next run
    test::StepFrames(GetWorld(), 5);
    EXPECT_EQ(server.RequestCount(), 2u);

    Relaunch();
    // The third request is the refused form's single try in the new run; "welcome" was accepted
    // and has left the store.
    ASSERT_TRUE(StepUntilAnswered(3));
    test::StepFrames(GetWorld(), 5);
    EXPECT_EQ(server.RequestCount(), 3u); // once a run
    EXPECT_EQ(Kept(), 1u);
}

TEST(FeedbackOutbox, OnlyAnAnswerThatWouldComeAgainIsARefusal) {
    // A refusal is a 4xx status, except 408 (timeout) and 429 (too many requests), where a later
    // try can succeed. 499 and 500 mark the upper edge. 0, 200 and 302 lie outside the range and
    // are no refusals either.
    const std::pair<long, bool> cases[] = {{400, true},  {404, true},  {413, true},  {499, true},
                                           {408, false}, {429, false}, {500, false}, {503, false},
                                           {0, false},   {200, false}, {302, false}};
    for (const auto& [status, refusal] : cases)
        EXPECT_EQ(FeedbackOutbox::IsRefusal(status), refusal) << status;
}

TEST_F(FeedbackPanelTest, WithoutANetworkItIsKeptAndTheFieldsAreFreed) {
    Relaunch(false);
    Type("cy@example.org", "written on a train");
    form->Send();
    // No frame has run yet: without a network Send() settles at once, keeping the form and freeing
    // the fields.
    EXPECT_EQ(Status(), FeedbackPanel::KeptText);
    EXPECT_EQ(form->message->GetText(), "");
    ASSERT_EQ(Kept(), 1u);
    EXPECT_EQ(FeedbackOutbox::Pending(GetStore())[0].message, "written on a train");
    Relaunch(); // online again
    ASSERT_TRUE(StepUntilAnswered(1));
    // Index 0 proves that the offline run reached the server with nothing.
    EXPECT_EQ(server.Requests().at(0).body,
              "email=cy%40example.org&type=Bug&message=written+on+a+train");
}

TEST_F(FeedbackPanelTest, AnEmptyMessageSendsNothing) {
    // The message is two characters long, a space and a control character, so a plain check for an
    // empty string would let it through.
    Type("ann@example.org", " \x01");
    form->Send();
    EXPECT_EQ(Status(), FeedbackPanel::EmptyText);
    EXPECT_EQ(Kept(), 0u);
    EXPECT_EQ(form->email->GetText(), "ann@example.org"); // nothing is lost
}

TEST(FeedbackOutbox, StripsControlCharactersAndCapsLengths) {
    // The literal is split because a hex escape takes in every hex digit that follows: "\x01b"
    // would be one escape, not the control character and a 'b'.
    EXPECT_EQ(FeedbackOutbox::Clean("a\x01"
                                    "b\x7F"
                                    "\tc",
                                    100, false),
              "abc");
    // The last argument decides whether newlines stay. The carriage return goes even when they do.
    EXPECT_EQ(FeedbackOutbox::Clean("line\nnext\r", 100, true), "line\nnext");
    EXPECT_EQ(FeedbackOutbox::Clean("line\nnext", 100, false), "linenext");
    // The limit counts characters, not bytes: each é takes two bytes, so a limit of 2 keeps four
    // bytes. Counting bytes would leave one é.
    EXPECT_EQ(FeedbackOutbox::Clean("\xC3\xA9\xC3\xA9\xC3\xA9", 2, false), "\xC3\xA9\xC3\xA9");
    MemoryStore store;
    const std::string longMessage(FeedbackOutbox::MaxMessageLength + 50, 'x');
    // Both texts are over their limits and plain ASCII, so size() below equals the number of
    // characters kept.
    FeedbackOutbox::Keep(
        store, {.id = 0, .email = std::string(400, 'e'), .type = "Bug", .message = longMessage});
    const auto kept = FeedbackOutbox::Pending(store);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].email.size(), FeedbackOutbox::MaxEmailLength);
    EXPECT_EQ(kept[0].message.size(), FeedbackOutbox::MaxMessageLength);
}

TEST(FeedbackOutbox, KeepsTheNewestWhenFullAndSurvivesADamagedEntry) {
    MemoryStore store;
    // Two more than fit: "0" and "1" are pushed out, and the list runs from oldest to newest, so
    // "2" stands at the front.
    for (size_t i = 0; i < FeedbackOutbox::MaxKept + 2; ++i)
        FeedbackOutbox::Keep(store,
                             {.id = 0, .email = "", .type = "Bug", .message = std::to_string(i)});
    const auto kept = FeedbackOutbox::Pending(store);
    ASSERT_EQ(kept.size(), FeedbackOutbox::MaxKept);
    EXPECT_EQ(kept.front().message, "2");
    LogCapture log;
    // Valid JSON with damaged entries: one of the three is still read, and its message comes back
    // empty instead of failing the whole list.
    store.SetString("FeedbackOutbox", "[{\"id\": \"x\"}, 7, {\"id\": 3, \"message\": 5}]");
    const auto read = FeedbackOutbox::Pending(store);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].message, "");
    store.SetString("FeedbackOutbox", "{not json");
    EXPECT_TRUE(FeedbackOutbox::Pending(store).empty());
    // Counts over both reads, so the damaged entries and the unparsable text together log a single
    // error.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

} // namespace
} // namespace pombel
