/*
 * Tests the server's database on real files in a temporary folder: what is stored survives a
 * reopen, files that are not its own are refused unchanged, and events are grouped by their
 * parameters. Each test gets a new folder and file from the fixture, and the clock stands still so
 * that received times can be compared exactly. Where a test changes the file behind the server's
 * back, the server's connection is closed first.
 */
#include "server/storage/ServerDatabase.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace pombel::server {
namespace {

// Uses SQLite directly to do what the server would not. A failed statement is only an EXPECT, so
// the connection is still closed.
void RunSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class ServerDatabaseTest : public ::testing::Test {
protected:
    ServerDatabaseDef Def() const {
        ServerDatabaseDef def;
        def.path = file;
        // Far from the event times the tests use, such as 5, so a sender's time cannot pass for
        // the time of receipt.
        def.clock = [] { return int64_t{1'700'000'000'000}; };
        return def;
    }

    test::TempFolder folder{"pombel-server-db-test"};
    std::filesystem::path file = folder / "server.db";
};

TEST_F(ServerDatabaseTest, KeepsWhatItStoredAcrossAReopen) {
    {
        // The inner block ends this connection, so the checks below read from the file and not
        // from memory.
        ServerDatabase database;
        ASSERT_TRUE(database.Open(Def())) << database.Error();
        ASSERT_TRUE(database.AddFeedback({"a@b.c", "Bug", "it broke"}));
        ASSERT_TRUE(database.AddEvents(
            {{"app_events", "fb_rate", R"({"fb_content_id":"Rate 4"})", 5}}, "pombel.app"));
    }
    ServerDatabase database;
    ASSERT_TRUE(database.Open(Def())) << database.Error();
    EXPECT_EQ(database.FeedbackCount(), 1);
    EXPECT_EQ(database.EventCount(), 1);
    const auto latest = database.LatestFeedback(10);
    ASSERT_EQ(latest.size(), 1u);
    EXPECT_EQ(latest[0].entry.message, "it broke");
    EXPECT_EQ(latest[0].receivedMs, 1'700'000'000'000);
}

// An empty sql stands for a file that is no database at all; reason is a part of the error text to
// expect.
struct ForeignFile {
    const char* name;
    const char* sql; // run on a fresh file before the server opens it
    const char* reason;
};

// The parameter comes through WithParamInterface because the fixture is already a Test;
// TestWithParam would add a second Test base.
class ServerDatabaseRefusalTest : public ServerDatabaseTest,
                                  public ::testing::WithParamInterface<ForeignFile> {};

TEST_P(ServerDatabaseRefusalTest, RefusesAndLeavesTheFileAsItWas) {
    if (std::string_view(GetParam().sql).empty()) {
        test::WriteBytes(file, "not a database at all, but somebody's notes");
    } else {
        // Makes a valid database first, so that each statement spoils just one thing and the
        // refusal can be put down to it.
        ServerDatabase ours;
        ASSERT_TRUE(ours.Open(Def()));
        ours.Close();
        RunSql(file, GetParam().sql);
    }
    // Read after the damage and before the server's attempt, so a difference can only come from
    // Open.
    const std::string before = test::ReadBytes(file);
    ServerDatabase database;
    EXPECT_FALSE(database.Open(Def()));
    EXPECT_NE(database.Error().find(GetParam().reason), std::string::npos) << database.Error();
    EXPECT_EQ(test::ReadBytes(file), before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ServerDatabaseRefusalTest,
    ::testing::Values(ForeignFile{"NotADatabase", "", "not a readable database"},
                      ForeignFile{"AnotherProgram", "PRAGMA application_id = 7",
                                  "not a pombel-server database"},
                      ForeignFile{"NewerLayout", "PRAGMA user_version = 2", "newer"},
                      ForeignFile{"TablesMissing", "DROP TABLE events", "damaged"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServerDatabaseTest, GroupsByParameterKeysOfAnyTextAndMissingOnes) {
    ServerDatabase database;
    ASSERT_TRUE(database.Open(Def()));
    // The third event would match if "a.b" were followed as a path into "a"; the fourth has
    // another name and must not be counted.
    ASSERT_TRUE(database.AddEvents({{"s", "e", R"({"a.b":"dotted","q\"uote":"1"})", 1},
                                    {"s", "e", R"({"a.b":"dotted"})", 2},
                                    {"s", "e", R"({"a":{"b":"nested"}})", 3},
                                    {"s", "other", R"({"a.b":"dotted"})", 4}},
                                   ""));
    // "a.b" is one key, not a path; a key never reaches the SQL text.
    const auto groups = database.GroupByParameters("e", {"a.b", "q\"uote"});
    // The nested event has neither key and forms the group of two missing values. Groups come
    // sorted with missing values first, so the indexes below are fixed.
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].values,
              (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt}));
    EXPECT_EQ(groups[0].count, 1);
    EXPECT_EQ(groups[1].values, (std::vector<std::optional<std::string>>{"dotted", std::nullopt}));
    EXPECT_EQ(groups[2].values, (std::vector<std::optional<std::string>>{"dotted", "1"}));
    // No event has this key, so all three "e" events fall into one group with a missing value.
    EXPECT_TRUE(database.GroupByParameters("e", {"') OR 1=1 --"}).size() == 1u);
}

TEST_F(ServerDatabaseTest, ReadOnlyNeverCreatesAFile) {
    ServerDatabaseDef def = Def();
    def.readOnly = true;
    ServerDatabase database;
    EXPECT_FALSE(database.Open(def));
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace
} // namespace pombel::server
