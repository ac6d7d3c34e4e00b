#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/storage/ServerRecords.h"

struct sqlite3;

namespace pombel::server {

// Unix milliseconds; tests give a fixed one.
using ServerClock = std::function<int64_t()>;
int64_t SystemClockMs();

struct ServerDatabaseDef {
    std::filesystem::path path;
    // For reports: never creates, changes or lays out the file.
    bool readOnly = false;
    // How long a write waits for another connection (a report) holding the file.
    std::chrono::milliseconds busyTimeout{5'000};
    ServerClock clock = SystemClockMs; // stamps what arrives
};

struct StoredFeedback {
    int64_t id = 0;
    int64_t receivedMs = 0;
    FeedbackEntry entry;
};

// Events grouped by the values of some of their parameters; a parameter an
// event does not have reads as nothing.
struct ParameterGroup {
    std::vector<std::optional<std::string>> values; // one per key asked for
    int64_t count = 0;
};

struct NameCount {
    std::string name;
    int64_t count = 0;
};

// What the server keeps, in one SQLite file of its own (WAL, synchronous
// FULL: an answer of 2xx means it is on disk). Tables `feedback` and
// `events`, marked with ApplicationId and LayoutVersion; values reach SQL
// only as bound parameters. Open refuses, and leaves untouched, a file that
// is not a database, another program's database or one a newer server
// laid out. Safe to use from the HTTP threads at once (one connection,
// serialised).
class ServerDatabase {
public:
    static constexpr int32_t ApplicationId = 0x504D5356; // "PMSV"
    static constexpr int32_t LayoutVersion = 1;

    ServerDatabase() = default;
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    // False with the reason in Error().
    bool Open(const ServerDatabaseDef& def);
    void Close();
    bool IsOpen() const { return db != nullptr; }
    const std::string& Error() const { return error; }

    // The new row's id, or nothing (logged) when it could not be stored.
    std::optional<int64_t> AddFeedback(const FeedbackEntry& entry);
    // All of the batch in one transaction, or none of it (logged).
    bool AddEvents(const std::vector<ReceivedEvent>& events, std::string_view appId);

    int64_t FeedbackCount() const;
    std::vector<NameCount> FeedbackCountsByType() const;
    // Newest first.
    std::vector<StoredFeedback> LatestFeedback(size_t limit) const;
    int64_t EventCount() const;
    // Sorted by name.
    std::vector<NameCount> EventCountsByName() const;
    // Events named `name` grouped by the given parameter keys, sorted by
    // the values.
    std::vector<ParameterGroup> GroupByParameters(std::string_view name,
                                                  const std::vector<std::string>& keys) const;
    // When the first and the last event or form arrived; nothing when none did.
    std::optional<std::pair<int64_t, int64_t>> ReceivedRange() const;

private:
    bool Fail(std::string why);
    bool CheckLayout(bool& empty);
    bool CreateLayout();

    ServerDatabaseDef def;
    sqlite3* db = nullptr;
    std::string error;
    mutable std::mutex mutex;
};

} // namespace pombel::server
