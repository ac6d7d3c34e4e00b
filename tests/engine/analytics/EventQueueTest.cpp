/*
 * Checks the SQLite event queue by what its file holds after a reopen, a killed process, a full
 * queue or damage, and checks the dump that reads the same file by path. Queue objects opened in
 * turn on one path stand for successive launches, so the earlier one is closed by its scope, by
 * Destroy or by the kill before the next opens. A test that needs its rows on disk calls Flush or
 * lets the queue close. A damaged file is moved aside by Create, while a dump leaves it where it
 * is.
 */
#include "engine/analytics/EventQueue.h"

#include <sqlite3.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/analytics/AppEventService.h"
#include "engine/analytics/EventDump.h"
#include "engine/core/LogCapture.h"
#include "engine/store/StoreQuarantine.h"
#include "tests/engine/analytics/AnalyticsFixture.h"
#include "tests/support/TempFolder.h"

namespace pombel {
namespace {

using EventQueueTest = test::AnalyticsFixture;

// Keeps the order of the rows, so comparing the result checks both which events are there and how
// they are sorted.
std::vector<std::string> Names(const std::vector<StoredEvent>& events) {
    std::vector<std::string> names;
    for (const StoredEvent& e : events)
        names.push_back(e.name);
    return names;
}

TEST_F(EventQueueTest, EventsSurviveReopenWithEveryFieldIntact) {
    {
        EventQueue queue;
        ASSERT_TRUE(queue.Create(QueueDef()));
        // One parameter is text and one a number, to show that JSON types survive being stored.
        ASSERT_TRUE(queue.Append("app_events", "fb_spent_currency",
                                 {{"fb_content_id", "hat_3"}, {"amount", 250}}, now));
        ASSERT_TRUE(queue.Append("attribution", "af_purchase", {{"af_quantity", "1"}}, now + 5));
        // What comes from outside is data, never SQL.
        ASSERT_TRUE(queue.Append("app_events", "x'); DROP TABLE events; --", {}, now + 9));
    }
    EventQueue reopened;
    ASSERT_TRUE(reopened.Create(QueueDef()));
    const auto events = reopened.All();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].service, "app_events");
    EXPECT_EQ(events[0].name, "fb_spent_currency");
    EXPECT_EQ(events[0].parameters, (nlohmann::json{{"fb_content_id", "hat_3"}, {"amount", 250}}));
    // The comparison above would also accept 250.0, because nlohmann::json compares integers and
    // floats by value; this line pins the type.
    EXPECT_TRUE(events[0].parameters["amount"].is_number_integer());
    EXPECT_EQ(events[0].time, now);
    EXPECT_EQ(events[0].state, EventState::Queued);
    EXPECT_EQ(events[1].service, "attribution");
    EXPECT_EQ(events[1].time, now + 5);
    EXPECT_EQ(events[2].name, "x'); DROP TABLE events; --");
    // Ids grow in the order of appending. They are also the handle by which MarkSent finds its
    // rows.
    EXPECT_LT(events[0].id, events[1].id);
}

TEST_F(EventQueueTest, LoggedEventSurvivesTheProcessBeingKilled) {
    // The child writes one byte once its event is flushed, so the kill cannot come before the
    // write was acknowledged.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The fork comes before this test opens a queue, since an SQLite connection must not be
    // carried into a child process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child logs one event, tells the parent, then waits to be killed.
        EventQueue queue;
        // The child leaves by _exit, which runs no destructors or exit handlers, so it never
        // continues into the test framework or cleans up what the parent still uses. The code
        // tells which step failed.
        if (!queue.Create(QueueDef())) _exit(1);
        AppEventService events(queue, Clock());
        events.LogAppEvent("fb_game_start", {{"fb_content_id", "Game start count 7"}});
        if (!queue.Flush()) _exit(3); // acknowledged: on disk
        const char byte = 1;
        if (write(ready[1], &byte, 1) != 1) _exit(2);
        // Keeps the queue open until the kill, so its destructor gets no chance to save anything.
        // The loop is there because pause returns after a handled signal.
        for (;;)
            pause();
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read
    // return 0 instead of blocking for good.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An exit code here would mean that the child failed at one of its own steps and was not
    // killed with the queue open.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    EventQueue queue;
    ASSERT_TRUE(queue.Create(QueueDef()));
    const auto events = queue.Queued(10);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "fb_game_start");
    EXPECT_EQ(events[0].parameters["fb_content_id"], "Game start count 7");
}

TEST_F(EventQueueTest, KeepsOnlyTheNewestQueuedAndSentEvents) {
    EventQueueDef def = QueueDef();
    def.maxQueued = 5;
    def.maxSent = 2;
    EventQueue queue;
    ASSERT_TRUE(queue.Create(def));
    LogCapture log;
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(queue.Append("app_events", "e" + std::to_string(i), {}, now + i));

    // Eight events against a limit of five: e0, e1 and e2 are dropped as the oldest.
    EXPECT_EQ(Names(queue.Queued(100)), (std::vector<std::string>{"e3", "e4", "e5", "e6", "e7"}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u); // once, not per event

    const auto queued = queue.Queued(3);
    // Marks e3, e4 and e5 as sent. Only two sent rows may stay, so e3 goes, and e4 and e5 remain
    // beside the queued e6 and e7: four rows in all.
    ASSERT_TRUE(queue.MarkSent({queued[0].id, queued[1].id, queued[2].id}));
    const auto all = queue.All();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(Names(all), (std::vector<std::string>{"e4", "e5", "e6", "e7"}));
    EXPECT_EQ(all[0].state, EventState::Sent);
    EXPECT_EQ(all[1].state, EventState::Sent);
    EXPECT_EQ(all[2].state, EventState::Queued);
    EXPECT_EQ(queue.Count(EventState::Sent), 2u);
    EXPECT_EQ(queue.Count(EventState::Queued), 2u);
}

TEST_F(EventQueueTest, DumpListsQueuedAndSentOldestFirst) {
    {
        EventQueue queue;
        ASSERT_TRUE(queue.Create(QueueDef()));
        queue.Append("app_events", "fb_open_shop", {{"fb_content_id", "ShopClicks 1"}}, now);
        queue.Append("attribution", "af_purchase", {{"af_quantity", "1"}}, now + 1);
        queue.Append("app_events", "fb_spent_currency", {{"amount", 40}}, now + 2);
        // Queued(1) returns the oldest row, fb_open_shop, the only one the dump should show as
        // sent. The queue then closes, so the dump reads a finished file.
        ASSERT_TRUE(queue.MarkSent({queue.Queued(1)[0].id}));
    }
    // One JSON object to a line with sorted keys. The number 40 stays bare and the text "1" stays
    // quoted; the row id is not part of the dump.
    EXPECT_EQ(DumpEventsJsonLines(QueueDef().path),
              R"({"name":"fb_open_shop","parameters":{"fb_content_id":"ShopClicks 1"},)"
              R"("service":"app_events","state":"sent","time":1700000000000})"
              "\n"
              R"({"name":"af_purchase","parameters":{"af_quantity":"1"},)"
              R"("service":"attribution","state":"queued","time":1700000000001})"
              "\n"
              R"({"name":"fb_spent_currency","parameters":{"amount":40},)"
              R"("service":"app_events","state":"queued","time":1700000000002})"
              "\n");
}

TEST_F(EventQueueTest, DumpOfAMissingQueueIsEmptyAndCreatesNothing) {
    LogCapture log;
    // The folder is missing too, so the check on the parent path shows that neither a folder nor a
    // database file was made.
    const auto path = folder / "absent" / "events.db";
    EXPECT_EQ(DumpEventsJsonLines(path), "");
    EXPECT_FALSE(std::filesystem::exists(path.parent_path()));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(EventQueueTest, QueueThatCannotBeOpenedFailsAndLogsWhatIsLost) {
    EventQueueDef def = QueueDef();
    def.path = folder; // a folder, not a file
    LogCapture log;
    EventQueue queue;
    EXPECT_FALSE(queue.Create(def));
    EXPECT_FALSE(queue.IsValid());
    EXPECT_FALSE(queue.Append("app_events", "fb_rate", {{"fb_content_id", "Rate 5"}}, now));
    // The error carries the name and the parameters as JSON, so the log still holds what the queue
    // could not take.
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, R"(fb_rate {"fb_content_id":"Rate 5"})"));
}

// Runs SQL on a file of its own, as some other program would.
void WithDatabase(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // The pointer is still null when the statement succeeded, and sqlite3_free accepts null.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Writes at least 20'000 bytes of padding, so cutting the file in half takes away real content.
// The queue closes on return, before the damage is done.
void FillQueue(const EventQueueDef& def) {
    EventQueue queue;
    ASSERT_TRUE(queue.Create(def));
    for (int i = 0; i < 200; ++i)
        queue.Append("app_events", "e" + std::to_string(i), {{"padding", std::string(100, 'x')}},
                     i);
}

// The damage is a plain function pointer, so its lambdas cannot capture anything. The name becomes
// part of the test's name, which googletest limits to letters, digits and underscores and wants
// unique.
struct DamagedQueueCase {
    const char* name;
    void (*damage)(const EventQueueDef& def);
    const char* reason; // as the error gives it
};

// The first two reasons are SQLite's own error texts; the others come from the queue's checks on a
// file that SQLite itself can open.
const DamagedQueueCase DamagedQueueCases[] = {
    {"Garbage",
     [](const EventQueueDef& def) { test::WriteBytes(def.path, std::string(5000, 'g')); },
     "file is not a database"},
    {"Truncated",
     [](const EventQueueDef& def) {
         FillQueue(def);
         std::filesystem::resize_file(def.path, std::filesystem::file_size(def.path) / 2);
     },
     "database disk image is malformed"},
    {"WrongSchema",
     [](const EventQueueDef& def) {
         // Both tables exist and the version is set, so only the columns are left to give the file
         // away.
         WithDatabase(def.path,
                      "CREATE TABLE events (id INTEGER, payload TEXT); "
                      "CREATE TABLE meta (key TEXT, value TEXT); PRAGMA user_version = 1");
     },
     "the events table has an unexpected layout"},
    {"ForeignDatabase",
     [](const EventQueueDef& def) { WithDatabase(def.path, "CREATE TABLE scores (name TEXT)"); },
     "not an event queue"},
    {"Newer",
     [](const EventQueueDef& def) {
         FillQueue(def);
         // The rows stay good and only the version is raised; the 2 is the number the error
         // quotes.
         WithDatabase(def.path, "PRAGMA user_version = 2");
     },
     "written by a newer version (schema 2)"},
};

// Found by googletest through the type's namespace, and used in place of a dump of the struct's
// bytes.
void PrintTo(const DamagedQueueCase& damaged, std::ostream* out) {
    *out << damaged.name;
}

// The fixture already derives from googletest's Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class EventQueueRepair : public test::AnalyticsFixture,
                         public ::testing::WithParamInterface<DamagedQueueCase> {};

INSTANTIATE_TEST_SUITE_P(Damage, EventQueueRepair, ::testing::ValuesIn(DamagedQueueCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(EventQueueRepair, MovesTheFileAsideKeepsItAndStartsAFreshQueue) {
    GetParam().damage(QueueDef());
    // A failed ASSERT in a helper only leaves that helper, so the test has to stop itself here.
    ASSERT_FALSE(HasFatalFailure());
    // Read after the damage and before Create, which moves the file away.
    const std::string original = test::ReadBytes(QueueDef().path);

    LogCapture log;
    EventQueue queue;
    ASSERT_TRUE(queue.Create(QueueDef()));
    const auto moved = folder / "events.db.corrupt-1";
    EXPECT_EQ(queue.MovedAsidePath(), moved);
    EXPECT_EQ(test::ReadBytes(moved), original);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, GetParam().reason));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "moved it to " + moved.string()));

    EXPECT_TRUE(queue.All().empty());
    ASSERT_TRUE(queue.Append("app_events", "fb_app_launch", {}, now));
    queue.Destroy();
    ASSERT_TRUE(queue.Create(QueueDef())); // the next launch takes the fresh queue as it is
    EXPECT_EQ(Names(queue.All()), (std::vector<std::string>{"fb_app_launch"}));
    // Still the one error of the first Create: the second found nothing to repair.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(EventQueueTest, ADumpLeavesADamagedQueueAlone) {
    test::WriteBytes(QueueDef().path, "not a queue");
    LogCapture log;
    // Create would move this file aside; the dump only reports it and returns an empty text.
    EXPECT_EQ(DumpEventsJsonLines(QueueDef().path), "");
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(test::ReadBytes(QueueDef().path), "not a queue");
    EXPECT_FALSE(StoreQuarantine::AnyExists(folder / "events.db.corrupt-1"));
}

} // namespace
} // namespace pombel
