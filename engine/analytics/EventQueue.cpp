/*
 * Stores analytics events and a few named values in a SQLite file, with one connection for
 * writing, handed to a DurableWriter, and another for reading. Append stages an event as JSON on
 * the writer's outbox channel; Take inserts staged rows as queued; Queued reads them back and
 * MarkSent turns them to sent, while Trim limits how many of each state stay. Create comes first
 * and checks the file before use, moving a damaged one aside when writing is wanted. A read-only
 * queue has a reader but no writer, which is how the changing calls know to refuse.
 */
#include "engine/analytics/EventQueue.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/store/SqlStatement.h"
#include "engine/store/StoreFile.h"
#include "engine/store/StoreQuarantine.h"

namespace pombel {

namespace {

constexpr int SchemaVersion = 1;

// AUTOINCREMENT does not hand out an id again after its row is deleted, so ordering by id is
// ordering by insertion; reads and trimming depend on that. IF NOT EXISTS lets the script run
// again over a partly created file.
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

// The columns each table must have, in order; anything else is not ours.
struct TableLayout {
    const char* name;
    std::vector<std::string> columns;
};
const std::array<TableLayout, 2> Tables = {{
    {"events", {"id", "service", "name", "parameters", "time", "state"}},
    {"meta", {"key", "value"}},
}};
constexpr const char* SequenceTable = "sqlite_sequence"; // kept by AUTOINCREMENT

// Read picks columns by position, 0 for id to 5 for state, so this order and the indexes there
// must change together.
constexpr const char* SelectColumns =
    "SELECT id, service, name, parameters, time, state FROM events";
constexpr const char* InsertSql = "INSERT INTO events (service, name, parameters, time, state) "
                                  "VALUES (?1, ?2, ?3, ?4, 'queued')";
constexpr const char* UpsertMetaSql = "INSERT INTO meta (key, value) VALUES (?1, ?2) "
                                      "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
// The token of the last outbox row this file took over.
constexpr const char* OutboxTokenKey = "store_outbox_last_token";
// How much of an unreadable staged row a log line shows.
constexpr size_t LoggedPayloadChars = 200;
// Extended result codes keep the primary code in their low byte.
constexpr int PrimaryResultCodeMask = 0xff;

// With extended codes on, SQLITE_CORRUPT_INDEX arrives as 779; 779 & 0xff gives 11, which is
// SQLITE_CORRUPT, so such variants count as damage too. A busy or permission error does not.
bool IsDamage(int code) {
    const int primary = code & PrimaryResultCodeMask;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string ErrorOf(sqlite3* db) {
    return db != nullptr ? sqlite3_errmsg(db) : "not open";
}

bool UpsertMeta(sqlite3* db, std::string_view key, std::string_view value) {
    SqlStatement upsert(db, UpsertMetaSql);
    return upsert.Ok() && upsert.Bind(1, key) == SQLITE_OK && upsert.Bind(2, value) == SQLITE_OK &&
           upsert.Step() == SQLITE_DONE;
}

} // namespace

EventQueue::~EventQueue() {
    Destroy();
}

bool EventQueue::Create(const EventQueueDef& queueDef) {
    Destroy();
    def = queueDef;
    warnedFull = false;
    movedAside.clear();
    if (def.path.empty()) {
        Log::Error("Event queue: no file given");
        return false;
    }
    return def.readOnly ? OpenReadOnly() : OpenWritable();
}

// On Usable the caller gets an open connection and has to close it or hand it on; the other
// results come with a reason in problem. Damaged is the one verdict that lets OpenWritable move
// the file aside, so failures that may pass, such as a lock, come back as Unreadable.
EventQueue::Check EventQueue::OpenChecked(int flags, sqlite3*& db, std::string& problem) const {
    const auto fail = [&](int code, std::string_view during) {
        // The message is fetched before closing because it belongs to the connection.
        // sqlite3_close_v2 copes with a statement still alive in the calling scope: the connection
        // is released once that statement is finalised.
        problem = fmt::format("{}: {}", during, ErrorOf(db));
        sqlite3_close_v2(db);
        db = nullptr;
        return IsDamage(code) ? Check::Damaged : Check::Unreadable;
    };
    const auto damaged = [&](std::string why) {
        problem = std::move(why);
        sqlite3_close_v2(db);
        db = nullptr;
        return Check::Damaged;
    };
    int code = SQLITE_OK;
    if (def.readOnly) {
        // The store's way of reading, which also works in a read-only folder.
        const StoreFileResult opened = StoreFile::OpenForReading(def.path, db);
        if (!opened.Ok()) {
            problem = "cannot read it: " + opened.message;
            return opened.IsDamage() ? Check::Damaged : Check::Unreadable;
        }
    } else if ((code = sqlite3_open_v2(def.path.c_str(), &db, flags, nullptr)) != SQLITE_OK) {
        return fail(code, "cannot open it");
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, static_cast<int>(def.busyTimeout.count()));

    std::vector<std::string> findings;
    {
        SqlStatement check(db, "PRAGMA quick_check");
        if (!check.Ok()) return fail(sqlite3_extended_errcode(db), "cannot read it");
        while ((code = check.Step()) == SQLITE_ROW)
            findings.push_back(check.Text(0));
        if (code != SQLITE_DONE) return fail(code, "cannot read it");
    }
    // A sound database answers with the single row "ok"; otherwise the rows describe problems, and
    // the first goes into the reason with its line breaks flattened.
    if (findings.size() != 1 || findings.front() != "ok") {
        std::string finding = findings.empty() ? std::string("no answer") : findings.front();
        std::replace(finding.begin(), finding.end(), '\n', ' ');
        return damaged("integrity check failed: " + finding);
    }
    int64_t version = 0;
    std::vector<std::string> tables;
    {
        SqlStatement read(db, "PRAGMA user_version");
        if (!read.Ok() || read.Step() != SQLITE_ROW) {
            return fail(sqlite3_extended_errcode(db), "cannot read it");
        }
        version = read.Int(0);
        SqlStatement list(db, "SELECT name FROM sqlite_schema WHERE type = 'table'");
        while (list.Ok() && (code = list.Step()) == SQLITE_ROW)
            tables.push_back(list.Text(0));
        if (!list.Ok() || code != SQLITE_DONE) {
            return fail(sqlite3_extended_errcode(db), "cannot read it");
        }
    }
    if (version > SchemaVersion) {
        return damaged(fmt::format("written by a newer version (schema {})", version));
    }
    if (version < 0) return damaged(fmt::format("not an event queue (schema {})", version));
    // Counts the recognised tables. Version 1 needs both; a writable file at version 0 may hold
    // none, one or both, because SetUp creates what is absent; a read-only file needs both at
    // either version, as nothing can be created in it.
    size_t ours = 0;
    for (const std::string& table : tables) {
        // AUTOINCREMENT makes SQLite add this table itself; without the skip, the queue's own
        // files would be refused as foreign.
        if (table == SequenceTable) continue;
        const auto layout = std::find_if(Tables.begin(), Tables.end(),
                                         [&](const TableLayout& t) { return table == t.name; });
        if (layout == Tables.end()) {
            return damaged(fmt::format("not an event queue (it holds a table \"{}\")", table));
        }
        std::vector<std::string> columns;
        SqlStatement info(db, fmt::format("PRAGMA table_info({})", layout->name).c_str());
        while (info.Ok() && info.Step() == SQLITE_ROW)
            columns.push_back(info.Text(1));
        if (columns != layout->columns) {
            return damaged(fmt::format("the {} table has an unexpected layout", layout->name));
        }
        ++ours;
    }
    // Version 0 is a file this code was creating when it stopped.
    if ((version == SchemaVersion || def.readOnly) && ours != Tables.size()) {
        return damaged("not an event queue");
    }
    return Check::Usable;
}

bool EventQueue::OpenReadOnly() {
    std::error_code error;
    if (!std::filesystem::is_regular_file(def.path, error)) {
        Log::Error("Event queue {}: no such file", def.path.string());
        return false;
    }
    sqlite3* db = nullptr;
    std::string problem;
    if (OpenChecked(SQLITE_OPEN_READONLY, db, problem) != Check::Usable) {
        Log::Error("Event queue {}: cannot be read ({}); left untouched", def.path.string(),
                   problem);
        return false;
    }
    if (!LoadMeta(db)) {
        sqlite3_close_v2(db);
        return false;
    }
    reader = db;
    return true;
}

bool EventQueue::OpenWritable() {
    std::error_code error;
    if (def.path.has_parent_path())
        std::filesystem::create_directories(def.path.parent_path(), error);
    constexpr int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    std::string problem;
    Check check = OpenChecked(flags, db, problem);
    if (check == Check::Damaged && StoreQuarantine::AnyExists(def.path)) {
        std::string moveError;
        if (const auto moved = StoreQuarantine::MoveAside(def.path, moveError)) {
            movedAside = *moved;
            Log::Error("Event queue {} could not be used ({}); moved it to {} and started a fresh "
                       "queue",
                       def.path.string(), problem, movedAside.string());
            // With the old file out of the way, the CREATE flag makes an empty one, which passes
            // the checks at version 0 and is filled by SetUp.
            check = OpenChecked(flags, db, problem);
        } else {
            problem = fmt::format("{}; cannot move it aside ({})", problem, moveError);
        }
    }
    if (check != Check::Usable) {
        Log::Error("Event queue {}: cannot be opened ({}); events are not recorded",
                   def.path.string(), problem);
        return false;
    }
    if (!SetUp(db) || !LoadMeta(db)) {
        sqlite3_close_v2(db);
        return false;
    }
    // Reads only, beside the writer's connection: the log lets them run while it commits.
    if (sqlite3_open_v2(def.path.c_str(), &reader, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        Log::Error("Event queue {}: cannot be opened for reading ({})", def.path.string(),
                   ErrorOf(reader));
        sqlite3_close_v2(reader);
        reader = nullptr;
        sqlite3_close_v2(db);
        return false;
    }
    sqlite3_busy_timeout(reader, static_cast<int>(def.busyTimeout.count()));
    writer = def.writer ? def.writer : std::make_shared<DurableWriter>();
    file = writer->AddFile(db, "Event queue " + def.path.string());
    // Comes after SetUp because Take and LastTaken need the events and meta tables.
    writer->SetOutboxConsumer(def.outboxChannel, file, this);
    return true;
}

bool EventQueue::SetUp(sqlite3* db) {
    // WAL keeps readers (a dump) from blocking the game; FULL makes every
    // commit durable before the writer reports it.
    {
        SqlStatement journal(db, "PRAGMA journal_mode=WAL");
        if (!journal.Ok() || journal.Step() != SQLITE_ROW || journal.Text(0) != "wal") {
            Log::Warning("Event queue {}: write-ahead log unavailable, using the default journal",
                         def.path.string());
        }
    }
    int64_t version = 0;
    {
        SqlStatement read(db, "PRAGMA user_version");
        if (read.Ok() && read.Step() == SQLITE_ROW) version = read.Int(0);
    }
    const std::string setVersion = "PRAGMA user_version=" + std::to_string(SchemaVersion);
    // The synchronous setting belongs to the connection and is made on each open, while schema and
    // version stay in the file. The version goes last: if the run stops after CreateSchema, the
    // file is still at 0, and the next open repeats the script, which changes nothing, and then
    // sets 1.
    if (!ExecuteSql(db, "PRAGMA synchronous=FULL") ||
        (version != SchemaVersion &&
         (!ExecuteSql(db, CreateSchema) || !ExecuteSql(db, setVersion.c_str())))) {
        Log::Error("Event queue {}: cannot be set up: {}", def.path.string(), ErrorOf(db));
        return false;
    }
    return true;
}

// Reads the whole table into memory, so Meta needs no query. Afterwards only SetMeta updates that
// copy: an outbox token written by Take does not reach it, which is why LastTaken asks the file.
bool EventQueue::LoadMeta(sqlite3* db) {
    meta.clear();
    SqlStatement select(db, "SELECT key, value FROM meta");
    int code = SQLITE_ROW;
    while (select.Ok() && (code = select.Step()) == SQLITE_ROW)
        meta[select.Text(0)] = select.Text(1);
    if (select.Ok() && code == SQLITE_DONE) return true;
    Log::Error("Event queue {}: cannot read its values: {}", def.path.string(), ErrorOf(db));
    return false;
}

// Also runs on an object that was never opened: the writer is tested first and sqlite3_close_v2
// accepts null. The wait comes before the removal because work submitted by MarkSent captures this
// and uses it when it runs.
void EventQueue::Destroy() {
    if (writer) {
        writer->WaitSettled(file);
        writer->RemoveFile(file);
        writer.reset();
        file = 0;
    }
    sqlite3_close_v2(reader);
    reader = nullptr;
    meta.clear();
}

StoreTicket EventQueue::Submit(std::string what, DurableWriter::Work work) {
    return writer->Submit(file, std::move(what), std::move(work));
}

// True means the event was staged, not that it is in the table; Take puts it there. Null
// parameters are stored as {}, while an array such as [1,2] is refused with an error.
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
    if (!IsValid() || !writer) {
        Log::Error("Event queue: not open; event {} {} lost", name, parametersText);
        return false;
    }
    // The parameters travel as a string holding JSON, not as a nested object, because Take expects
    // a string and stores it unparsed.
    const nlohmann::json row = {
        {"name", name}, {"parameters", parametersText}, {"service", service}, {"time", timeMs}};
    return writer->Stage(def.outboxChannel, fmt::format("queue the event {}", name),
                         DumpJson(row)) != 0;
}

// Gives three answers: the stored token, an empty string when none has been stored yet, and
// nullopt when the file could not be asked. The last two must stay apart, or a failed read would
// look like a fresh file.
std::optional<std::string> EventQueue::LastTaken(sqlite3* db) {
    SqlStatement select(db, "SELECT value FROM meta WHERE key = ?1");
    if (!select.Ok() || select.Bind(1, OutboxTokenKey) != SQLITE_OK) return std::nullopt;
    const int code = select.Step();
    if (code == SQLITE_ROW) return select.Text(0);
    if (code == SQLITE_DONE) return std::string();
    return std::nullopt;
}

// Inserts the batch, trims the queue, then records the last row's token, so the token is not
// written ahead of the rows it stands for. Everything goes through the connection passed in, and
// no transaction is opened here. The first failed statement ends it with false.
bool EventQueue::Take(sqlite3* db, const std::vector<OutboxRow>& rows) {
    SqlStatement insert(db, InsertSql);
    if (!insert.Ok()) return false;
    for (const OutboxRow& row : rows) {
        // The false argument turns a parse error into a discarded value instead of an exception;
        // that value is not an object, so the row counts as unreadable. Below, each contains
        // precedes its lookup because operator[] on a const object needs the key to exist.
        const auto event = nlohmann::json::parse(row.payload, nullptr, false);
        const bool readable = event.is_object() && event.contains("name") &&
                              event["name"].is_string() && event.contains("parameters") &&
                              event["parameters"].is_string() && event.contains("service") &&
                              event["service"].is_string() && event.contains("time") &&
                              event["time"].is_number_integer();
        if (!readable) {
            // Dropped rather than retried forever: it would hold back every later event.
            Log::Error("Event queue {}: a staged event is unreadable and is dropped: {}",
                       def.path.string(), row.payload.substr(0, LoggedPayloadChars));
            continue;
        }
        insert.Reset();
        if (insert.Bind(1, event["service"].get<std::string>()) != SQLITE_OK ||
            insert.Bind(2, event["name"].get<std::string>()) != SQLITE_OK ||
            insert.Bind(3, event["parameters"].get<std::string>()) != SQLITE_OK ||
            insert.Bind(4, event["time"].get<int64_t>()) != SQLITE_OK ||
            insert.Step() != SQLITE_DONE) {
            return false;
        }
    }
    if (!Trim(db, EventState::Queued, def.maxQueued)) return false;
    return rows.empty() || rows.back().token.empty() ||
           UpsertMeta(db, OutboxTokenKey, rows.back().token);
}

// Deletes the oldest events of one state beyond keep: with 1003 rows and a keep of 1000, the three
// lowest ids go. Take calls it for queued events, MarkSent for sent ones.
bool EventQueue::Trim(sqlite3* db, EventState state, size_t keep) {
    SqlStatement count(db, "SELECT COUNT(*) FROM events WHERE state = ?1");
    if (!count.Ok() || count.Bind(1, EventStateName(state)) != SQLITE_OK ||
        count.Step() != SQLITE_ROW) {
        return false;
    }
    const auto total = static_cast<size_t>(count.Int(0));
    if (total <= keep) return true;
    SqlStatement drop(db, "DELETE FROM events WHERE id IN "
                          "(SELECT id FROM events WHERE state = ?1 ORDER BY id LIMIT ?2)");
    if (!drop.Ok() || drop.Bind(1, EventStateName(state)) != SQLITE_OK ||
        drop.Bind(2, static_cast<int64_t>(total - keep)) != SQLITE_OK ||
        drop.Step() != SQLITE_DONE) {
        return false;
    }
    if (state == EventState::Queued && !warnedFull) {
        warnedFull = true;
        Log::Warning("Event queue holds more than {} unsent events; dropping the oldest",
                     def.maxQueued);
    }
    return true;
}

void EventQueue::Settle() const {
    if (writer) writer->WaitSettled(file);
}

bool EventQueue::HasPendingWrites() const {
    return writer && writer->HasUnsettled(file);
}

bool EventQueue::Flush() const {
    return !writer || writer->WaitSettled(file);
}

// Waits for pending writes first, since the reader connection sees only what has been committed.
// An empty result can mean no events, no open file or a failed query; if a step fails midway, the
// rows read so far are still returned.
std::vector<StoredEvent> EventQueue::Read(const char* sql, std::optional<int64_t> limit) const {
    std::vector<StoredEvent> events;
    if (!reader) return events;
    Settle();
    SqlStatement select(reader, sql);
    if (!select.Ok()) {
        Log::Error("Event queue {}: read failed: {}", def.path.string(), ErrorOf(reader));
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
    if (rc != SQLITE_DONE)
        Log::Error("Event queue {}: read failed: {}", def.path.string(), ErrorOf(reader));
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

// True means the update was accepted or there was nothing to do; the rows change when the writer
// runs the work, so ids and keep are copied into it. An id that is repeated, already sent or
// trimmed away matches no row, and the step still succeeds.
bool EventQueue::MarkSent(const std::vector<int64_t>& ids) {
    if (!IsValid() || !writer) return false;
    if (ids.empty()) return true;
    const size_t keep = def.maxSent;
    return Submit(fmt::format("mark {} events sent", ids.size()), [this, ids, keep](sqlite3* db) {
               SqlStatement update(
                   db, "UPDATE events SET state = 'sent' WHERE id = ?1 AND state = 'queued'");
               if (!update.Ok()) return false;
               for (const int64_t id : ids) {
                   update.Reset();
                   if (update.Bind(1, id) != SQLITE_OK || update.Step() != SQLITE_DONE)
                       return false;
               }
               return Trim(db, EventState::Sent, keep);
           }) != 0;
}

size_t EventQueue::Count(EventState state) const {
    if (!reader) return 0;
    Settle();
    SqlStatement count(reader, "SELECT COUNT(*) FROM events WHERE state = ?1");
    if (!count.Ok() || count.Bind(1, EventStateName(state)) != SQLITE_OK) return 0;
    return count.Step() == SQLITE_ROW ? static_cast<size_t>(count.Int(0)) : 0;
}

std::optional<std::string> EventQueue::Meta(std::string_view key) const {
    const auto found = meta.find(key);
    if (found == meta.end()) return std::nullopt;
    return found->second;
}

// Meta sees the new value at once, ahead of the write. Key and value are copied into the work
// because the views may no longer be valid when it runs.
bool EventQueue::SetMeta(std::string_view key, std::string_view value) {
    if (!IsValid() || !writer) return false;
    meta[std::string(key)] = value;
    return Submit(fmt::format("save the queue's value \"{}\"", key),
                  [key = std::string(key), value = std::string(value)](sqlite3* db) {
                      return UpsertMeta(db, key, value);
                  }) != 0;
}

} // namespace pombel
