/*
 * Runs the real server program with --report on a database file and compares what it prints, then
 * checks the masking of e-mail addresses directly. Each report test first prepares the fixture's
 * file in this process, closes it, and only then starts the child, which finds the data through
 * the file alone. The expected text depends on the fixture's clock and on the order in which rows
 * are added, so a change to either changes the report.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "server/report/EmailMask.h"
#include "server/storage/ServerDatabase.h"
#include "tests/support/ServerProcess.h"
#include "tests/support/TempFolder.h"

namespace pombel::server {
namespace {

using test::ServerProcess;

constexpr int64_t StartMs = 1'700'000'000'000; // 2023-11-14 22:13:20 UTC

// Callers pass a brace list of pairs, which nlohmann::json turns into an object because each pair
// starts with a string. All events carry the same time of their own; the report's range comes from
// when they were received.
ReceivedEvent Event(std::string name, nlohmann::json parameters) {
    return ReceivedEvent{"app_events", std::move(name), parameters.dump(), StartMs};
}

class ServerReportTest : public ::testing::Test {
protected:
    // A database as a few sessions of play would leave it, received one
    // minute apart.
    void Fill() {
        // The database is local, so it is closed when this returns, before the report's process
        // opens the file.
        ServerDatabase database;
        ServerDatabaseDef def;
        def.path = file;
        // Each reading moves the clock on by a minute. One call to AddEvents reads it once for the
        // whole batch: the batch, two purchases and six forms make nine readings, from 22:14:20 to
        // 22:22:20.
        def.clock = [this] { return receivedMs += 60'000; };
        ASSERT_TRUE(database.Open(def)) << database.Error();
        ASSERT_TRUE(
            database.AddEvents({Event("fb_app_launch", {{"fb_content_id", "AppLaunch 2"}}),
                                Event("fb_app_launch", {{"fb_content_id", "AppLaunch 3"}}),
                                Event("fb_game_start", {{"fb_content_id", "Game start count 1"}}),
                                Event("fb_game_start", {{"fb_content_id", "Game start count 2"}}),
                                Event("fb_game_start", {{"fb_content_id", "Game start count 3"}}),
                                Event("fb_match_placement", {{"fb_content_id", "Placement 1"}}),
                                Event("fb_match_placement", {{"fb_content_id", "Placement 3"}}),
                                Event("fb_match_placement", {{"fb_content_id", "Placement 1"}}),
                                Event("fb_match_placement", {{"fb_content_id", "Placement x"}}),
                                Event("fb_won_games", {{"fb_content_id", "TotalWins 1"}}),
                                Event("fb_won_games", {{"fb_content_id", "TotalWins 2"}}),
                                Event("fb_iap_purchase", {{"fb_content_id", "coins_1"}}),
                                Event("fb_iap_purchase", {{"fb_content_id", "coins_1"}})},
                               "pombel.app"));
        // The same price with a decimal comma and a decimal point; both must be read as 0.99 for
        // the report to add them up to 1.98.
        for (const char* revenue : {"0,99", "0.99"}) {
            ReceivedEvent purchase = Event(
                "af_purchase",
                {{"af_content_id", "coins_1"}, {"af_currency", "EUR"}, {"af_revenue", revenue}});
            purchase.service = "attribution";
            ASSERT_TRUE(database.AddEvents({purchase}, "pombel.app"));
        }
        // One form more than the report lists. The oldest still counts in the totals, which is why
        // Bug shows 3 while only two Bug forms are listed.
        for (const FeedbackEntry& form :
             {FeedbackEntry{"first@example.org", "Bug", "the oldest, left out"},
              FeedbackEntry{"", "Bug", "no address given"},
              FeedbackEntry{"zoe@mail.example.com", "Feature", "two\nlines"},
              FeedbackEntry{"bo@x", "Suggestion",
                            "a message far longer than the sixty characters a line of the "
                            "report shows"},
              FeedbackEntry{"ana@example.org", "Other", "hi"},
              FeedbackEntry{"émile@exämple.fr", "Bug", "ça plante"}}) {
            ASSERT_TRUE(database.AddFeedback(form));
        }
    }

    // The folder is declared before the path made from it, since members are initialised in this
    // order.
    test::TempFolder folder{"pombel-report-test"};
    std::filesystem::path file = folder / "server.db";
    int64_t receivedMs = StartMs;
};

TEST_F(ServerReportTest, TellsWhatArrivedWithAddressesMasked) {
    Fill();
    int exitCode = -1;
    const std::string report =
        ServerProcess::RunToEnd({"--report", "--db", file.string()}, exitCode);
    EXPECT_EQ(exitCode, 0);
    // The whole text is compared, so column widths count as well. "Placement x" has no number and
    // goes to the unreadable row, which keeps the sum at the 4 events received: 2 + 1 + 1. The 13
    // events of the batch and the two purchases make 15. The long message is cut after 60
    // characters and gets three dots, and the line break in "two\nlines" becomes a space so that a
    // form stays on one line.
    EXPECT_EQ(report, R"(Received: 2023-11-14 22:14:20 UTC to 2023-11-14 22:22:20 UTC

Play
  what       event            count
  launches   fb_app_launch        2
  rounds     fb_game_start        3
  wins       fb_won_games         2
  purchases  fb_iap_purchase      2

Placements (fb_match_placement)
       place  rounds
           1       2
           3       1
  unreadable       1

Purchases
  product  fb_iap_purchase  af_purchase  revenue
  coins_1                2            2  1.98 EUR

Events by name (15 in all)
  event               count
  af_purchase             2
  fb_app_launch           2
  fb_game_start           3
  fb_iap_purchase         2
  fb_match_placement      4
  fb_won_games            2

Feedback (6 forms)
  type        forms
  Bug             3
  Feature         1
  Suggestion      1
  Other           1

Latest feedback
  #  received                 type        e-mail         message
  6  2023-11-14 22:22:20 UTC  Bug         é***@e***.fr   "ça plante"
  5  2023-11-14 22:21:20 UTC  Other       a***@e***.org  "hi"
  4  2023-11-14 22:20:20 UTC  Suggestion  b***@x***      "a message far longer than the sixty characters a line of the..."
  3  2023-11-14 22:19:20 UTC  Feature     z***@m***.com  "two lines"
  2  2023-11-14 22:18:20 UTC  Bug         -              "no address given"
)");
    // Kept apart from the layout above, so that editing the expected text cannot drop this check.
    EXPECT_EQ(report.find("ana@"), std::string::npos);
}

TEST_F(ServerReportTest, AnEmptyDatabaseReadsAsNothingYet) {
    {
        // Opening creates the file with its tables; the block closes it again before the child
        // reads it.
        ServerDatabase database;
        ASSERT_TRUE(database.Open({file}));
    }
    int exitCode = -1;
    const std::string report =
        ServerProcess::RunToEnd({"--report", "--db", file.string()}, exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(report.starts_with("Received: nothing yet\n")) << report;
    EXPECT_NE(report.find("Feedback (0 forms)"), std::string::npos) << report;
}

// Parameter values are the sender's text: a report printed on a terminal
// must not carry their escape sequences.
TEST_F(ServerReportTest, ShowsNoControlCharacterASenderWrote) {
    {
        ServerDatabase database;
        ASSERT_TRUE(database.Open({file}));
        // The value holds two controls, ESC in one byte and U+009B in two. Each becomes one
        // question mark, and the harmless "[2J" between them stays as text.
        ASSERT_TRUE(database.AddEvents(
            {Event("fb_iap_purchase", {{"fb_content_id", "coins\u001b[2J\u009b"}})}, "app"));
    }
    int exitCode = -1;
    const std::string report =
        ServerProcess::RunToEnd({"--report", "--db", file.string()}, exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_NE(report.find("coins?[2J?"), std::string::npos) << report;
    EXPECT_EQ(report.find('\x1b'), std::string::npos);
    // Looks for the UTF-8 form of U+009B, as the character is two bytes in the output.
    EXPECT_EQ(report.find("\xC2\x9B"), std::string::npos);
}

TEST_F(ServerReportTest, RefusesAMissingFileOrAnotherProgramsWithoutTouchingThem) {
    int exitCode = -1;
    // The report must not create the database it was asked to read: no output, exit code 1 and
    // still no file.
    EXPECT_EQ(ServerProcess::RunToEnd({"--report", "--db", file.string()}, exitCode), "");
    EXPECT_EQ(exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(file));

    const std::string notes = "these are my notes, not a database";
    test::WriteBytes(file, notes);
    ServerProcess::RunToEnd({"--report", "--db", file.string()}, exitCode);
    EXPECT_EQ(exitCode, 1);
    // Comparing the bytes shows that the refusal came before anything was written.
    EXPECT_EQ(test::ReadBytes(file), notes);
}

struct MaskCase {
    const char* name;
    const char* email;
    const char* shown;
};

class EmailMaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(EmailMaskTest, ShowsTheFirstLettersAndTheEndingOnly) {
    EXPECT_EQ(EmailMask::Mask(GetParam().email), GetParam().shown);
}

// The quoted local part has an @ of its own, so splitting at the first one would show part of it.
// A first letter may take several bytes, as é does, and must not be cut. With nothing before the
// domain's dot there is no letter to show, and an empty address becomes "-".
INSTANTIATE_TEST_SUITE_P(
    Addresses, EmailMaskTest,
    ::testing::Values(MaskCase{"Plain", "alice@example.com", "a***@e***.com"},
                      MaskCase{"Subdomain", "bob@mail.example.co.uk", "b***@m***.uk"},
                      MaskCase{"Empty", "", "-"}, MaskCase{"NoAt", "someone", "s***"},
                      MaskCase{"NoDomainDot", "x@localhost", "x***@l***"},
                      MaskCase{"AtInLocalPart", "\"a@b\"@c.org", "\"***@c***.org"},
                      MaskCase{"MultiByteFirstLetter", "émile@x.fr", "é***@x***.fr"},
                      MaskCase{"DotFirstInDomain", "a@.org", "a***@***.org"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace pombel::server
