#include <nlohmann/json.hpp>

#include "tests/server/http/ServerFixture.h"

namespace pombel::server::test {
namespace {

constexpr const char* Path = "/dev/contact-us";
constexpr size_t FormLimit = 64 * 1024;

class FeedbackEndpointTest : public ServerFixture {
protected:
    void SetUp() override { Start(); }
};

TEST_F(FeedbackEndpointTest, StoresAGoodFormAsSentAndLogsNoneOfIt) {
    const auto result = Client().Post(
        Path, "email=ana%40example.org&type=Suggestion&message=More+arenas%2C+please%21%0ASoon.",
        FormType);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 201);
    const auto answer = nlohmann::json::parse(result->body);
    EXPECT_EQ(answer["status"], "stored");

    const auto latest = ReadOnly().LatestFeedback(5);
    ASSERT_EQ(latest.size(), 1u);
    EXPECT_EQ(latest[0].id, answer["id"].get<int64_t>());
    EXPECT_EQ(latest[0].entry.email, "ana@example.org");
    EXPECT_EQ(latest[0].entry.type, "Suggestion");
    EXPECT_EQ(latest[0].entry.message, "More arenas, please!\nSoon.");

    const std::string log = server->LogText();
    EXPECT_NE(log.find("POST /dev/contact-us 201"), std::string::npos) << log;
    EXPECT_EQ(log.find("ana"), std::string::npos) << log;
    EXPECT_EQ(log.find("arenas"), std::string::npos) << log;
}

TEST_F(FeedbackEndpointTest, AcceptsTheLongestFieldsAndEmptyOnes) {
    // Lengths count characters, not bytes: "é" is two bytes.
    std::string email;
    for (int i = 0; i < 254; ++i)
        email += "%C3%A9";
    std::string message;
    for (int i = 0; i < 4000; ++i)
        message += "%C3%A9";
    const auto longest =
        Client().Post(Path, "email=" + email + "&type=Other&message=" + message, FormType);
    ASSERT_TRUE(longest);
    EXPECT_EQ(longest->status, 201) << longest->body;
    const auto anonymous = Client().Post(Path, "email=&type=Bug&message=crash", FormType);
    ASSERT_TRUE(anonymous);
    EXPECT_EQ(anonymous->status, 201) << anonymous->body;
    // The game sends what was typed, nothing checked; a form refused for
    // good would wait in its outbox for ever.
    const auto blank = Client().Post(Path, "email=&type=Other&message=", FormType);
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->status, 201) << blank->body;
    EXPECT_EQ(StoredForms(), 3);
}

struct BadForm {
    const char* name;
    std::string contentType;
    std::string body;
    int status;
    const char* reason; // a part of the answer's "error"
};

class FeedbackRefusalTest : public FeedbackEndpointTest,
                            public ::testing::WithParamInterface<BadForm> {};

TEST_P(FeedbackRefusalTest, AnswersWithTheReasonAndStoresNothing) {
    const BadForm& bad = GetParam();
    const auto result = Client().Post(Path, bad.body, bad.contentType);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, bad.status) << result->body;
    const auto answer = nlohmann::json::parse(result->body);
    EXPECT_NE(answer["error"].get<std::string>().find(bad.reason), std::string::npos)
        << result->body;
    EXPECT_EQ(StoredForms(), 0);
    // The server goes on.
    EXPECT_EQ(Client().Post(Path, "email=&type=Bug&message=ok", FormType)->status, 201);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FeedbackRefusalTest,
    ::testing::Values(
        BadForm{"JsonBody", JsonType, R"({"email":"","type":"Bug","message":"x"})", 415,
                "x-www-form-urlencoded"},
        BadForm{"PlainText", "text/plain", "email=&type=Bug&message=x", 415,
                "x-www-form-urlencoded"},
        BadForm{"MissingMessage", FormType, "email=a%40b.c&type=Bug", 400, "\"message\""},
        BadForm{"MissingType", FormType, "email=a%40b.c&message=x", 400, "\"type\""},
        BadForm{"EmptyBody", FormType, "", 400, "missing"},
        BadForm{"TypeNotInTheList", FormType, "email=&type=Praise&message=x", 400,
                "Bug, Feature, Suggestion, Other"},
        BadForm{"TypeInOtherCase", FormType, "email=&type=bug&message=x", 400, "\"type\""},
        BadForm{"ControlInMessage", FormType, "email=&type=Bug&message=a%07b", 400,
                "control character"},
        BadForm{"LineBreakInEmail", FormType, "email=a%0A%40b.c&type=Bug&message=x", 400,
                "control character"},
        BadForm{"InvalidUtf8", FormType, "email=&type=Bug&message=%C3%28", 400, "UTF-8"},
        BadForm{"OverlongUtf8", FormType, "email=&type=Bug&message=%C0%AF", 400, "UTF-8"},
        BadForm{"BrokenEscape", FormType, "email=&type=Bug&message=100%", 400, "escape"},
        BadForm{"FieldTwice", FormType, "email=&type=Bug&type=Other&message=x", 400,
                "more than once"},
        BadForm{"EmailTooLong", FormType, "email=" + std::string(255, 'a') + "&type=Bug&message=x",
                400, "254"},
        BadForm{"MessageTooLong", FormType, "email=&type=Bug&message=" + std::string(4001, 'm'),
                400, "4000"},
        BadForm{"BodyOverTheLimit", FormType,
                "email=&type=Bug&message=" + std::string(FormLimit, 'm'), 413, "larger than"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FeedbackEndpointTest, OtherMethodsAreRefusedWithTheOneAllowed) {
    for (const auto& result :
         {Client().Get(Path), Client().Put(Path, "x", FormType), Client().Delete(Path)}) {
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 405);
        EXPECT_EQ(result->get_header_value("Allow"), "POST");
    }
    EXPECT_EQ(Client().Get("/dev/contact-them")->status, 404);
}

} // namespace
} // namespace pombel::server::test
