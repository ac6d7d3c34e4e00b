#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/analytics/AnalyticsEvent.h"

struct sqlite3;

namespace pombel {

struct EventQueueDef {
    std::filesystem::path path;                   // usually <data folder>/events.db
    size_t maxQueued = 10'000;                    // newest kept; older queued events are dropped
    size_t maxSent = 1'000;                       // sent events kept as history
    bool readOnly = false;                        // for dumps: never creates or changes the file
    std::chrono::milliseconds busyTimeout{2'000}; // another process holds the file
};

// The one durable queue of analytics events, shared by every service, in a
// SQLite file (WAL, synchronous FULL): an event is on disk before Append
// returns, so a crash or a killed process loses nothing that was logged.
// Rows: id, service, name, parameters (JSON text), time (Unix ms), state
// ("queued" until a collector took it, then "sent"). Only bound parameters
// reach SQL. Main thread only.
class EventQueue {
public:
    static constexpr std::string_view DefaultFileName = "events.db";

    EventQueue() = default;
    ~EventQueue();
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    bool Create(const EventQueueDef& def);
    void Destroy();
    bool IsValid() const { return db != nullptr; }
    const EventQueueDef& Def() const { return def; }

    // Queues one event (parameters: a JSON object, or null for none), then
    // drops the oldest queued ones beyond maxQueued.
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

private:
    bool Execute(const char* sql, const char* what);
    bool Trim(EventState state, size_t keep);
    std::vector<StoredEvent> Read(const char* sql, std::optional<int64_t> limit) const;
    void Fail(const char* what) const;

    sqlite3* db = nullptr;
    EventQueueDef def;
    bool warnedFull = false;
};

} // namespace pombel
