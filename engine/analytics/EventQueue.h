#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/analytics/AnalyticsEvent.h"
#include "engine/store/DurableWriter.h"
#include "engine/store/StoreOutbox.h"

struct sqlite3;

namespace pombel {

struct EventQueueDef {
    std::filesystem::path path;                   // usually <data folder>/events.db
    size_t maxQueued = 10'000;                    // newest kept; older queued events are dropped
    size_t maxSent = 1'000;                       // sent events kept as history
    bool readOnly = false;                        // for dumps: never creates or changes the file
    std::chrono::milliseconds busyTimeout{2'000}; // another process holds the file
    // The writer thread to commit on. Shared with the store (the app does
    // so), events commit in the store's own transactions through its outbox,
    // in order with the counters they report. None: the queue starts its own.
    std::shared_ptr<DurableWriter> writer = nullptr;
    // Names this queue's rows in the store's outbox.
    std::string outboxChannel = "events";
};

// The one durable queue of analytics events, shared by every service, in a
// SQLite file (WAL, synchronous FULL). Append hands the event to the writer
// thread and returns; the event is durable once committed (Flush waits for
// it), and a committed event survives a crash or a killed process. Rows: id,
// service, name, parameters (JSON text), time (Unix ms), state ("queued"
// until a collector took it, then "sent"). Only bound parameters reach SQL.
//
// Reads (Queued, All, Count) see every earlier write: with writes pending
// they wait for the writer, so frame code asks HasPendingWrites first. Meta
// reads come from memory. Create moves a damaged file (not a database,
// integrity check failed, not an event queue, written by a newer version)
// aside to "<file>.corrupt-<N>" with its side files, logs one error and
// starts a fresh queue; the old file is kept. Main thread only.
class EventQueue final : private OutboxConsumer {
public:
    static constexpr std::string_view DefaultFileName = "events.db";

    EventQueue() = default;
    ~EventQueue() override;
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    bool Create(const EventQueueDef& def);
    // Waits for the pending writes, then closes.
    void Destroy();
    bool IsValid() const { return reader != nullptr; }
    const EventQueueDef& Def() const { return def; }
    // Where the last Create moved a damaged file; empty when it moved none.
    const std::filesystem::path& MovedAsidePath() const { return movedAside; }

    // Queues one event (parameters: a JSON object, or null for none); the
    // oldest queued ones beyond maxQueued are dropped as it commits. False
    // (logged, the event is lost) when it cannot be queued at all.
    bool Append(std::string_view service, std::string_view name, const nlohmann::json& parameters,
                int64_t timeMs);
    // Oldest first.
    std::vector<StoredEvent> Queued(size_t limit) const;
    std::vector<StoredEvent> All() const;
    // Marks the events sent (ids no longer queued are skipped), then drops
    // the oldest sent ones beyond maxSent.
    bool MarkSent(const std::vector<int64_t>& ids);
    size_t Count(EventState state) const;

    // Small named values kept with the queue (e.g. the first start).
    std::optional<std::string> Meta(std::string_view key) const;
    bool SetMeta(std::string_view key, std::string_view value);

    // Writes not yet in the file (reads would wait for them).
    bool HasPendingWrites() const;
    // Waits until every write so far is in the file; false when the writer
    // cannot write it just now (logged; it stays queued).
    bool Flush() const;

private:
    enum class Check { Usable, Damaged, Unreadable };

    bool OpenWritable();
    bool OpenReadOnly();
    Check OpenChecked(int flags, sqlite3*& db, std::string& problem) const;
    bool SetUp(sqlite3* db);
    bool LoadMeta(sqlite3* db);
    StoreTicket Submit(std::string what, DurableWriter::Work work);
    void Settle() const;
    std::vector<StoredEvent> Read(const char* sql, std::optional<int64_t> limit) const;

    // OutboxConsumer, on the writer thread.
    std::optional<std::string> LastTaken(sqlite3* db) override;
    bool Take(sqlite3* db, const std::vector<OutboxRow>& rows) override;
    bool Trim(sqlite3* db, EventState state, size_t keep);

    EventQueueDef def;
    std::filesystem::path movedAside;
    sqlite3* reader = nullptr; // main-thread reads; the writer has its own connection
    std::shared_ptr<DurableWriter> writer;
    DurableWriter::FileId file = 0;
    std::map<std::string, std::string, std::less<>> meta;
    bool warnedFull = false; // writer thread
};

} // namespace pombel
