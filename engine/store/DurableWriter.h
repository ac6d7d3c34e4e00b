#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/KeyValueStore.h"

struct sqlite3;

namespace pombel {

class OutboxConsumer;

struct DurableWriterDef {
    // A file whose commit failed is tried again after this, doubling with
    // each further failure up to maxRetryDelay. A wait for a write tries at once.
    std::chrono::milliseconds firstRetryDelay{500};
    std::chrono::milliseconds maxRetryDelay{30'000};
    // Writes wait for Release (the app calls it at the end of every frame),
    // so that everything one frame wrote commits together: a kill cannot
    // split a counter from the event that reports it. Waiting for a write
    // releases everything before it. Off: each write goes as soon as it can.
    bool holdUntilReleased = false;
};

// The thread that makes writes durable, so that no frame waits for the disk.
// The store and the event queue share one (the app makes it), which keeps
// their writes in one order.
//
// Group commit: whatever arrived (or was released) while the last commit ran
// goes in the next one, one transaction (one fsync) per file for each run of
// writes to it.
// Writes commit in the order they were submitted. A file whose commit fails
// (disk full, I/O error, a lock) keeps its writes, in order, and tries them
// again after a pause; the first failure is logged with what could not be
// written and the recovery is logged too. Other files go on meanwhile.
//
// The outbox: with a home file set (the store, which holds the outbox table)
// a staged row commits in the home's transaction, in order with the store's
// own writes, and is then handed to its channel's consumer (the event queue)
// in that consumer's file. Without a home it goes to the consumer straight.
//
// Every method is for the main thread; the work runs on the writer thread.
class DurableWriter {
public:
    using FileId = int;
    // One write, on the writer thread, inside an open transaction on its
    // file. False rolls the whole transaction back (and it is tried again);
    // the reason is read from the connection.
    using Work = std::function<bool(sqlite3* db)>;

    explicit DurableWriter(DurableWriterDef def = {});
    // Removes every file still added (see RemoveFile), then stops the thread.
    ~DurableWriter();
    DurableWriter(const DurableWriter&) = delete;
    DurableWriter& operator=(const DurableWriter&) = delete;

    // Hands a connection over: from now on only the writer uses it, with
    // `label` ("Store /path/store.db") starting its log lines.
    FileId AddFile(sqlite3* db, std::string label);
    // Waits for the file's writes (a failing file gets one more try), logs
    // what still could not be written as lost, and closes the connection.
    void RemoveFile(FileId file);

    // `what` names the write in log lines ("save \"Gutos\"").
    StoreTicket Submit(FileId file, std::string what, Work work);
    // Lets every write made so far go (see DurableWriterDef::holdUntilReleased).
    void Release();
    bool IsCommitted(StoreTicket ticket) const;
    // True once committed; false when its file failed a try during the wait
    // (it stays queued). Asks failing files to try again at once.
    bool WaitCommitted(StoreTicket ticket);

    // Every write into `file` so far, outbox rows on their way to it included.
    bool HasUnsettled(FileId file) const;
    bool WaitSettled(FileId file);

    // The home holds the outbox table; rows left there by an earlier run are
    // delivered when their consumer registers.
    void SetOutboxHome(FileId home);
    bool HasOutboxHome() const;
    // Registers (or with null, removes) the consumer of a channel whose rows
    // end up in `destination`. It must stay alive until removed.
    void SetOutboxConsumer(const std::string& channel, FileId destination,
                           OutboxConsumer* consumer);
    // A row for the channel's consumer: committed with the home's writes when
    // there is a home, else taken by the consumer straight.
    StoreTicket Stage(const std::string& channel, std::string what, std::string payload);

private:
    using Clock = std::chrono::steady_clock;

    struct Job {
        FileId file = 0;     // where it commits
        FileId settles = 0;  // whose reads wait for it
        std::string channel; // staged rows only
        std::string what;
        Work work;
    };
    struct FileState {
        sqlite3* db = nullptr;
        std::string label;
        size_t unsettled = 0;
        bool failing = false;
        int failedTries = 0;   // in a row
        uint64_t failures = 0; // every failed try, for waiters
        Clock::time_point retryAt;
    };
    struct ConsumerState {
        FileId destination = 0;
        OutboxConsumer* consumer = nullptr;
        size_t undelivered = 0; // committed in the home, not yet taken
        bool deliveryPending = false;
    };
    struct Plan;
    struct Outcome;

    void Run();
    bool CollectPlan(Plan& plan);
    void Execute(Plan& plan, Outcome& outcome);
    void Publish(const Plan& plan, const Outcome& outcome);
    void DropJob(std::map<StoreTicket, Job>::iterator job);
    std::optional<Clock::time_point> NextRetry() const;
    uint64_t FailuresOf(FileId file) const;
    void WakeForRetry();
    void ReleaseAll();

    DurableWriterDef def;
    mutable std::mutex mutex;
    std::condition_variable wake; // the writer: work, a retry or the stop
    std::condition_variable done; // waiters: a commit or a failed try
    std::map<StoreTicket, Job> pending;
    std::set<StoreTicket> lost; // dropped unwritten when their file closed
    std::map<FileId, FileState> files;
    std::map<std::string, ConsumerState> consumers;
    std::optional<FileId> home;
    StoreTicket lastTicket = 0;
    StoreTicket released = 0; // with holdUntilReleased, writes up to here may go
    FileId nextFile = 1;
    bool running = false;  // a plan is being executed
    bool retryNow = false; // failing files try again without waiting
    bool stopping = false;
    std::mt19937_64 tokens;
    std::thread thread; // last: starts once everything above exists
};

} // namespace pombel
