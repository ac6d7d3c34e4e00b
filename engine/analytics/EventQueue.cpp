#include "engine/analytics/EventQueue.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "engine/core/Log.h"

namespace pombel {

namespace {

constexpr int SchemaVersion = 1;

constexpr const char* CreateSchema = R"sql(
CREATE TABLE IF NOT EXISTS events (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    service TEXT NOT NULL,
    name TEXT NOT NULL,
    parameters TEXT NOT NULL,
    time INTEGER NOT NULL,
    state TEXT NOT NULL CHECK (state IN ('queued', 'sent'))
);
CREATE INDEX IF NOT EXISTS events_by_state ON events (state, id);
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
)sql";

constexpr const char* SelectColumns =
    "SELECT id, service, name, parameters, time, state FROM events";

// One prepared statement, finalised on scope exit.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        ok = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK;
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return ok; }
    void Bind(int index, std::string_view text) {
        sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    void Bind(int index, int64_t value) { sqlite3_bind_int64(stmt, index, value); }
    int Step() { return sqlite3_step(stmt); }
    void Reset() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    int64_t Int(int column) const { return sqlite3_column_int64(stmt, column); }
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)))
                    : std::string();
    }

private:
    sqlite3_stmt* stmt = nullptr;
    bool ok = false;
};

} // namespace

EventQueue::~EventQueue() {
    Destroy();
}

void EventQueue::Fail(const char* what) const {
    Log::Error("Event queue {}: {} failed: {}", def.path.string(), what,
               db ? sqlite3_errmsg(db) : "not open");
}

bool EventQueue::Execute(const char* sql, const char* what) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    Fail(what);
    return false;
}

bool EventQueue::Create(const EventQueueDef& queueDef) {
    Destroy();
    def = queueDef;
    warnedFull = false;
    if (def.path.empty()) {
        Log::Error("Event queue: no file given");
        return false;
    }
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (def.readOnly) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(def.path, ec)) {
            Log::Error("Event queue {}: no such file", def.path.string());
            return false;
        }
        flags = SQLITE_OPEN_READONLY;
    } else if (def.path.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(def.path.parent_path(), ec);
    }
    if (sqlite3_open_v2(def.path.string().c_str(), &db, flags, nullptr) != SQLITE_OK) {
        Fail("open");
        sqlite3_close(db);
        db = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db, static_cast<int>(def.busyTimeout.count()));

    int version = 0;
    {
        Statement read(db, "PRAGMA user_version");
        if (!read.Ok() || read.Step() != SQLITE_ROW) {
            Fail("read schema version");
            Destroy();
            return false;
        }
        version = static_cast<int>(read.Int(0));
    }
    if (version > SchemaVersion) {
        Log::Error("Event queue {}: written by a newer version (schema {}); left untouched",
                   def.path.string(), version);
        Destroy();
        return false;
    }
    if (def.readOnly) {
        if (version < SchemaVersion) {
            Log::Error("Event queue {}: not an event queue", def.path.string());
            Destroy();
            return false;
        }
        return true;
    }

    // WAL keeps readers (a dump) from blocking the game; FULL makes every
    // commit durable before it returns.
    {
        Statement journal(db, "PRAGMA journal_mode=WAL");
        if (!journal.Ok() || journal.Step() != SQLITE_ROW || journal.Text(0) != "wal") {
            Log::Warning("Event queue {}: write-ahead log unavailable, using the default journal",
                         def.path.string());
        }
    }
    if (!Execute("PRAGMA synchronous=FULL", "set synchronous") ||
        !Execute(CreateSchema, "create schema") ||
        !Execute(("PRAGMA user_version=" + std::to_string(SchemaVersion)).c_str(),
                 "set schema version")) {
        Destroy();
        return false;
    }
    return true;
}

void EventQueue::Destroy() {
    if (!db) return;
    sqlite3_close(db);
    db = nullptr;
}

bool EventQueue::Append(std::string_view service, std::string_view name,
                        const nlohmann::json& parameters, int64_t timeMs) {
    // No parameters is an empty object; every stored row holds an object.
    const std::string parametersText =
        parameters.is_null() ? std::string("{}") : DumpJson(parameters);
    if (!parameters.is_null() && !parameters.is_object()) {
        Log::Error("Event queue: parameters of event {} are not a JSON object: {}", name,
                   parametersText);
        return false;
    }
    if (!db || def.readOnly) {
        Log::Error("Event queue: not open; event {} {} lost", name, parametersText);
        return false;
    }
    if (!Execute("BEGIN IMMEDIATE", "begin")) {
        Log::Error("Event queue: event {} {} lost", name, parametersText);
        return false;
    }
    Statement insert(db, "INSERT INTO events (service, name, parameters, time, state) "
                         "VALUES (?1, ?2, ?3, ?4, 'queued')");
    bool ok = insert.Ok();
    if (ok) {
        insert.Bind(1, service);
        insert.Bind(2, name);
        insert.Bind(3, parametersText);
        insert.Bind(4, timeMs);
        ok = insert.Step() == SQLITE_DONE;
    }
    if (!ok) Fail("insert");
    ok = ok && Trim(EventState::Queued, def.maxQueued);
    if (!ok || !Execute("COMMIT", "commit")) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        Log::Error("Event queue: event {} {} lost", name, parametersText);
        return false;
    }
    return true;
}

bool EventQueue::Trim(EventState state, size_t keep) {
    const size_t count = Count(state);
    if (count <= keep) return true;
    const auto excess = static_cast<int64_t>(count - keep);
    Statement drop(db, "DELETE FROM events WHERE id IN "
                       "(SELECT id FROM events WHERE state = ?1 ORDER BY id LIMIT ?2)");
    if (!drop.Ok()) {
        Fail("trim");
        return false;
    }
    drop.Bind(1, EventStateName(state));
    drop.Bind(2, excess);
    if (drop.Step() != SQLITE_DONE) {
        Fail("trim");
        return false;
    }
    if (state == EventState::Queued && !warnedFull) {
        warnedFull = true;
        Log::Warning("Event queue holds more than {} unsent events; dropping the oldest",
                     def.maxQueued);
    }
    return true;
}

std::vector<StoredEvent> EventQueue::Read(const char* sql, std::optional<int64_t> limit) const {
    std::vector<StoredEvent> events;
    if (!db) return events;
    Statement select(db, sql);
    if (!select.Ok()) {
        Fail("read");
        return events;
    }
    if (limit) select.Bind(1, *limit);
    bool warned = false;
    int rc = SQLITE_ROW;
    while ((rc = select.Step()) == SQLITE_ROW) {
        StoredEvent event;
        event.id = select.Int(0);
        event.service = select.Text(1);
        event.name = select.Text(2);
        const std::string text = select.Text(3);
        event.parameters = nlohmann::json::parse(text, nullptr, false);
        if (!event.parameters.is_object()) {
            // Keep what is there rather than lose it; the collector sees the raw text.
            if (!warned) {
                Log::Warning("Event queue: event {} has unreadable parameters", event.id);
                warned = true;
            }
            event.parameters = text;
        }
        event.time = select.Int(4);
        event.state = select.Text(5) == "sent" ? EventState::Sent : EventState::Queued;
        events.push_back(std::move(event));
    }
    if (rc != SQLITE_DONE) Fail("read");
    return events;
}

std::vector<StoredEvent> EventQueue::Queued(size_t limit) const {
    const std::string sql =
        std::string(SelectColumns) + " WHERE state = 'queued' ORDER BY id LIMIT ?1";
    return Read(sql.c_str(), static_cast<int64_t>(limit));
}

std::vector<StoredEvent> EventQueue::All() const {
    const std::string sql = std::string(SelectColumns) + " ORDER BY id";
    return Read(sql.c_str(), std::nullopt);
}

bool EventQueue::MarkSent(const std::vector<int64_t>& ids) {
    if (!db || def.readOnly) return false;
    if (!Execute("BEGIN IMMEDIATE", "begin")) return false;
    Statement update(db, "UPDATE events SET state = 'sent' WHERE id = ?1 AND state = 'queued'");
    bool ok = update.Ok();
    for (size_t i = 0; ok && i < ids.size(); ++i) {
        update.Reset();
        update.Bind(1, ids[i]);
        ok = update.Step() == SQLITE_DONE;
    }
    if (!ok) Fail("mark sent");
    ok = ok && Trim(EventState::Sent, def.maxSent);
    if (!ok || !Execute("COMMIT", "commit")) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

size_t EventQueue::Count(EventState state) const {
    if (!db) return 0;
    Statement count(db, "SELECT COUNT(*) FROM events WHERE state = ?1");
    if (!count.Ok()) return 0;
    count.Bind(1, EventStateName(state));
    return count.Step() == SQLITE_ROW ? static_cast<size_t>(count.Int(0)) : 0;
}

std::optional<std::string> EventQueue::Meta(std::string_view key) const {
    if (!db) return std::nullopt;
    Statement select(db, "SELECT value FROM meta WHERE key = ?1");
    if (!select.Ok()) return std::nullopt;
    select.Bind(1, key);
    if (select.Step() != SQLITE_ROW) return std::nullopt;
    return select.Text(0);
}

bool EventQueue::SetMeta(std::string_view key, std::string_view value) {
    if (!db || def.readOnly) return false;
    Statement upsert(db, "INSERT INTO meta (key, value) VALUES (?1, ?2) "
                         "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    if (!upsert.Ok()) {
        Fail("write meta");
        return false;
    }
    upsert.Bind(1, key);
    upsert.Bind(2, value);
    if (upsert.Step() != SQLITE_DONE) {
        Fail("write meta");
        return false;
    }
    return true;
}

} // namespace pombel
