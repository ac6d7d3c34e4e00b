/*
 * Checks the two things an upload must get past: the JSON batch of events and the credentials in
 * its headers. The batch tests parse literal JSON and look at the events or the refusal that comes
 * out, while the credential table pairs a server's settings with the headers of one request.
 * Nothing is stored or sent here.
 */
#include <gtest/gtest.h>

#include "server/input/EventBatch.h"
#include "server/input/UploadCredentials.h"

namespace pombel::server {
namespace {

TEST(EventBatchTest, ReadsEachEventAsTheUploaderSendsIt) {
    // The keys "later" and "sent_by" are unknown to the parser and must not make it refuse, so a
    // newer sender still gets through.
    const EventBatchParse batch = EventBatch::Parse(
        R"({"events":[{"name":"fb_spent_currency","parameters":{"amount":250,"currency":"Gutos"},)"
        R"("service":"app_events","time":1700000000000,"later":"ignored"},)"
        R"({"name":"fb_app_launch","parameters":null,"service":"app_events","time":0}],)"
        R"("sent_by":"a later game"})");
    ASSERT_TRUE(batch.Ok()) << batch.error;
    ASSERT_EQ(batch.events.size(), 2u);
    EXPECT_EQ(batch.events[0].name, "fb_spent_currency");
    EXPECT_EQ(batch.events[0].service, "app_events");
    // Parameters are kept as compact JSON text rather than as separate values; null becomes "{}",
    // so the text is an object either way.
    EXPECT_EQ(batch.events[0].parameters, R"({"amount":250,"currency":"Gutos"})");
    EXPECT_EQ(batch.events[0].timeMs, 1'700'000'000'000);
    EXPECT_EQ(batch.events[1].parameters, "{}");
    // A batch without events is well-formed, not an error.
    EXPECT_TRUE(EventBatch::Parse(R"({"events":[]})").Ok());
}

TEST(EventBatchTest, RefusesTimesPastWhatCanBeStoredAndOverlongNames) {
    // 9223372036854775808 is 2^63, one more than a signed 64-bit integer holds; it must be
    // refused, not wrapped to a negative time. The fraction below is refused too, not rounded.
    const std::string tooLate = R"({"events":[{"name":"a","parameters":{},"service":"s",)"
                                R"("time":9223372036854775808}]})";
    EXPECT_FALSE(EventBatch::Parse(tooLate).Ok());
    EXPECT_FALSE(EventBatch::Parse(R"({"events":[{"name":"a","parameters":{},"service":"s",)"
                                   R"("time":1.5}]})")
                     .Ok());
    // One character over the limit, taken from the constant so that the test follows a change of
    // it.
    const std::string name(EventBatch::MaxNameLength + 1, 'n');
    EXPECT_FALSE(EventBatch::Parse(R"({"events":[{"name":")" + name +
                                   R"(","parameters":{},"service":"s","time":1}]})")
                     .Ok());
}

struct CredentialCase {
    const char* name;
    const char* key;   // the server's
    const char* appId; // the server's
    const char* authorization;
    const char* appIdHeader;
    bool accepted;
};

class UploadCredentialsTest : public ::testing::TestWithParam<CredentialCase> {};

TEST_P(UploadCredentialsTest, AcceptsOnlyWhatIsConfigured) {
    const CredentialCase& c = GetParam();
    const UploadCredentials credentials(c.key, c.appId);
    EXPECT_EQ(credentials.Accepts(c.authorization, c.appIdHeader), c.accepted);
}

// An empty setting switches its check off, so "Bearer x" passes when only an app id is configured.
// The scheme's case is free, but the key must match in full: against "key", both "ke" and "keys"
// fail. The app id is compared with its case, so "App" is not "app".
INSTANTIATE_TEST_SUITE_P(
    Cases, UploadCredentialsTest,
    ::testing::Values(CredentialCase{"NothingConfigured", "", "", "", "", true},
                      CredentialCase{"BothRight", "k", "app", "Bearer k", "app", true},
                      CredentialCase{"SchemeInAnyCase", "k", "", "bEARER k", "", true},
                      CredentialCase{"KeyMissing", "k", "", "", "", false},
                      CredentialCase{"KeyPrefix", "key", "", "Bearer ke", "", false},
                      CredentialCase{"KeyLonger", "key", "", "Bearer keys", "", false},
                      CredentialCase{"NoSpace", "k", "", "Bearerk", "", false},
                      CredentialCase{"OtherScheme", "k", "", "Basic k", "", false},
                      CredentialCase{"AppIdWrong", "", "app", "", "App", false},
                      CredentialCase{"AppIdOnlyNeeded", "", "app", "Bearer x", "app", true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace pombel::server
