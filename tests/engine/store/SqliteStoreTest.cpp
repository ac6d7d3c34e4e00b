/*
 * Tests a key-value store kept in an SQLite file, from its creation to damage, missing
 * permissions, failed writes and a killed process. A test brings a file in a temporary folder into
 * some state, opens it, and compares the open result, the values, the logged errors and the bytes
 * on disk. Three suites take their cases from tables of function pointers, so that one test body
 * holds a whole table to the same rule. Writes are committed by a separate thread, which is why
 * Flush or Close comes before a check of what reached the file. LogCapture is often built after
 * the preparation, so that only messages from the step under test are counted.
 */
#include "engine/store/SqliteStore.h"
#include "engine/core/LogCapture.h"
#include "engine/store/StoreQuarantine.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pombel {
namespace {

namespace fs = std::filesystem;
using Result = SqliteStore::OpenResult;

// A second, plain connection to a store file, for what the game itself never
// does: writing foreign tables, holding a lock.
class RawDatabase {
public:
    // sqlite3_open creates a missing file, which the ForeignDatabase case relies on. EXPECT is
    // used because ASSERT macros return from the function and cannot stand in a constructor.
    explicit RawDatabase(const fs::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    }
    // Closing also rolls back an open transaction and drops its locks, so the lifetime of this
    // object bounds how long it can block a store.
    ~RawDatabase() { sqlite3_close(db); }
    // A copy would close the same handle twice.
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    // Takes several statements separated by semicolons and stops at the first that fails. SQLite
    // allocates the error text, so it has to go back through sqlite3_free, which accepts the null
    // left by a success.
    void Exec(const char* sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK)
            << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    }

private:
    sqlite3* db = nullptr;
};

// Enough entries to spread the file over many pages.
constexpr int FilledKeys = 300;
// 300 values of 200 bytes are 60,000 bytes of text, more than 14 pages of 4096, so the file passes
// the six-page minimum in DamagePage.
constexpr size_t FilledTextSize = 200;
// SQLite's default page size. DamagePage computes its offsets from it, so they would no longer
// match whole pages if the store chose another size.
constexpr size_t PageSize = 4096;
// Where the file header keeps its count of free pages (4 bytes, big-endian).
constexpr size_t FreelistCountOffset = 36;

// The store's destructor closes the file on return, so callers can edit the bytes with no
// connection open. A failed ASSERT leaves only this helper; the caller has to look at
// HasFatalFailure itself.
void FillStore(const fs::path& file) {
    SqliteStore store;
    ASSERT_EQ(store.Open(file), Result::Opened);
    for (int i = 0; i < FilledKeys; ++i) {
        store.SetString("key" + std::to_string(i), std::string(FilledTextSize, 'x'));
    }
}

TEST(SqliteStore, OpenCreatesTheFileAndMissingFolders) {
    // Declared before the store and so destroyed after it; the same order is kept in the other
    // tests where both share a scope.
    LogCapture log;
    test::TempFolder folder;
    const fs::path file = folder / "data" / "deeper" / "store.db";
    SqliteStore store;
    EXPECT_EQ(store.Open(file), Result::Opened);
    EXPECT_TRUE(store.IsValid());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_TRUE(store.MovedAsidePath().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(SqliteStore, AnEmptyFileBecomesAStore) {
    // What a crash right after the file was first created leaves behind.
    LogCapture log;
    test::TempFolder folder;
    // SQLite takes a file of zero bytes as a new, empty database, so this must not count as
    // damage.
    test::WriteBytes(folder / "store.db", "");
    SqliteStore store;
    EXPECT_EQ(store.Open(folder / "store.db"), Result::Opened);
    store.SetInt("GameVersion", 1);
    store.Close();
    EXPECT_EQ(store.Open(folder / "store.db"), Result::Opened);
    EXPECT_EQ(store.GetInt("GameVersion"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(SqliteStore, ChangesSurviveCloseAndReopen) {
    LogCapture log;
    test::TempFolder folder;
    const fs::path file = folder / "store.db";
    {
        SqliteStore store;
        ASSERT_EQ(store.Open(file), Result::Opened);
        store.SetInt("Gutos", 120);
        store.SetString("PlayerName", "Pombel0042");
        store.SetInt("MaxCombo", 7);
        // Set and deleted in one session: the later change has to win on disk as well.
        store.DeleteKey("MaxCombo");
    } // the destructor closes
    SqliteStore store;
    ASSERT_EQ(store.Open(file), Result::Opened);
    EXPECT_EQ(store.GetInt("Gutos"), 120);
    EXPECT_EQ(store.GetString("PlayerName"), "Pombel0042");
    EXPECT_FALSE(store.HasKey("MaxCombo"));

    // The same object is closed and opened again, so Close must leave it ready for another Open.
    store.DeleteAll();
    store.Close();
    ASSERT_EQ(store.Open(file), Result::Opened);
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// A real SIGKILL in a child process ends the store without its destructor. The child reports
// through a pipe once Flush has returned, so the parent kills it only after the commit.
TEST(SqliteStore, AValueSetJustBeforeTheProcessIsKilledIsKept) {
    test::TempFolder folder;
    const fs::path file = folder / "store.db";
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);

    // Forked before this test opens a store in the parent: a fork copies only the calling thread,
    // so a store opened earlier would have no writer thread in the child.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        SqliteStore store;
        const bool opened = store.Open(file) == Result::Opened;
        store.SetInt("Gutos", 250);
        store.SetString("CurrentGear", "weapon_default,head_default");
        // Acknowledged: committed by the writer thread.
        const bool committed = store.Flush();
        // A failed EXPECT in the child would be recorded only there, so its checks are folded into
        // one byte for the parent to judge.
        const char report = opened && committed && store.GetInt("Gutos") == 250 ? 'y' : 'n';
        [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &report, 1);
        // pause returns after a handled signal, so the loop keeps the child from running on into
        // the parent's half of the test.
        for (;;)
            ::pause(); // killed here, with the store still open
    }

    ::close(pipeEnds[1]);
    char report = 0;
    // Blocks until the child reports. The parent has closed its own write end, so a child that
    // dies early gives 0 here instead of a wait without end.
    const ssize_t got = ::read(pipeEnds[0], &report, 1);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeEnds[0]);
    // Asserted only after the kill and waitpid, so that a failure leaves no child process behind.
    ASSERT_EQ(got, 1);
    EXPECT_EQ(report, 'y');
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // The values were only in the write-ahead log: nothing closed the store.
    ASSERT_TRUE(fs::exists(folder / "store.db-wal"));
    EXPECT_GT(fs::file_size(folder / "store.db-wal"), 0u);

    LogCapture log;
    SqliteStore store;
    ASSERT_EQ(store.Open(file), Result::Opened);
    EXPECT_EQ(store.GetInt("Gutos"), 250);
    EXPECT_EQ(store.GetString("CurrentGear"), "weapon_default,head_default");
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// One way to spoil a store file. The name becomes part of the test name, so it must be unique and
// hold only letters, digits and underscores.
struct DamageCase {
    const char* name;
    // Gets a path where nothing exists yet and has to create the file itself. Lambdas in the table
    // must not capture, or they would not convert to this pointer.
    void (*damage)(const fs::path& file);
};

// Overwrites the fifth page, bytes 16384 to 20479, and keeps the file size. The header on the
// first page stays whole, so the file still looks like an SQLite database. The size check makes
// sure that the page lies inside the file.
void DamagePage(const fs::path& file) {
    std::string bytes = test::ReadBytes(file);
    ASSERT_GT(bytes.size(), 6 * PageSize);
    bytes.replace(4 * PageSize, PageSize, PageSize, '\xFF');
    test::WriteBytes(file, bytes);
}

// What a kill leaves: the file plus a write-ahead log holding the last
// writes, taken while the store is open.
void LeaveWithLog(const fs::path& file) {
    FillStore(file);
    // += appends to the file name, where / would add a folder level. It works on a temporary copy,
    // so file itself keeps its value.
    const fs::path log = fs::path(file) += "-wal";
    const fs::path fileCopy = fs::path(file) += ".copy";
    const fs::path logCopy = fs::path(file) += ".copy-wal";
    {
        SqliteStore store;
        ASSERT_EQ(store.Open(file), Result::Opened);
        store.SetInt("Gutos", 1);
        // Copied while the store is open, because closing the last connection moves the log into
        // the main file and deletes it.
        fs::copy_file(file, fileCopy);
        fs::copy_file(log, logCopy);
    }
    // The copies replace the cleanly closed file as a pair. No shared-memory file is needed, since
    // SQLite rebuilds it from the log.
    fs::rename(fileCopy, file);
    fs::rename(logCopy, log);
}

const DamageCase DamageCases[] = {
    {"GarbageBytes",
     [](const fs::path& file) {
         // 2,800 bytes, well over the 100 bytes of an SQLite header, so the file is refused for
         // its content and not for being short.
         std::string garbage;
         for (int i = 0; i < 100; ++i)
             garbage += "these bytes are no database ";
         test::WriteBytes(file, garbage);
     }},
    {"TruncatedDatabase",
     [](const fs::path& file) {
         FillStore(file);
         // The header survives the cut and still states more pages than the file now holds.
         fs::resize_file(file, fs::file_size(file) / 2);
     }},
    {"DamagedPage",
     [](const fs::path& file) {
         FillStore(file);
         DamagePage(file);
     }},
    {"DamagedPageWithWriteAheadLog",
     [](const fs::path& file) {
         LeaveWithLog(file);
         // An ASSERT that fails inside LeaveWithLog returns only from there, so this stops the
         // case before it edits a half-prepared file.
         ASSERT_FALSE(::testing::Test::HasFatalFailure());
         DamagePage(file);
     }},
    {"WrongFreelistCount",
     [](const fs::path& file) {
         // Every row still reads; only the integrity check sees the fault.
         FillStore(file);
         std::string bytes = test::ReadBytes(file);
         // Byte 39 (36 + 3) is the lowest of the four, so with the upper three at zero the header
         // claims 7 free pages.
         bytes[FreelistCountOffset + 3] = '\x07';
         test::WriteBytes(file, bytes);
     }},
    {"ForeignDatabase",
     [](const fs::path& file) {
         RawDatabase other(file);
         // A sound database, but with a table that is not the store's. It must be moved aside
         // whole, not have the store's own table added to it.
         other.Exec("CREATE TABLE scores (name TEXT, points INTEGER); "
                    "INSERT INTO scores VALUES ('someone', 3)");
     }},
    {"NewerLayoutVersion",
     [](const fs::path& file) {
         FillStore(file);
         // The temporary connection closes at the end of this statement, before the test reads the
         // bytes. The number has to stay above the version the store itself writes.
         RawDatabase(file).Exec("PRAGMA user_version = 2");
     }},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failure would print the raw bytes of the struct.
void PrintTo(const DamageCase& damage, std::ostream* out) {
    *out << damage.name;
}

class SqliteStoreRecovery : public ::testing::TestWithParam<DamageCase> {};

// The lambda turns the case name into the suffix of the test name, for example Damage/ before the
// suite and /GarbageBytes at the end.
INSTANTIATE_TEST_SUITE_P(Damage, SqliteStoreRecovery, ::testing::ValuesIn(DamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(SqliteStoreRecovery, MovesTheFileAsideIntactLogsAndStartsFresh) {
    test::TempFolder folder;
    const fs::path file = folder / "store.db";
    GetParam().damage(file);
    ASSERT_FALSE(HasFatalFailure());
    // Read after the damage and before Open, so the moved file can be compared with exactly what
    // the store was given.
    const std::string original = test::ReadBytes(file);
    const fs::path writeAheadLog = fs::path(file) += "-wal";
    // Empty stands for no log; the comparison below is skipped then.
    const std::string originalLog = fs::exists(writeAheadLog) ? test::ReadBytes(writeAheadLog) : "";

    LogCapture log;
    SqliteStore store;
    EXPECT_EQ(store.Open(file), Result::Recovered);
    const fs::path moved = folder / "store.db.corrupt-1";
    EXPECT_EQ(store.MovedAsidePath(), moved);
    EXPECT_EQ(test::ReadBytes(moved), original);
    if (!originalLog.empty()) {
        // SQLite finds a log by the name of its database, so the suffix has to follow the new
        // name, as in store.db.corrupt-1-wal, for the pair to stay readable together.
        EXPECT_EQ(test::ReadBytes(fs::path(moved) += "-wal"), originalLog);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, file.string() + " could not be used"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "moved it to " + moved.string()));

    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(store.Entries().empty());
    // The replacement must be a lasting store: the second Open gives Opened, not another recovery,
    // and logs nothing.
    store.SetInt("Gutos", 5);
    store.Close();
    log.Clear();
    EXPECT_EQ(store.Open(file), Result::Opened);
    EXPECT_EQ(store.GetInt("Gutos"), 5);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(SqliteStoreRecoveryFiles, AFolderInPlaceOfTheFileIsMovedAside) {
    test::TempFolder folder;
    const fs::path file = folder / "store.db";
    // The path exists but is no file, so the whole folder, contents included, has to make room for
    // the new store.
    fs::create_directory(file);
    test::WriteBytes(file / "inside", "kept");

    LogCapture log;
    SqliteStore store;
    EXPECT_EQ(store.Open(file), Result::Recovered);
    EXPECT_EQ(test::ReadBytes(folder / "store.db.corrupt-1" / "inside"), "kept");
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(fs::is_regular_file(file));
}

TEST(SqliteStoreRecoveryFiles, CompanionFilesMoveWithTheFile) {
    // Left behind, a write-ahead log would be replayed into the fresh store.
    test::TempFolder folder;
    const fs::path file = folder / "store.db";
    test::WriteBytes(file, std::string(PageSize, '\x5A'));
    test::WriteBytes(folder / "store.db-wal", "log bytes of the broken store");
    test::WriteBytes(folder / "store.db-shm", std::string(PageSize, '\0'));

    LogCapture log;
    SqliteStore store;
    EXPECT_EQ(store.Open(file), Result::Recovered);
    EXPECT_EQ(test::ReadBytes(folder / "store.db.corrupt-1"), std::string(PageSize, '\x5A'));
    EXPECT_EQ(test::ReadBytes(folder / "store.db.corrupt-1-wal"), "log bytes of the broken store");
    // Only its presence is checked, not its bytes: this file is an index that SQLite can rebuild
    // from the log.
    EXPECT_TRUE(fs::exists(folder / "store.db.corrupt-1-shm"));
    store.SetInt("Gutos", 1);
    EXPECT_EQ(store.GetInt("Gutos"), 1);
}

TEST(SqliteStoreRecoveryFiles, EarlierMovedAsideFilesAreNeverReplaced) {
    test::TempFolder folder;
    const fs::path file = folder / "store.db";
    test::WriteBytes(folder / "store.db.corrupt-1", "first broken store");
    // A number counts as taken even if only a side file bears it. Reusing 2 would put the third
    // broken store next to the log of the second, so the next free number is 3.
    test::WriteBytes(folder / "store.db.corrupt-2-wal", "log of the second one");
    test::WriteBytes(file, "third broken store, not a database either");

    LogCapture log;
    SqliteStore store;
    EXPECT_EQ(store.Open(file), Result::Recovered);
    EXPECT_EQ(store.MovedAsidePath(), folder / "store.db.corrupt-3");
    EXPECT_EQ(test::ReadBytes(folder / "store.db.corrupt-1"), "first broken store");
    EXPECT_EQ(test::ReadBytes(folder / "store.db.corrupt-2-wal"), "log of the second one");
    EXPECT_EQ(test::ReadBytes(folder / "store.db.corrupt-3"),
              "third broken store, not a database either");
}

TEST(SqliteStore, AFolderThatCannotBeMadeFallsBackToMemory) {
    // A plain file where the data folder should be: not even root can write there.
    test::TempFolder folder;
    test::WriteBytes(folder / "blocker", "a file, not a folder");
    const fs::path file = folder / "blocker" / "store.db";

    LogCapture log;
    SqliteStore store;
    EXPECT_EQ(store.Open(file), Result::InMemory);
    EXPECT_TRUE(store.IsValid());
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(
        log.ContainsSubstring(LogLevel::Error, "Cannot open the store at " + file.string()));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "using an in-memory store"));

    store.SetInt("Gutos", 30);
    store.SetString("PlayerName", "Pombel0003");
    EXPECT_EQ(store.GetInt("Gutos"), 30);
    EXPECT_EQ(store.GetString("PlayerName"), "Pombel0003");
    EXPECT_EQ(store.Entries().size(), 2u);
    EXPECT_EQ(test::ReadBytes(folder / "blocker"), "a file, not a folder");
    // Still the one error from Open: writes to the in-memory store are no failures and add no
    // messages.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST(SqliteStore, AStoreLockedByAnotherProcessIsLeftAlone) {
    // Busy is no damage: moving the file aside would hide good progress.
    test::TempFolder folder;
    const fs::path file = folder / "store.db";
    FillStore(file);
    RawDatabase other(file);
    // In exclusive locking mode the lock outlasts the COMMIT and is held until the connection
    // closes. A second connection stands in for the other process, since SQLite also locks between
    // connections of one process.
    other.Exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; "
               "UPDATE entries SET value = 'y' WHERE key = 'key1'; COMMIT");

    LogCapture log;
    SqliteStore store;
    // A timeout of zero makes the locked file fail at once instead of after a wait.
    EXPECT_EQ(store.Open(SqliteStoreDef{.path = file, .busyTimeoutMilliseconds = 0}),
              Result::InMemory);
    EXPECT_TRUE(store.MovedAsidePath().empty());
    EXPECT_FALSE(StoreQuarantine::AnyExists(folder / "store.db.corrupt-1"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "database is locked"));
}

TEST(SqliteStoreReadOnly, ReadsTheStoreAndChangesNothing) {
    test::TempFolder folder;
    const fs::path file = folder / "store.db";
    {
        SqliteStore store;
        ASSERT_EQ(store.Open(file), Result::Opened);
        store.SetInt("Gutos", 7);
        store.SetString("PlayerName", "Pombel0011");
    }
    const std::string before = test::ReadBytes(file);

    LogCapture log;
    SqliteStore store;
    ASSERT_EQ(store.Open(SqliteStoreDef{.path = file, .readOnly = true}), Result::Opened);
    EXPECT_EQ(store.GetInt("Gutos"), 7);
    EXPECT_EQ(store.GetString("PlayerName"), "Pombel0011");
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // Here a write is refused outright: it is logged and the old value stays readable. A write
    // that fails on a store opened for writing is kept in memory instead.
    store.SetInt("Gutos", 8);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(store.GetInt("Gutos"), 7);
    // Closed before the comparison, so that anything written while closing would show up too.
    store.Close();
    EXPECT_EQ(test::ReadBytes(file), before);
    EXPECT_FALSE(StoreQuarantine::AnyExists(folder / "store.db.corrupt-1"));
}

TEST(SqliteStoreReadOnly, AMissingOrDamagedFileFailsAndIsLeftAlone) {
    test::TempFolder folder;
    const fs::path damaged = folder / "store.db";
    test::WriteBytes(damaged, "not a database");
    const fs::path missing = folder / "nowhere" / "store.db";

    // With readOnly there is neither recovery nor a fallback to memory: Open fails and the store
    // stays invalid. The log is built anew in each round, so the count of 1 holds for each file.
    for (const fs::path& file : {damaged, missing}) {
        LogCapture log;
        SqliteStore store;
        EXPECT_EQ(store.Open(SqliteStoreDef{.path = file, .readOnly = true}), Result::Failed);
        EXPECT_FALSE(store.IsValid());
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(
            log.ContainsSubstring(LogLevel::Error, "Cannot read the store at " + file.string()));
    }
    EXPECT_EQ(test::ReadBytes(damaged), "not a database");
    EXPECT_FALSE(StoreQuarantine::AnyExists(folder / "store.db.corrupt-1"));
    // Not even the missing parent folder may be created, unlike in a normal Open.
    EXPECT_FALSE(fs::exists(folder / "nowhere"));
}

// The store as a killed process leaves it: the last writes only in the
// write-ahead log (and its shared-memory file beside it).
void WriteAndGetKilled(const fs::path& file) {
    // The child kills itself right after Flush, so the parent needs no pipe and simply waits for
    // it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SqliteStore store;
        store.Open(file);
        store.SetInt("Gutos", 250);
        store.SetString("CurrentGear", "weapon_default,head_default");
        store.Flush();
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // An empty log would mean that the last writes had already reached the main file, and the case
    // would no longer test what it should.
    ASSERT_GT(fs::file_size(fs::path(file) += "-wal"), 0u);
}

// Stores the same values as WriteAndGetKilled, so the tests can expect 250 whichever helper
// prepared the file.
void WriteAndClose(const fs::path& file) {
    SqliteStore store;
    ASSERT_EQ(store.Open(file), Result::Opened);
    store.SetInt("Gutos", 250);
    store.SetString("CurrentGear", "weapon_default,head_default");
}

std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives no fixed order; sorting makes two listings comparable.
    std::sort(names.begin(), names.end());
    return names;
}

struct UnwritableCase {
    const char* name;
    // Gets the folder as well, because some cases take the write permission from it and not from
    // the file.
    void (*prepare)(const fs::path& folder, const fs::path& file);
};

const UnwritableCase UnwritableCases[] = {
    {"ReadOnlyFolder",
     [](const fs::path& folder, const fs::path& file) {
         // Written first: once the folder is 0555, SQLite can no longer create the side files it
         // needs next to the store.
         WriteAndClose(file);
         ::chmod(folder.c_str(), 0555);
     }},
    // (With both side files still there SQLite needs no new file: that store
    // opens and saves as usual.)
    {"ReadOnlyFolderWithTheLogOfAKillAndNoSharedMemoryFile",
     [](const fs::path& folder, const fs::path& file) {
         WriteAndGetKilled(file);
         // Without this file SQLite would have to create one in a folder that refuses it, while
         // the last values are still in the log alone.
         fs::remove(fs::path(file) += "-shm");
         ::chmod(folder.c_str(), 0555);
     }},
    {"ReadOnlyFile",
     [](const fs::path&, const fs::path& file) {
         // Here the folder stays writable and only the database file refuses changes.
         WriteAndClose(file);
         ::chmod(file.c_str(), 0444);
     }},
};

void PrintTo(const UnwritableCase& unwritable, std::ostream* out) {
    *out << unwritable.name;
}

class SqliteStoreUnwritable : public ::testing::TestWithParam<UnwritableCase> {};

INSTANTIATE_TEST_SUITE_P(Situations, SqliteStoreUnwritable, ::testing::ValuesIn(UnwritableCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(SqliteStoreUnwritable, IsReadAsItIsAndRefusesWritesWithOneError) {
    test::TempFolder temp;
    const fs::path folder = temp / "data";
    fs::create_directory(folder);
    // Permission bits do not hold back root, so the body runs unprivileged; otherwise these files
    // would open as usual.
    test::RunUnprivileged(temp.Path(), [&] {
        const fs::path file = folder / "store.db";
        GetParam().prepare(folder, file);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        const std::string bytes = test::ReadBytes(file);

        LogCapture log;
        {
            SqliteStore store;
            EXPECT_EQ(store.Open(file), Result::ReadOnly);
            EXPECT_TRUE(store.IsReadOnly());
            EXPECT_EQ(store.GetInt("Gutos"), 250); // progress shows
            EXPECT_EQ(store.GetString("CurrentGear"), "weapon_default,head_default");
            EXPECT_EQ(log.Count(LogLevel::Error), 0u);
            // Three refused writes give a single error, which names the first key, "Gutos".
            store.SetInt("Gutos", 1);
            store.SetString("CurrentGear", "weapon_axe");
            store.Apply(StoreBatch().SetInt("Crowns", 3));
            EXPECT_EQ(store.GetInt("Gutos"), 250);
            EXPECT_FALSE(store.HasKey("Crowns"));
            // Refused writes are dropped and not queued, so Flush has nothing left that could
            // fail.
            EXPECT_TRUE(store.Flush());
            EXPECT_EQ(log.Count(LogLevel::Error), 1u);
            EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "progress is paused"));
            EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "cannot save \"Gutos\""));
        }
        EXPECT_FALSE(StoreQuarantine::AnyExists(folder / "store.db.corrupt-1"));
        // Compared after the inner scope has closed the store. The permissions are restored last,
        // because entries of a folder without write permission cannot be deleted.
        EXPECT_EQ(test::ReadBytes(file), bytes);
        ::chmod(folder.c_str(), 0755);
        ::chmod(file.c_str(), 0644);
    });
}

TEST(SqliteStoreUnreadable, AFileOrFolderWithoutPermissionIsLeftAloneAndTheSessionRunsInMemory) {
    for (const bool folderToo : {false, true}) {
        SCOPED_TRACE(folderToo ? "folder without permission" : "file without permission");
        test::TempFolder temp;
        const fs::path folder = temp / "data";
        fs::create_directory(folder);
        test::RunUnprivileged(temp.Path(), [&] {
            const fs::path file = folder / "store.db";
            WriteAndClose(file);
            // Taken before the permissions go: a folder with mode 0 can be neither listed nor
            // searched.
            const std::vector<std::string> files = Listing(folder);
            const std::string bytes = test::ReadBytes(file);
            const fs::path locked = folderToo ? folder : file;
            ::chmod(locked.c_str(), 0);

            LogCapture log;
            {
                SqliteStore store;
                EXPECT_EQ(store.Open(file), Result::InMemory);
                EXPECT_TRUE(store.MovedAsidePath().empty());
                EXPECT_EQ(log.Count(LogLevel::Error), 1u);
                EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error,
                                                  "Cannot open the store at " + file.string()));
                store.SetInt("Gutos", 3); // the session goes on in memory
                EXPECT_EQ(store.GetInt("Gutos"), 3);
            }
            ::chmod(locked.c_str(), folderToo ? 0755 : 0644);
            // Equal listings show that no side file and no moved-aside file was left behind.
            EXPECT_EQ(Listing(folder), files);
            EXPECT_EQ(test::ReadBytes(file), bytes);
            // With the permission back, the old progress returns: 250 from the file, not the 3 set
            // in memory.
            SqliteStore store;
            EXPECT_EQ(store.Open(file), Result::Opened);
            EXPECT_EQ(store.GetInt("Gutos"), 250);
        });
    }
}

struct FailedWriteCase {
    const char* name;
    // Must really change a store that holds only "Gutos" = 5, because the test requires the
    // entries to differ afterwards. The SetString case does so by turning the number into a text.
    void (*write)(KeyValueStore& store);
    const char* logged; // how the error names the write
};

const FailedWriteCase FailedWriteCases[] = {
    {"SetInt", [](KeyValueStore& store) { store.SetInt("Gutos", 9); }, "save \"Gutos\""},
    {"SetString", [](KeyValueStore& store) { store.SetString("Gutos", "nine"); }, "save \"Gutos\""},
    {"DeleteKey", [](KeyValueStore& store) { store.DeleteKey("Gutos"); }, "delete \"Gutos\""},
    {"DeleteAll", [](KeyValueStore& store) { store.DeleteAll(); }, "delete every key"},
    {"Batch",
     [](KeyValueStore& store) {
         // Both keys belong to one commit, so the error names them together and neither may reach
         // the file alone.
         store.Apply(StoreBatch().SetInt("Gutos", 9).SetString("PlayerName", "Pombel0009"));
     },
     "save the batch \"Gutos\", \"PlayerName\""},
};

void PrintTo(const FailedWriteCase& write, std::ostream* out) {
    *out << write.name;
}

// Reads through a second, read-only connection, which sees only committed data, while the store's
// own Entries also shows writes still waiting. With a write-ahead log, another connection's write
// lock does not block this reader.
std::vector<StoreEntry> OnDisk(const fs::path& file) {
    SqliteStore disk;
    EXPECT_EQ(disk.Open(SqliteStoreDef{.path = file, .readOnly = true}), Result::Opened);
    return disk.Entries();
}

class SqliteStoreFailedWrite : public ::testing::TestWithParam<FailedWriteCase> {};

INSTANTIATE_TEST_SUITE_P(Writes, SqliteStoreFailedWrite, ::testing::ValuesIn(FailedWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(SqliteStoreFailedWrite, IsLoggedOnceKeptInMemoryAndCommittedWhenTheFileWorksAgain) {
    test::TempFolder folder;
    const fs::path file = folder / "store.db";
    SqliteStore store;
    ASSERT_EQ(store.Open(SqliteStoreDef{.path = file, .busyTimeoutMilliseconds = 0}),
              Result::Opened);
    store.SetInt("Gutos", 5);
    ASSERT_TRUE(store.Flush());
    // Taken after a successful Flush, so it equals what the file holds.
    const std::vector<StoreEntry> before = store.Entries();

    LogCapture log;
    std::vector<StoreEntry> changed;
    {
        // Another connection holding the write lock makes every commit fail at once.
        RawDatabase other(file);
        other.Exec("BEGIN IMMEDIATE");
        GetParam().write(store);
        changed = store.Entries();
        EXPECT_NE(changed, before); // reads see the write at once
        EXPECT_FALSE(store.Flush());
        EXPECT_FALSE(store.IsCommitted(store.LastTicket()));
        EXPECT_FALSE(store.Flush()); // tried again: still failing, not logged again
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "Store " + file.string() + ": cannot " +
                                                               GetParam().logged));
        EXPECT_EQ(store.Entries(), changed);
        EXPECT_EQ(OnDisk(file), before); // all of it or none, and so far none
        other.Exec("ROLLBACK");
    }
    // The write is not issued again: Flush retries the one still pending, now that the lock is
    // gone.
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(store.IsCommitted(store.LastTicket()));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Info, "writing again"));
    EXPECT_EQ(OnDisk(file), changed);
    store.Close();
    ASSERT_EQ(store.Open(file), Result::Opened);
    // Close and a new Open rule out that the values were only remembered in memory.
    EXPECT_EQ(store.Entries(), changed);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST(SqliteStore, WritesThatStillFailWhenTheStoreClosesAreLoggedAsLost) {
    test::TempFolder folder;
    const fs::path file = folder / "store.db";
    SqliteStore store;
    ASSERT_EQ(store.Open(SqliteStoreDef{.path = file, .busyTimeoutMilliseconds = 0}),
              Result::Opened);
    RawDatabase other(file);
    other.Exec("BEGIN IMMEDIATE");
    LogCapture log;
    store.SetInt("Gutos", 9);
    store.SetInt("Crowns", 2);
    store.Close();
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "cannot save \"Gutos\""));
    // Two errors with different roles: the first names the write that failed, this one lists all
    // that were lost, in the order they were made.
    EXPECT_TRUE(log.ContainsSubstring(
        LogLevel::Error, "save \"Gutos\", save \"Crowns\" could not be written before it closed"));
    other.Exec("ROLLBACK");
    EXPECT_TRUE(OnDisk(file).empty());
}

TEST(SqliteStore, AStoreThatIsNotOpenGivesDefaultsAndLogsWrites) {
    LogCapture log;
    test::TempFolder folder;
    SqliteStore store;
    // The second round shows that Close brings the store back to the behaviour of one never
    // opened.
    for (int round = 0; round < 2; ++round) { // never opened, then opened and closed
        EXPECT_FALSE(store.IsValid());
        EXPECT_FALSE(store.HasKey("Gutos"));
        EXPECT_EQ(store.GetInt("Gutos", 3), 3);
        EXPECT_EQ(store.GetString("PlayerName", "p"), "p");
        EXPECT_TRUE(store.Entries().empty());
        log.Clear();
        store.SetInt("Gutos", 1);
        store.SetString("PlayerName", "x");
        store.DeleteKey("Gutos");
        store.DeleteAll();
        // One error for each of the four calls, whereas a store whose file fails logs only the
        // first. The Clear above keeps the rounds apart.
        EXPECT_EQ(log.Count(LogLevel::Error), 4u);
        EXPECT_TRUE(
            log.ContainsSubstring(LogLevel::Error, "Store is not open: cannot save \"Gutos\""));

        ASSERT_EQ(store.Open(folder / "store.db"), Result::Opened);
        store.Close();
    }
}

} // namespace
} // namespace pombel
