// The writer thread on plain SQLite files: group commit, order, failures and
// the outbox. Each file here holds one table of texts, `rows`.
#include "engine/store/DurableWriter.h"
#include "engine/core/LogCapture.h"
#include "engine/store/SqlStatement.h"
#include "engine/store/StoreOutbox.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <future>
#include <mutex>

namespace pombel {
namespace {

namespace fs = std::filesystem;

// Returns an open connection. The tests hand it to a writer or, as with the one that blocks a
// file, close it themselves.
sqlite3* OpenRows(const fs::path& file, const char* extraSql = "") {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // With no busy timeout a locked database fails at once instead of being retried inside SQLite,
    // which the failing-file test depends on.
    sqlite3_busy_timeout(db, 0);
    // WAL lets Column() read over a second connection while the writer's stays open. IF NOT EXISTS
    // allows the same file to be opened twice.
    const std::string sql = std::string("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; "
                                        "CREATE TABLE IF NOT EXISTS rows (text TEXT); ") +
                            extraSql;
    EXPECT_TRUE(ExecuteSql(db, sql.c_str())) << sqlite3_errmsg(db);
    return db;
}

// Reads the first column over a connection of its own, so it sees committed rows and nothing from
// a transaction still open on the writer's connection.
std::vector<std::string> Column(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::vector<std::string> values;
    {
        // The block destroys the statement before sqlite3_close, which refuses to close a
        // connection that still has unfinalized statements.
        SqlStatement select(db, sql);
        while (select.Ok() && select.Step() == SQLITE_ROW)
            values.push_back(select.Text(0));
    }
    sqlite3_close(db);
    return values;
}

std::vector<std::string> Rows(const fs::path& file) {
    return Column(file, "SELECT text FROM rows ORDER BY rowid");
}

// Builds the work without running it. The text moves into the closure, so it stays alive until the
// writer thread gets to it, and a failed bind or step is reported as false. RowTaker calls the
// same closure directly.
DurableWriter::Work Insert(std::string text) {
    return [text = std::move(text)](sqlite3* db) {
        SqlStatement insert(db, "INSERT INTO rows (text) VALUES (?1)");
        return insert.Bind(1, text) == SQLITE_OK && insert.Step() == SQLITE_DONE;
    };
}

// Holds the writer inside a commit until released, so that what the test
// submits meanwhile arrives together.
class Gate {
public:
    // The work signals that it has started, then blocks the thread running it until Open(). A
    // promise can be set once, so a gate serves a single run of a single work, and it must outlive
    // that run because the closure holds this.
    DurableWriter::Work Work() {
        return [this](sqlite3*) {
            entered.set_value();
            open.get_future().wait();
            return true;
        };
    }
    // Without this wait, a submission could still land in the same transaction as the hold.
    void WaitEntered() { entered.get_future().wait(); }
    void Open() { open.set_value(); }

private:
    std::promise<void> entered;
    std::promise<void> open;
};

// Records, on the writer thread, which file each commit was on.
class CommitLog {
public:
    // SQLite keeps the raw pointer given to the hook, so each Named sits on the heap, where growth
    // of the vector does not move it. The tests declare the log before the writer, which keeps the
    // pointer valid until the writer is gone.
    void Watch(sqlite3* db, std::string name) {
        names.push_back(std::make_unique<Named>(Named{this, std::move(name)}));
        sqlite3_commit_hook(db, &CommitLog::OnCommit, names.back().get());
    }
    // Hands out a copy taken under the lock, since the writer thread may be appending meanwhile.
    std::vector<std::string> Commits() {
        std::lock_guard lock(mutex);
        return commits;
    }

private:
    struct Named {
        CommitLog* log;
        std::string name;
    };
    // SQLite calls this as a transaction is about to commit; a nonzero result would turn the
    // commit into a rollback.
    static int OnCommit(void* user) {
        auto* named = static_cast<Named*>(user);
        std::lock_guard lock(named->log->mutex);
        named->log->commits.push_back(named->name);
        return 0; // go ahead
    }
    // Guards commits, which the hook fills on the writer thread while the test reads it.
    std::mutex mutex;
    std::vector<std::string> commits;
    std::vector<std::unique_ptr<Named>> names;
};

TEST(DurableWriter, WhatArrivesDuringACommitGoesInTheNextOneTogether) {
    test::TempFolder folder;
    CommitLog commits;
    DurableWriter writer;
    sqlite3* db = OpenRows(folder / "a.db");
    commits.Watch(db, "a");
    const auto file = writer.AddFile(db, "File a");

    Gate gate;
    writer.Submit(file, "hold", gate.Work());
    gate.WaitEntered();
    StoreTicket last = 0;
    for (int i = 0; i < 10; ++i) {
        last = writer.Submit(file, "write " + std::to_string(i), Insert(std::to_string(i)));
        // The gate is still shut, so a ticket given out after the hold cannot be committed yet.
        EXPECT_FALSE(writer.IsCommitted(last));
    }
    gate.Open();
    EXPECT_TRUE(writer.WaitCommitted(last));
    // The hold changes no rows but still counts as a commit of its own.
    EXPECT_EQ(commits.Commits(), (std::vector<std::string>{"a", "a"})); // the hold, then the ten
    EXPECT_EQ(Rows(folder / "a.db"),
              (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
}

TEST(DurableWriter, WritesToTwoFilesCommitInTheOrderTheyWereMade) {
    test::TempFolder folder;
    CommitLog commits;
    DurableWriter writer;
    sqlite3* dbA = OpenRows(folder / "a.db");
    sqlite3* dbB = OpenRows(folder / "b.db");
    commits.Watch(dbA, "a");
    commits.Watch(dbB, "b");
    const auto a = writer.AddFile(dbA, "File a");
    const auto b = writer.AddFile(dbB, "File b");

    Gate gate;
    writer.Submit(a, "hold", gate.Work());
    gate.WaitEntered();
    // Behind the hold on a, the submissions form the runs b1 b2, then a1, then b3. Joining b3 to
    // the first run would save a commit but put it on disk ahead of a1, which was made earlier.
    writer.Submit(b, "b1", Insert("b1"));
    writer.Submit(b, "b2", Insert("b2"));
    writer.Submit(a, "a1", Insert("a1"));
    const StoreTicket last = writer.Submit(b, "b3", Insert("b3"));
    gate.Open();
    EXPECT_TRUE(writer.WaitCommitted(last));
    // One transaction per run of writes to one file, the runs in order.
    EXPECT_EQ(commits.Commits(), (std::vector<std::string>{"a", "b", "a", "b"}));
    EXPECT_EQ(Rows(folder / "a.db"), (std::vector<std::string>{"a1"}));
    EXPECT_EQ(Rows(folder / "b.db"), (std::vector<std::string>{"b1", "b2", "b3"}));
}

TEST(DurableWriter, AFailingFileKeepsItsWritesInOrderWhileTheOtherGoesOn) {
    test::TempFolder folder;
    LogCapture log;
    DurableWriter writer;
    const auto a = writer.AddFile(OpenRows(folder / "a.db"), "File a");
    const auto b = writer.AddFile(OpenRows(folder / "b.db"), "File b");
    // WAL allows one write transaction at a time, so the one opened on this second connection
    // shuts out the writer's connection to the same file.
    sqlite3* other = OpenRows(folder / "a.db");
    ASSERT_TRUE(ExecuteSql(other, "BEGIN IMMEDIATE")); // every commit on a fails at once

    const StoreTicket a1 = writer.Submit(a, "write a1", Insert("a1"));
    const StoreTicket b1 = writer.Submit(b, "write b1", Insert("b1"));
    const StoreTicket a2 = writer.Submit(a, "write a2", Insert("a2"));
    // b1 was submitted after a1, yet it commits: a file that fails does not hold up the other.
    EXPECT_TRUE(writer.WaitCommitted(b1));
    // The wait ends with false while the file is failing, instead of blocking until it recovers.
    // The write itself is kept, as the second wait on this ticket shows.
    EXPECT_FALSE(writer.WaitCommitted(a2));
    EXPECT_FALSE(writer.IsCommitted(a1));
    EXPECT_TRUE(writer.HasUnsettled(a));
    EXPECT_EQ(Rows(folder / "b.db"), (std::vector<std::string>{"b1"}));
    // Two writes are stuck but one error is logged, naming the first of them together with
    // SQLite's reason.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "File a: cannot write a1"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "database is locked"));

    ASSERT_TRUE(ExecuteSql(other, "ROLLBACK"));
    sqlite3_close(other);
    // The same tickets now succeed without being submitted again, and the rows below show a1 still
    // ahead of a2.
    EXPECT_TRUE(writer.WaitCommitted(a2));
    EXPECT_TRUE(writer.IsCommitted(a1));
    EXPECT_FALSE(writer.HasUnsettled(a));
    EXPECT_EQ(Rows(folder / "a.db"), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Info, "File a: writing again"));
    // Still the one error from before, so the recovery added none.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST(DurableWriter, RemovingAFileWaitsForItsWrites) {
    test::TempFolder folder;
    LogCapture log;
    DurableWriter writer;
    const auto a = writer.AddFile(OpenRows(folder / "a.db"), "File a");
    Gate gate;
    writer.Submit(a, "hold", gate.Work());
    gate.WaitEntered();
    writer.Submit(a, "write 1", Insert("1"));
    // RemoveFile blocks this thread until the file's writes are through, and those sit behind the
    // gate, so another thread has to open it.
    std::thread open([&] { gate.Open(); });
    writer.RemoveFile(a);
    open.join();
    EXPECT_EQ(Rows(folder / "a.db"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// A consumer on a file of rows that remembers the last token in `marker`.
class RowTaker final : public OutboxConsumer {
public:
    static constexpr const char* MarkerSql = "CREATE TABLE IF NOT EXISTS marker (token TEXT); ";

    // A marker table without a row reads as an empty token, not as nullopt.
    std::optional<std::string> LastTaken(sqlite3* db) override {
        SqlStatement select(db, "SELECT token FROM marker");
        return select.Step() == SQLITE_ROW ? select.Text(0) : std::string();
    }
    // Inserts the payloads in order, then replaces the marker with the last token: after t1, t2
    // and t3 it holds t3 alone. Rows and marker are written over the same connection, so one
    // transaction can cover both, and a kill cannot leave one without the other. The list must not
    // be empty, because rows.back() is read.
    bool Take(sqlite3* db, const std::vector<OutboxRow>& rows) override {
        for (const OutboxRow& row : rows) {
            if (!Insert(row.payload)(db)) return false;
        }
        // Rows that did not pass through an outbox have no token, so the marker stays as it was.
        if (rows.back().token.empty()) return true;
        SqlStatement mark(db, "DELETE FROM marker");
        SqlStatement insert(db, "INSERT INTO marker (token) VALUES (?1)");
        return mark.Step() == SQLITE_DONE && insert.Bind(1, rows.back().token) == SQLITE_OK &&
               insert.Step() == SQLITE_DONE;
    }
};

// The marker decides where taking resumes. With t1, r2 and r3 are still due; with t3, nothing is;
// a token that matches no waiting row, such as t0, makes all three due.
struct LeftoverCase {
    const char* name;
    const char* lastTaken;              // the consumer's marker when the run starts
    std::vector<std::string> alreadyIn; // the consumer's rows when the run starts
    std::vector<std::string> expected;
};

// Three rows a killed run left in the outbox: t1/r1, t2/r2, t3/r3.
const LeftoverCase LeftoverCases[] = {
    {"NoneTakenYet", "", {}, {"r1", "r2", "r3"}},
    {"KilledAfterTakingOne", "t1", {"r1"}, {"r1", "r2", "r3"}},
    {"KilledAfterTakingAll", "t3", {"r1", "r2", "r3"}, {"r1", "r2", "r3"}},
    {"MarkerOfAnEarlierStore", "t0", {"old"}, {"old", "r1", "r2", "r3"}},
};

// GoogleTest finds this overload through the argument's namespace and uses it to show the case by
// name.
void PrintTo(const LeftoverCase& leftover, std::ostream* out) {
    *out << leftover.name;
}

class DurableWriterOutbox : public ::testing::TestWithParam<LeftoverCase> {};

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Leftovers, DurableWriterOutbox, ::testing::ValuesIn(LeftoverCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(DurableWriterOutbox, RowsLeftByAKilledRunReachTheirConsumerExactlyOnce) {
    test::TempFolder folder;
    // The rows go in before any writer exists, which gives the state a killed run leaves behind.
    sqlite3* home = OpenRows(folder / "home.db", StoreOutbox::CreateSql);
    for (const char* n : {"1", "2", "3"}) {
        ASSERT_TRUE(StoreOutbox::Insert(home, "c", std::string("t") + n, std::string("r") + n));
    }
    sqlite3* destination = OpenRows(folder / "destination.db", RowTaker::MarkerSql);
    for (const std::string& row : GetParam().alreadyIn)
        ASSERT_TRUE(Insert(row)(destination));
    SqlStatement mark(destination, "INSERT INTO marker (token) VALUES (?1)");
    ASSERT_EQ(mark.Bind(1, std::string_view(GetParam().lastTaken)), SQLITE_OK);
    ASSERT_EQ(mark.Step(), SQLITE_DONE);

    LogCapture log;
    RowTaker taker;
    {
        DurableWriter writer;
        writer.SetOutboxHome(writer.AddFile(home, "Home"));
        const auto into = writer.AddFile(destination, "Destination");
        writer.SetOutboxConsumer("c", into, &taker);
        // Nothing has been submitted or staged here, so the leftovers must be picked up from
        // setting the home and the consumer alone.
        EXPECT_TRUE(writer.WaitSettled(into));
        EXPECT_EQ(Rows(folder / "destination.db"), GetParam().expected);
        EXPECT_EQ(Column(folder / "destination.db", "SELECT token FROM marker"),
                  (std::vector<std::string>{"t3"}));
        // The outbox is cleared even when the marker was already t3 and no row had to be taken
        // again.
        EXPECT_TRUE(Column(folder / "home.db", "SELECT id FROM outbox").empty());

        // New rows go the same way, after the old ones.
        writer.Stage("c", "stage r4", "r4");
        EXPECT_TRUE(writer.WaitSettled(into));
    }
    std::vector<std::string> expected = GetParam().expected;
    expected.push_back("r4");
    EXPECT_EQ(Rows(folder / "destination.db"), expected);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(DurableWriter, StagedRowsCommitInTheHomesTransactionWithItsWrites) {
    test::TempFolder folder;
    CommitLog commits;
    RowTaker taker;
    DurableWriter writer;
    sqlite3* home = OpenRows(folder / "home.db", StoreOutbox::CreateSql);
    sqlite3* destination = OpenRows(folder / "destination.db", RowTaker::MarkerSql);
    commits.Watch(home, "home");
    commits.Watch(destination, "destination");
    const auto homeFile = writer.AddFile(home, "Home");
    writer.SetOutboxHome(homeFile);
    const auto into = writer.AddFile(destination, "Destination");
    writer.SetOutboxConsumer("c", into, &taker);
    ASSERT_TRUE(writer.WaitSettled(into));
    // Setting up may commit as well, so the comparison below starts after whatever was logged up
    // to here.
    const size_t before = commits.Commits().size();

    Gate gate;
    writer.Submit(homeFile, "hold", gate.Work());
    gate.WaitEntered();
    // Writes and staged rows alternate on purpose. All four wait behind the gate and must still
    // share one transaction on the home, so that a count and its report are saved together or not
    // at all.
    for (const char* n : {"1", "2"}) {
        writer.Submit(homeFile, std::string("count ") + n, Insert(std::string("count ") + n));
        writer.Stage("c", std::string("report ") + n, std::string("report ") + n);
    }
    gate.Open();
    ASSERT_TRUE(writer.WaitSettled(into));
    const std::vector<std::string> all = commits.Commits();
    // The hold; the counts and their reports together; the reports taken
    // over; the outbox cleared.
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<ptrdiff_t>(before), all.end()),
              (std::vector<std::string>{"home", "home", "destination", "home"}));
    EXPECT_EQ(Rows(folder / "home.db"), (std::vector<std::string>{"count 1", "count 2"}));
    EXPECT_EQ(Rows(folder / "destination.db"), (std::vector<std::string>{"report 1", "report 2"}));
}

TEST(DurableWriter, WithoutAHomeStagedRowsGoStraightToTheirConsumer) {
    test::TempFolder folder;
    RowTaker taker;
    DurableWriter writer;
    const auto into =
        writer.AddFile(OpenRows(folder / "destination.db", RowTaker::MarkerSql), "Destination");
    writer.SetOutboxConsumer("c", into, &taker);
    EXPECT_FALSE(writer.HasOutboxHome());
    writer.Stage("c", "stage r1", "r1");
    EXPECT_TRUE(writer.WaitSettled(into));
    EXPECT_EQ(Rows(folder / "destination.db"), (std::vector<std::string>{"r1"}));
    // The row arrived without a token, so Take() left the marker table empty.
    EXPECT_TRUE(Column(folder / "destination.db", "SELECT token FROM marker").empty());
}

} // namespace
} // namespace pombel
