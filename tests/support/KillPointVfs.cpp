/*
 * Puts a layer over SQLite's default file system that can kill the process just before a chosen
 * write, truncate or sync, and runs a launch in forked children that die one point later each
 * time. Open sets a small header in front of the inner file, and the method table forwards its
 * calls, three of them counting first. The counter and the target are process-wide, but a forked
 * child has its own copies, so installing there leaves the parent untouched.
 */
#include "tests/support/KillPointVfs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace pombel::test {

namespace {

constexpr const char* VfsName = "kill-point";
constexpr int ChildCompleted = 0;
constexpr int ChildBroken = 3;

// Atomic, so that points reached on different threads get different numbers and just one of them
// can equal killAt.
std::atomic<uint64_t> points{0};
std::atomic<uint64_t> killAt{0};
sqlite3_vfs* inner = nullptr;
sqlite3_vfs counting;

// Our file is a header followed by the inner file system's own.
struct CountingFile {
    // Must stay the first member: SQLite sees this struct as a sqlite3_file, whose first field is
    // the method table pointer.
    const sqlite3_io_methods* methods;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<CountingFile*>(file)->real;
}

// Runs before the inner call, so with killAt = 3 two operations went through and the third was not
// made. Counting starts at 1, which is why a killAt of 0 matches nothing.
void Point() {
    const uint64_t reached = ++points;
    if (reached == killAt.load()) ::kill(::getpid(), SIGKILL);
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    Point();
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    Point();
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    Point();
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

// The entries are positional and must keep the order of sqlite3_io_methods. Version 3 is what
// makes SQLite consider the shared memory and fetch entries.
const sqlite3_io_methods CountingMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* counted = reinterpret_cast<CountingFile*>(file);
    // SQLite calls xClose after a failed open if the method pointer is set, so it stays null until
    // the inner open has set its own.
    counted->methods = nullptr;
    counted->real = reinterpret_cast<sqlite3_file*>(counted + 1);
    const int code = inner->xOpen(inner, name, counted->real, flags, outFlags);
    if (counted->real->pMethods != nullptr) counted->methods = &CountingMethods;
    return code;
}

} // namespace

void KillPointVfs::Install(uint64_t kill) {
    points = 0;
    killAt = kill;
    // Done once per process. After registration the default is our own layer, and looking it up
    // again would make it forward to itself without end.
    if (inner == nullptr) {
        inner = sqlite3_vfs_find(nullptr);
        counting = *inner; // the inner file system's other calls, and its own data
        counting.zName = VfsName;
        // SQLite allocates this many bytes per file: our header, then the room the inner file
        // needs right behind it.
        counting.szOsFile = static_cast<int>(sizeof(CountingFile)) + inner->szOsFile;
        counting.xOpen = Open;
        counting.pNext = nullptr;
    }
    sqlite3_vfs_register(&counting, 1);
}

uint64_t KillPointVfs::Points() {
    return points.load();
}

// For a launch with 2 points, children 1 and 2 are killed and checked, child 3 completes, and 2 is
// returned. Completion must be seen within maxPoints children, so the largest count that can be
// returned is maxPoints - 1.
uint64_t ForEachKillPoint(const std::function<void()>& launch,
                          const std::function<void(uint64_t point)>& check, uint64_t maxPoints) {
    for (uint64_t point = 1; point <= maxPoints; ++point) {
        const pid_t child = ::fork();
        if (child < 0) {
            ADD_FAILURE() << "cannot fork";
            return 0;
        }
        if (child == 0) {
            KillPointVfs::Install(point);
            // _exit skips the exit handlers and static destructors inherited from the test
            // process. A failed expectation in the child becomes an exit code that the parent
            // reports as a failure.
            launch();
            ::_exit(testing::Test::HasFailure() ? ChildBroken : ChildCompleted);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == ChildCompleted) return point - 1;
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
            ADD_FAILURE() << "the launch killed at point " << point << " ended otherwise (status "
                          << status << ")";
            return 0;
        }
        check(point);
        // Only a fatal failure in check ends the loop; after a non-fatal one the remaining points
        // are still tried.
        if (testing::Test::HasFatalFailure()) return 0;
    }
    ADD_FAILURE() << "the launch still had kill points after " << maxPoints;
    return 0;
}

} // namespace pombel::test
