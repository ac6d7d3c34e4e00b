#include <nlohmann/json.hpp>

#include "tests/server/http/ServerFixture.h"

namespace pombel::server::test {
namespace {

constexpr const char* Path = "/api/events";
constexpr size_t BatchLimit = 1024 * 1024;

const std::string GoodBatch =
    R"({"events":[{"name":"fb_match_placement","parameters":{"fb_content_id":"Placement 2"},)"
    R"("service":"app_events","time":1700000000000},)"
    R"({"name":"fb_spent_currency","parameters":{"amount":250,"currency":"Gutos"},)"
    R"("service":"app_events","time":1700000000001}]})";

class EventsEndpointTest : public ServerFixture {};

TEST_F(EventsEndpointTest, StoresEveryEventOfABatch) {
    Start();
    const auto result = Client().Post(Path, GoodBatch, "application/json; charset=utf-8");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200) << result->body;
    EXPECT_EQ(nlohmann::json::parse(result->body)["accepted"], 2);
    EXPECT_EQ(StoredEvents(), 2);
    const auto places = ReadOnly().GroupByParameters("fb_match_placement", {"fb_content_id"});
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].values[0], "Placement 2");
}

struct BadBatch {
    const char* name;
    std::string body;
    const char* reason;
};

class EventsRefusalTest : public EventsEndpointTest,
                          public ::testing::WithParamInterface<BadBatch> {};

TEST_P(EventsRefusalTest, IsABadRequestAndStoresNothingOfIt) {
    Start();
    const auto result = Client().Post(Path, GetParam().body, JsonType);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 400) << result->body;
    EXPECT_NE(
        nlohmann::json::parse(result->body)["error"].get<std::string>().find(GetParam().reason),
        std::string::npos)
        << result->body;
    EXPECT_EQ(StoredEvents(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Batches, EventsRefusalTest,
    ::testing::Values(
        BadBatch{"NotJson", "events=1", "not valid JSON"},
        BadBatch{"InvalidUtf8", "{\"events\":[{\"name\":\"fb_\xC3\x28\"}]}", "not valid JSON"},
        BadBatch{"List", "[]", "JSON object"},
        BadBatch{"NoEvents", R"({"event":[]})", "missing \"events\""},
        BadBatch{"EventsNotAList", R"({"events":{}})", "must be a list"},
        BadBatch{"EventNotAnObject", R"({"events":[1]})", "event 1"},
        BadBatch{"NameMissing", R"({"events":[{"parameters":{},"service":"app_events","time":1}]})",
                 "\"name\""},
        BadBatch{"NameNotText",
                 R"({"events":[{"name":7,"parameters":{},"service":"app_events","time":1}]})",
                 "\"name\""},
        BadBatch{"ControlInName",
                 R"({"events":[{"name":"a\u0001","parameters":{},"service":"s","time":1}]})",
                 "control character"},
        BadBatch{"ParametersAList",
                 R"({"events":[{"name":"a","parameters":[],"service":"s","time":1}]})",
                 "\"parameters\""},
        BadBatch{"TimeAsText",
                 R"({"events":[{"name":"a","parameters":{},"service":"s","time":"1"}]})",
                 "\"time\""},
        BadBatch{"NegativeTime",
                 R"({"events":[{"name":"a","parameters":{},"service":"s","time":-1}]})",
                 "\"time\""},
        // One bad event refuses the whole batch: the good first one is not kept.
        BadBatch{"SecondEventBad",
                 R"({"events":[{"name":"a","parameters":{},"service":"s","time":1},)"
                 R"({"name":"","parameters":{},"service":"s","time":2}]})",
                 "event 2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventsEndpointTest, RefusesAnotherContentTypeMethodOrAnOversizedBatch) {
    Start();
    const auto form = Client().Post(Path, GoodBatch, FormType);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->status, 415);
    const auto get = Client().Get(Path);
    ASSERT_TRUE(get);
    EXPECT_EQ(get->status, 405);
    EXPECT_EQ(get->get_header_value("Allow"), "POST");
    std::string huge = R"({"events":[],"pad":")" + std::string(BatchLimit, 'x') + R"("})";
    const auto oversized = Client().Post(Path, huge, JsonType);
    ASSERT_TRUE(oversized);
    EXPECT_EQ(oversized->status, 413);
    EXPECT_EQ(StoredEvents(), 0);
}

// Upload credentials configured as the game's uploader sends them.
class EventsCredentialsTest : public EventsEndpointTest {
protected:
    void SetUp() override {
        Start({},
              {{"POMBEL_SERVER_API_KEY", "k3y-s3cret"}, {"POMBEL_SERVER_APP_ID", "pombel.app"}});
    }

    int Status(const httplib::Headers& headers) {
        const auto result = Client().Post(Path, headers, GoodBatch, JsonType);
        return result ? result->status : -1;
    }
};

TEST_F(EventsCredentialsTest, RefusesAMissingOrWrongKeyOrAppId) {
    EXPECT_EQ(Status({}), 401);
    EXPECT_EQ(Status({{"X-App-Id", "pombel.app"}}), 401);
    EXPECT_EQ(Status({{"Authorization", "Bearer k3y-s3cret"}}), 401);
    EXPECT_EQ(Status({{"Authorization", "Bearer k3y-s3creT"}, {"X-App-Id", "pombel.app"}}), 401);
    EXPECT_EQ(Status({{"Authorization", "Bearer k3y-s3cret"}, {"X-App-Id", "pombel.ap"}}), 401);
    EXPECT_EQ(Status({{"Authorization", "Basic k3y-s3cret"}, {"X-App-Id", "pombel.app"}}), 401);
    EXPECT_EQ(StoredEvents(), 0);

    EXPECT_EQ(Status({{"Authorization", "Bearer k3y-s3cret"}, {"X-App-Id", "pombel.app"}}), 200);
    EXPECT_EQ(StoredEvents(), 2);
    EXPECT_EQ(server->LogText().find("s3cret"), std::string::npos);
}

TEST_F(EventsEndpointTest, WhatWasStoredSurvivesARestart) {
    Start();
    ASSERT_EQ(Client().Post(Path, GoodBatch, JsonType)->status, 200);
    ASSERT_EQ(Client().Post("/dev/contact-us", "email=&type=Bug&message=x", FormType)->status, 201);
    Start(); // SIGTERM, then a new server on the same file
    ASSERT_EQ(Client().Post(Path, GoodBatch, JsonType)->status, 200);
    EXPECT_EQ(StoredEvents(), 4);
    EXPECT_EQ(StoredForms(), 1);
}

TEST_F(EventsEndpointTest, StopsCleanlyOnSigint) {
    Start();
    ASSERT_EQ(Client().Post(Path, GoodBatch, JsonType)->status, 200);
    EXPECT_EQ(server->Stop(SIGINT), 0);
    EXPECT_NE(server->LogText().find("stopping (SIGINT)"), std::string::npos);
    server.reset();
    EXPECT_EQ(StoredEvents(), 2);
}

} // namespace
} // namespace pombel::server::test
