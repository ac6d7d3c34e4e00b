/*
 * Queues writes under one mutex and commits them to SQLite files on a single thread. Callers add
 * jobs by ticket; the thread turns the jobs that may go into a plan under the lock, executes it
 * with the lock released, then publishes the outcome and wakes waiters. Rows staged through the
 * outbox take two steps: a commit in the home file, then a handover to their consumer's file. Each
 * file counts its unsettled writes and its failed tries, and waiters watch these to learn whether
 * a try ended well or badly.
 */
#include "engine/store/DurableWriter.h"

#include <sqlite3.h>

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/store/SqlStatement.h"
#include "engine/store/StoreOutbox.h"

namespace pombel {

namespace {

// A failure names this many writes; the rest are counted.
constexpr size_t NamedWritesInLog = 6;

// Joins the names for a log line and cuts off long lists: eight writes give the first six and then
// " and 2 more".
std::string ListWrites(const std::vector<std::string>& whats) {
    std::string list;
    for (size_t i = 0; i < whats.size() && i < NamedWritesInLog; ++i) {
        if (i > 0) list += ", ";
        list += whats[i];
    }
    if (whats.size() > NamedWritesInLog)
        list += fmt::format(" and {} more", whats.size() - NamedWritesInLog);
    return list;
}

std::string ErrorOf(sqlite3* db) {
    return sqlite3_errmsg(db);
}

// SQLite ends the transaction by itself after some errors, such as a full disk. Autocommit is then
// on again and a ROLLBACK would only raise a second error, so it is sent just while a transaction
// is open.
void RollBack(sqlite3* db) {
    if (!sqlite3_get_autocommit(db)) ExecuteSql(db, "ROLLBACK");
}

} // namespace

// A snapshot for one round, taken under the lock. Connections, labels and channel names are
// copied; jobs are pointed to, which holds because map nodes stay put while Submit and Stage add
// others, and jobs are erased only when no plan is executing.
struct DurableWriter::Plan {
    struct Target {
        sqlite3* db = nullptr;
        std::string label;
        bool wasFailing = false;
    };
    struct Run {
        FileId file = 0;
        std::vector<std::pair<StoreTicket, const Job*>> jobs;
    };
    struct Delivery {
        std::string channel;
        FileId destination = 0;
        OutboxConsumer* consumer = nullptr;
        bool pending = false;
    };

    std::map<FileId, Target> targets;
    std::vector<Run> runs;
    std::optional<FileId> home;
    std::vector<Delivery> deliveries;
};

// What a round did, filled without the lock and applied by Publish. A file can be in both
// `succeeded` and `failed`, when one of its transactions went through and a later one did not;
// failure then counts.
struct DurableWriter::Outcome {
    std::vector<StoreTicket> committed;
    std::set<FileId> failed;
    std::set<FileId> succeeded;
    std::vector<std::string> delivered;
    std::vector<std::string> deliveryFailed;
};

// A fresh random seed at each start keeps new row tokens from repeating those an earlier run left
// in the outbox.
DurableWriter::DurableWriter(DurableWriterDef writerDef)
    : def(writerDef), tokens(std::random_device{}()), thread([this] { Run(); }) {}

DurableWriter::~DurableWriter() {
    // The ids are copied out because RemoveFile takes the mutex itself and erases from `files`.
    // The thread is told to stop only after that, since RemoveFile relies on it for the last try.
    std::vector<FileId> left;
    {
        std::lock_guard lock(mutex);
        for (const auto& [id, file] : files)
            left.push_back(id);
    }
    for (FileId id : left)
        RemoveFile(id);
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    thread.join();
}

DurableWriter::FileId DurableWriter::AddFile(sqlite3* db, std::string label) {
    std::lock_guard lock(mutex);
    const FileId id = nextFile++;
    FileState& file = files[id];
    file.db = db;
    file.label = std::move(label);
    return id;
}

void DurableWriter::RemoveFile(FileId id) {
    std::unique_lock lock(mutex);
    const auto found = files.find(id);
    if (found == files.end()) return;
    // Work for the file is a queued job that commits in it or a pending delivery that touches it,
    // either as the destination or as the home the rows are read from.
    const auto hasWork = [&] {
        for (const auto& [ticket, job] : pending) {
            if (job.file == id) return true;
        }
        for (const auto& [channel, consumer] : consumers) {
            if (consumer.deliveryPending && (consumer.destination == id || home == id)) return true;
        }
        return false;
    };
    // One more try for the file (and, for the home, for the files its rows go to).
    const uint64_t start = FailuresOf(id);
    // Failure counts are noted before the wake, so that any change seen later belongs to a try
    // that ended after this call began. A home also watches its destinations, because a delivery
    // can fail on their side while the home itself is fine.
    std::map<FileId, uint64_t> destinations;
    if (home == id) {
        for (const auto& [channel, consumer] : consumers)
            destinations[consumer.destination] = FailuresOf(consumer.destination);
    }
    const auto triedAndFailed = [&] {
        if (FailuresOf(id) != start) return true;
        for (const auto& [destination, failures] : destinations) {
            if (FailuresOf(destination) != failures) return true;
        }
        return false;
    };
    WakeForRetry();
    // Waiting for `running` to clear matters even when the file has no work: an executing plan may
    // still hold its connection, which is closed below.
    done.wait(lock, [&] { return !running && (!hasWork() || triedAndFailed()); });

    FileState& file = files.at(id);
    std::vector<std::string> lost;
    for (auto job = pending.begin(); job != pending.end();) {
        if (job->second.file != id) {
            ++job;
            continue;
        }
        lost.push_back(job->second.what);
        // The iterator moves on before DropJob erases the element it pointed to.
        DropJob(job++);
    }
    if (!lost.empty()) {
        Log::Error("{}: {} could not be written before it closed; lost", file.label,
                   ListWrites(lost));
    }
    if (home == id) {
        // Staged rows stay in the file; the next run delivers them.
        home.reset();
        for (auto& [channel, consumer] : consumers) {
            const auto destination = files.find(consumer.destination);
            // Rows that stay in the closed home can no longer arrive in this run, so they stop
            // counting as unsettled for their destination; otherwise HasUnsettled would stay true
            // there.
            if (destination != files.end()) destination->second.unsettled -= consumer.undelivered;
            consumer.undelivered = 0;
            consumer.deliveryPending = false;
        }
    }
    std::erase_if(consumers, [&](const auto& entry) { return entry.second.destination == id; });
    sqlite3* db = file.db;
    files.erase(id);
    // Closing can reach the disk, so the mutex is let go first and the writer can go on with other
    // files.
    lock.unlock();
    // The writer no longer knows it; closing folds the log into the file.
    sqlite3_close_v2(db);
}

// Takes an unwritten job out of the queue and remembers its ticket as lost, because a ticket that
// is merely absent from `pending` counts as committed. The count to lower is that of `settles`,
// which for a staged row differs from the file it would have committed in.
void DurableWriter::DropJob(std::map<StoreTicket, Job>::iterator job) {
    const auto settles = files.find(job->second.settles);
    if (settles != files.end() && settles->second.unsettled > 0) --settles->second.unsettled;
    lost.insert(job->first);
    pending.erase(job);
}

StoreTicket DurableWriter::Submit(FileId file, std::string what, Work work) {
    std::unique_lock lock(mutex);
    const auto found = files.find(file);
    if (found == files.end()) {
        lock.unlock();
        Log::Error("Durable writer: no file to {}; it is lost", what);
        return 0;
    }
    ++found->second.unsettled;
    // Incremented before use, so the first ticket is 1 and 0 is free to mean that nothing was
    // queued.
    const StoreTicket ticket = ++lastTicket;
    pending.emplace(ticket, Job{file, file, {}, std::move(what), std::move(work)});
    lock.unlock();
    wake.notify_one();
    return ticket;
}

// Queues a row by one of two routes. With a home, the job inserts it into the outbox there and the
// delivery step moves it on later; without one, the job calls the consumer directly in the
// destination's transaction. Either way the row counts as unsettled for the destination, where its
// readers look.
StoreTicket DurableWriter::Stage(const std::string& channel, std::string what,
                                 std::string payload) {
    std::unique_lock lock(mutex);
    const auto consumer = consumers.find(channel);
    if (consumer == consumers.end() || !files.contains(consumer->second.destination)) {
        lock.unlock();
        Log::Error("Durable writer: nothing takes \"{}\" rows; {} is lost", channel, what);
        return 0;
    }
    Job job;
    job.settles = consumer->second.destination;
    job.what = std::move(what);
    if (home && files.contains(*home)) {
        // Two 64-bit numbers make 32 hex digits. The token is made here and not inside the job, so
        // a job that runs again after a rollback inserts the same one.
        const std::string token = fmt::format("{:016x}{:016x}", tokens(), tokens());
        job.file = *home;
        job.channel = channel;
        job.work = [channel, token, payload = std::move(payload)](sqlite3* db) {
            return StoreOutbox::Insert(db, channel, token, payload);
        };
    } else {
        OutboxConsumer* taker = consumer->second.consumer;
        job.file = consumer->second.destination;
        // `channel` stays empty on this route, which tells Publish that the commit alone settles
        // the row. There is no outbox entry, so the row carries id 0 and no token.
        job.work = [taker, row = OutboxRow{0, {}, std::move(payload)}](sqlite3* db) {
            return taker->Take(db, {row});
        };
    }
    ++files.at(job.settles).unsettled;
    const StoreTicket ticket = ++lastTicket;
    pending.emplace(ticket, std::move(job));
    lock.unlock();
    wake.notify_one();
    return ticket;
}

bool DurableWriter::IsCommitted(StoreTicket ticket) const {
    std::lock_guard lock(mutex);
    return ticket <= lastTicket && !pending.contains(ticket) && !lost.contains(ticket);
}

uint64_t DurableWriter::FailuresOf(FileId file) const {
    const auto found = files.find(file);
    return found == files.end() ? 0 : found->second.failures;
}

// Lets held writes go as well as failing files, since a waiter would otherwise sleep on a write
// that is not yet released. The caller must hold the mutex.
void DurableWriter::WakeForRetry() {
    ReleaseAll();
    retryNow = true;
    wake.notify_one();
}

void DurableWriter::ReleaseAll() {
    released = lastTicket;
}

void DurableWriter::Release() {
    {
        std::lock_guard lock(mutex);
        // Nothing was queued since the last release, so the writer is not woken for an idle frame.
        if (released == lastTicket) return;
        ReleaseAll();
    }
    wake.notify_one();
}

bool DurableWriter::WaitCommitted(StoreTicket ticket) {
    std::unique_lock lock(mutex);
    const auto job = pending.find(ticket);
    if (job == pending.end()) return ticket <= lastTicket && !lost.contains(ticket);
    // The file is read from the job now, because the job is gone from `pending` once it commits.
    const FileId file = job->second.file;
    const uint64_t start = FailuresOf(file);
    WakeForRetry();
    done.wait(lock, [&] { return !pending.contains(ticket) || FailuresOf(file) != start; });
    return !pending.contains(ticket) && !lost.contains(ticket);
}

bool DurableWriter::HasUnsettled(FileId file) const {
    std::lock_guard lock(mutex);
    const auto found = files.find(file);
    return found != files.end() && found->second.unsettled > 0;
}

// Waits until nothing is on its way into the file, or until a try fails. The home is watched too:
// rows bound for this file may be stuck there, and a failure of the home raises only the home's
// count.
bool DurableWriter::WaitSettled(FileId file) {
    std::unique_lock lock(mutex);
    const auto unsettled = [&] {
        const auto found = files.find(file);
        return found != files.end() && found->second.unsettled > 0;
    };
    if (!unsettled()) return true;
    const uint64_t startFile = FailuresOf(file);
    const std::optional<FileId> homeAtStart = home;
    const uint64_t startHome = home ? FailuresOf(*home) : 0;
    WakeForRetry();
    done.wait(lock, [&] {
        return !unsettled() || FailuresOf(file) != startFile ||
               (homeAtStart && FailuresOf(*homeAtStart) != startHome);
    });
    return !unsettled();
}

void DurableWriter::SetOutboxHome(FileId file) {
    std::unique_lock lock(mutex);
    // A plan in progress was built from the old home, so the switch waits until it is published.
    done.wait(lock, [&] { return !running; });
    home = file;
    // How many rows are waiting is not known here, so one unit per channel stands for them all.
    // The first delivery takes it off again, even when it finds the outbox empty.
    for (auto& [channel, consumer] : consumers) {
        // Rows an earlier run left: delivered once, counted as one write.
        ++files.at(consumer.destination).unsettled;
        ++consumer.undelivered;
        consumer.deliveryPending = true;
    }
    lock.unlock();
    wake.notify_one();
}

bool DurableWriter::HasOutboxHome() const {
    std::lock_guard lock(mutex);
    return home.has_value();
}

void DurableWriter::SetOutboxConsumer(const std::string& channel, FileId destination,
                                      OutboxConsumer* consumer) {
    std::unique_lock lock(mutex);
    // An executing plan holds a plain pointer to the old consumer, so the entry is replaced only
    // between plans.
    done.wait(lock, [&] { return !running; });
    if (const auto old = consumers.find(channel); old != consumers.end()) {
        const auto file = files.find(old->second.destination);
        // The old consumer's undelivered rows leave the count with it; the entry made below starts
        // again with one unit for whatever the outbox still holds.
        if (file != files.end()) file->second.unsettled -= old->second.undelivered;
        consumers.erase(old);
    }
    if (consumer == nullptr || !files.contains(destination)) return;
    ConsumerState& state = consumers[channel];
    state.destination = destination;
    state.consumer = consumer;
    if (home) {
        ++files.at(destination).unsettled;
        state.undelivered = 1;
        state.deliveryPending = true;
    }
    lock.unlock();
    wake.notify_one();
}

// Gives the earliest retry time among the failing files that waiting work needs, or nothing when
// no such file is failing and only a notification can bring work.
std::optional<DurableWriter::Clock::time_point> DurableWriter::NextRetry() const {
    std::optional<Clock::time_point> next;
    const auto consider = [&](FileId id) {
        const auto file = files.find(id);
        if (file == files.end() || !file->second.failing) return;
        if (!next || file->second.retryAt < *next) next = file->second.retryAt;
    };
    for (const auto& [ticket, job] : pending) {
        if (def.holdUntilReleased && ticket > released) break;
        consider(job.file);
    }
    for (const auto& [channel, consumer] : consumers) {
        if (!consumer.deliveryPending) continue;
        consider(consumer.destination);
        if (home) consider(*home);
    }
    return next;
}

// Decides, under the lock, what the next round does; false means there is nothing to do yet. Files
// still in their retry pause are left out unless a waiter or the stop forces a try.
bool DurableWriter::CollectPlan(Plan& plan) {
    const bool force = retryNow || stopping;
    const Clock::time_point now = Clock::now();
    const auto blocked = [&](FileId id) {
        const FileState& file = files.at(id);
        return file.failing && !force && now < file.retryAt;
    };
    const auto target = [&](FileId id) {
        const FileState& file = files.at(id);
        plan.targets.try_emplace(id, Plan::Target{file.db, file.label, file.failing});
    };

    for (const auto& [ticket, job] : pending) {
        // Tickets rise through the map, so the first one held back ends the search.
        if (def.holdUntilReleased && ticket > released) break;
        if (blocked(job.file)) continue;
        // Only neighbours share a transaction, which keeps the order across files: jobs for files
        // 1, 1, 2, 1 become three runs. Jobs of a blocked file are skipped and do not split a run.
        if (plan.runs.empty() || plan.runs.back().file != job.file)
            plan.runs.push_back({job.file, {}});
        plan.runs.back().jobs.emplace_back(ticket, &job);
        target(job.file);
    }
    bool deliveryDue = false;
    if (home && !blocked(*home)) {
        for (const auto& [channel, consumer] : consumers) {
            if (blocked(consumer.destination)) continue;
            // Channels with nothing pending are listed too, because a row staged in this same
            // round may commit and then be handed over at once. They alone do not make a round
            // worth starting.
            plan.deliveries.push_back(
                {channel, consumer.destination, consumer.consumer, consumer.deliveryPending});
            deliveryDue = deliveryDue || consumer.deliveryPending;
            target(consumer.destination);
        }
        if (!plan.deliveries.empty()) {
            plan.home = home;
            target(*home);
        }
    }
    return !plan.runs.empty() || deliveryDue;
}

void DurableWriter::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        Plan plan;
        if (!CollectPlan(plan)) {
            if (stopping) return;
            if (const auto next = NextRetry()) {
                wake.wait_until(lock, *next);
            } else {
                // No wake-up is missed: the queue was checked under the same mutex that callers
                // hold when they change it, and the wait releases it atomically. A spurious wake
                // just collects again.
                wake.wait(lock);
            }
            continue;
        }
        retryNow = false;
        running = true;
        // Submit and Stage can add work during the slow part; it goes into the next round.
        lock.unlock();
        Outcome outcome;
        Execute(plan, outcome);
        lock.lock();
        Publish(plan, outcome);
        running = false;
        // All waiters are woken, since each has its own condition, and `running` is already false
        // for those that wait for it.
        done.notify_all();
    }
}

// Runs without the lock: the plan holds everything it needs, and nothing it
// points to changes while `running` is set.
void DurableWriter::Execute(Plan& plan, Outcome& outcome) {
    const auto fail = [&](FileId id, const std::string& message) {
        // Only the first failure of a streak is logged: a file that was already failing when the
        // plan was made stays quiet until it recovers.
        const bool first = outcome.failed.insert(id).second;
        if (first && !plan.targets.at(id).wasFailing) Log::Error("{}", message);
    };
    std::map<std::string, size_t> staged;

    for (const Plan::Run& run : plan.runs) {
        if (outcome.failed.contains(run.file)) continue; // its order holds: nothing later goes
        const Plan::Target& target = plan.targets.at(run.file);
        // IMMEDIATE takes the write lock at the start, so another connection's lock shows up
        // before any job has run.
        bool ok = ExecuteSql(target.db, "BEGIN IMMEDIATE");
        for (size_t i = 0; ok && i < run.jobs.size(); ++i)
            ok = run.jobs[i].second->work(target.db);
        ok = ok && ExecuteSql(target.db, "COMMIT");
        if (!ok) {
            // The message is read before the rollback, which would replace it on the connection.
            const std::string error = ErrorOf(target.db);
            RollBack(target.db);
            std::vector<std::string> whats;
            for (const auto& [ticket, job] : run.jobs)
                whats.push_back(job->what);
            fail(run.file, fmt::format("{}: cannot {} ({}); kept and tried again", target.label,
                                       ListWrites(whats), error));
            continue;
        }
        outcome.succeeded.insert(run.file);
        for (const auto& [ticket, job] : run.jobs) {
            outcome.committed.push_back(ticket);
            // Noted only after the commit, so a delivery never starts on account of a row that was
            // rolled back.
            if (!job->channel.empty()) ++staged[job->channel];
        }
    }

    for (const Plan::Delivery& delivery : plan.deliveries) {
        if (!delivery.pending && !staged.contains(delivery.channel)) continue;
        const FileId homeId = *plan.home;
        if (outcome.failed.contains(homeId) || outcome.failed.contains(delivery.destination)) {
            outcome.deliveryFailed.push_back(delivery.channel);
            continue;
        }
        sqlite3* homeDb = plan.targets.at(homeId).db;
        const Plan::Target& destination = plan.targets.at(delivery.destination);
        std::vector<OutboxRow> rows;
        if (!StoreOutbox::Pending(homeDb, delivery.channel, rows)) {
            fail(homeId, fmt::format("{}: cannot read the outbox ({}); tried again",
                                     plan.targets.at(homeId).label, ErrorOf(homeDb)));
            outcome.deliveryFailed.push_back(delivery.channel);
            continue;
        }
        // An empty outbox counts as delivered, which clears the pending flag and settles the unit
        // counted for rows of an earlier run.
        if (rows.empty()) {
            outcome.delivered.push_back(delivery.channel);
            continue;
        }
        bool ok = ExecuteSql(destination.db, "BEGIN IMMEDIATE");
        std::optional<std::string> last;
        // No value means the lookup failed and ends the try; an empty string matches no row, so
        // every row counts as fresh.
        if (ok) ok = (last = delivery.consumer->LastTaken(destination.db)).has_value();
        if (ok) {
            // Rows up to the last one taken are already there (a kill came
            // between taking them and clearing the outbox).
            size_t start = 0;
            // With tokens a, b, c waiting and b taken last, `start` becomes 2 and only c is handed
            // over. When the last token is not among the rows, `start` stays 0 and all of them go.
            for (size_t i = 0; !last->empty() && i < rows.size(); ++i) {
                if (rows[i].token == *last) start = i + 1;
            }
            const std::vector<OutboxRow> fresh(rows.begin() + static_cast<ptrdiff_t>(start),
                                               rows.end());
            ok = fresh.empty() || delivery.consumer->Take(destination.db, fresh);
        }
        ok = ok && ExecuteSql(destination.db, "COMMIT");
        if (!ok) {
            const std::string error = ErrorOf(destination.db);
            RollBack(destination.db);
            fail(delivery.destination,
                 fmt::format("{}: cannot take over {} rows from the outbox ({}); they wait there "
                             "and are tried again",
                             destination.label, rows.size(), error));
            outcome.deliveryFailed.push_back(delivery.channel);
            continue;
        }
        outcome.succeeded.insert(delivery.destination);
        outcome.delivered.push_back(delivery.channel);
        // The rows are cleared only after the destination has committed them. A kill in between
        // leaves them in both files, and the last taken token sorts that out; clearing first could
        // lose them.
        const bool cleared = ExecuteSql(homeDb, "BEGIN IMMEDIATE") &&
                             StoreOutbox::RemoveUpTo(homeDb, delivery.channel, rows.back().id) &&
                             ExecuteSql(homeDb, "COMMIT");
        if (!cleared) {
            const std::string error = ErrorOf(homeDb);
            RollBack(homeDb);
            fail(homeId, fmt::format("{}: cannot clear the outbox ({}); tried again",
                                     plan.targets.at(homeId).label, error));
            // The channel is now in both lists. Publish settles the rows, since the destination
            // has them, and then marks the delivery pending again so that the next round clears
            // the outbox.
            outcome.deliveryFailed.push_back(delivery.channel);
        }
    }

    for (FileId id : outcome.succeeded) {
        const Plan::Target& target = plan.targets.at(id);
        if (target.wasFailing && !outcome.failed.contains(id))
            Log::Info("{}: writing again; every kept write is now saved", target.label);
    }
}

// Applies a round to the shared state under the lock. Commits go first, deliveries next and failed
// deliveries last: a row staged and delivered in one round must be counted as undelivered before
// it is settled, and a failed clearing must leave its channel pending.
void DurableWriter::Publish(const Plan&, const Outcome& outcome) {
    for (StoreTicket ticket : outcome.committed) {
        const auto job = pending.find(ticket);
        if (job == pending.end()) continue;
        const auto consumer =
            job->second.channel.empty() ? consumers.end() : consumers.find(job->second.channel);
        // A row in the outbox is only halfway, so its destination keeps counting it. One staged
        // row goes from unsettled 1, undelivered 0 to 1 and 1 on commit, and to 0 and 0 on
        // delivery.
        if (consumer != consumers.end()) {
            ++consumer->second.undelivered;
            consumer->second.deliveryPending = true;
        } else if (const auto settles = files.find(job->second.settles);
                   settles != files.end() && settles->second.unsettled > 0) {
            --settles->second.unsettled;
        }
        pending.erase(job);
    }
    for (const std::string& channel : outcome.delivered) {
        const auto consumer = consumers.find(channel);
        if (consumer == consumers.end()) continue;
        const auto destination = files.find(consumer->second.destination);
        if (destination != files.end()) {
            destination->second.unsettled -=
                std::min(destination->second.unsettled, consumer->second.undelivered);
        }
        consumer->second.undelivered = 0;
        consumer->second.deliveryPending = false;
    }
    for (const std::string& channel : outcome.deliveryFailed) {
        const auto consumer = consumers.find(channel);
        if (consumer != consumers.end()) consumer->second.deliveryPending = true;
    }

    const Clock::time_point now = Clock::now();
    for (FileId id : outcome.failed) {
        const auto file = files.find(id);
        if (file == files.end()) continue;
        FileState& state = file->second;
        ++state.failures;
        state.failing = true;
        ++state.failedTries;
        // With the default delays the pauses run 500 ms, 1 s, 2 s and so on to 16 s; the seventh
        // failure in a row doubles to 32 s and is cut to 30 s. The loop stops at the limit, so a
        // long streak cannot overflow the delay.
        auto delay = def.firstRetryDelay;
        for (int i = 1; i < state.failedTries && delay < def.maxRetryDelay; ++i)
            delay *= 2;
        state.retryAt = now + std::min(delay, def.maxRetryDelay);
    }
    for (FileId id : outcome.succeeded) {
        const auto file = files.find(id);
        // A file that also failed in this round keeps its streak and its pause. `failures` is not
        // reset on success, because waiters compare it with the value they started from.
        if (file == files.end() || outcome.failed.contains(id)) continue;
        file->second.failing = false;
        file->second.failedTries = 0;
    }
}

} // namespace pombel
