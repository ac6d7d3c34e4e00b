/*
 * Stores feedback forms and analytics events in one SQLite file and answers the grouped queries a
 * report needs. Open must succeed first: it opens the connection, checks whose file it is and,
 * when writing is allowed, sets up durability and lays out an empty file. After that the add and
 * read methods share the single connection, each holding the mutex for its whole run. The mutex is
 * not recursive, so a method that holds it must not call Close, Fail or another locking method.
 * Without an open connection, adding reports failure and reading gives zero or nothing.
 */
#include "server/storage/ServerDatabase.h"

#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/store/SqlStatement.h"

namespace pombel::server {

namespace {

// There is no IF NOT EXISTS, so this may only run on a file found empty. `id` is SQLite's own row
// id, which is why the last inserted row id can be returned as a form's id. The index serves the
// lookups and grouping by event name.
constexpr const char* CreateTables = R"sql(
CREATE TABLE feedback (
    id INTEGER PRIMARY KEY,
    received_ms INTEGER NOT NULL,
    email TEXT NOT NULL,
    type TEXT NOT NULL,
    message TEXT NOT NULL
);
CREATE TABLE events (
    id INTEGER PRIMARY KEY,
    received_ms INTEGER NOT NULL,
    app_id TEXT NOT NULL,
    service TEXT NOT NULL,
    name TEXT NOT NULL,
    parameters TEXT NOT NULL,
    time_ms INTEGER NOT NULL
);
CREATE INDEX events_by_name ON events (name);
)sql";

// Must equal the number of names listed in CheckLayout's query; a new table has to change both.
constexpr int OurTableCount = 2;

// Expects a text in column 0 and a count in column 1. A query that cannot be prepared gives an
// empty list, and an error while stepping ends the list early. The caller keeps the connection
// from being used by other threads meanwhile.
std::vector<NameCount> ReadNameCounts(sqlite3* db, const char* sql) {
    std::vector<NameCount> counts;
    SqlStatement query(db, sql);
    while (query.Ok() && query.Step() == SQLITE_ROW)
        counts.push_back({query.Text(0), query.Int(1)});
    return counts;
}

// A failed query also reads as 0, so the result alone cannot tell an error from a count of zero.
int64_t ReadCount(sqlite3* db, const char* sql) {
    SqlStatement query(db, sql);
    return query.Ok() && query.Step() == SQLITE_ROW ? query.Int(0) : 0;
}

} // namespace

int64_t SystemClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

ServerDatabase::~ServerDatabase() {
    Close();
}

// Takes the reason as its own string, because SQLite's message belongs to the connection that
// Close is about to release. Returning false lets callers fail in one statement.
bool ServerDatabase::Fail(std::string why) {
    error = def.path.string() + ": " + std::move(why);
    Close();
    return false;
}

// Touches `db` without holding the mutex, because the Close calls inside take it themselves. Open
// must therefore have finished before other threads use the object.
bool ServerDatabase::Open(const ServerDatabaseDef& openDef) {
    Close();
    def = openDef;
    // Calling an empty std::function throws, so a missing clock is replaced here, before any add
    // can use it.
    if (!def.clock) def.clock = SystemClockMs;
    error.clear();
    const int flags =
        def.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // NOMUTEX turns off SQLite's own locking of the connection, which leaves the class's mutex as
    // the only thing that serialises it. A failed open usually still yields a handle that carries
    // the message and must be closed, which Fail does.
    if (sqlite3_open_v2(def.path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        return Fail(db ? sqlite3_errmsg(db) : "cannot open");
    }
    sqlite3_extended_result_codes(db, 1);
    // Set before the first read, so that checking the layout also waits for a lock.
    sqlite3_busy_timeout(db, static_cast<int>(def.busyTimeout.count()));

    bool empty = false;
    if (!CheckLayout(empty)) return false;
    if (def.readOnly) {
        if (empty) return Fail("holds no server data");
        return true;
    }
    // WAL first, so that even laying out a fresh file is one durable commit.
    if (!ExecuteSql(db, "PRAGMA journal_mode = WAL") ||
        !ExecuteSql(db, "PRAGMA synchronous = FULL")) {
        return Fail(sqlite3_errmsg(db));
    }
    if (empty && !CreateLayout()) return false;
    return true;
}

bool ServerDatabase::CheckLayout(bool& empty) {
    // Reads only: a file that fails here is left exactly as it was.
    SqlStatement tables(db, "SELECT count(*), "
                            "sum(type = 'table' AND name IN ('feedback', 'events')) "
                            "FROM sqlite_master");
    // Opening does not yet read the file; this first query does, so a file that is not a database
    // is noticed here.
    if (!tables.Ok() || tables.Step() != SQLITE_ROW) {
        return Fail(std::string("not a readable database (") + sqlite3_errmsg(db) + ")");
    }
    const int64_t objects = tables.Int(0);
    const int64_t ours = tables.Int(1);
    const int64_t applicationId = ReadCount(db, "PRAGMA application_id");
    const int64_t layout = ReadCount(db, "PRAGMA user_version");
    // All three must be zero: a file without tables that already bears a program's mark is not
    // fresh and must not be laid out.
    empty = objects == 0 && applicationId == 0 && layout == 0;
    if (empty) return true;
    // The owner is checked before the version, since the version number of another program's file
    // says nothing about this layout.
    if (applicationId != ApplicationId) return Fail("is not a pombel-server database");
    if (layout > LayoutVersion) {
        return Fail("was laid out by a newer pombel-server (layout " + std::to_string(layout) +
                    ", this one knows " + std::to_string(LayoutVersion) + ")");
    }
    if (layout < 1 || ours != OurTableCount) return Fail("is damaged: its tables are missing");
    return true;
}

bool ServerDatabase::CreateLayout() {
    const std::string marks = "PRAGMA application_id = " + std::to_string(ApplicationId) +
                              "; PRAGMA user_version = " + std::to_string(LayoutVersion) + ";";
    if (!ExecuteSql(db, "BEGIN IMMEDIATE")) return Fail(sqlite3_errmsg(db));
    if (!ExecuteSql(db, CreateTables) || !ExecuteSql(db, marks.c_str()) ||
        !ExecuteSql(db, "COMMIT")) {
        // Copied before the rollback, which would replace the connection's last message with its
        // own.
        std::string why = sqlite3_errmsg(db);
        ExecuteSql(db, "ROLLBACK");
        return Fail("cannot lay out a fresh database: " + why);
    }
    return true;
}

void ServerDatabase::Close() {
    std::lock_guard lock(mutex);
    if (db) sqlite3_close_v2(db);
    // The null pointer makes a second Close harmless and tells the other methods that the database
    // is closed.
    db = nullptr;
}

std::optional<int64_t> ServerDatabase::AddFeedback(const FeedbackEntry& entry) {
    std::lock_guard lock(mutex);
    if (!db) return std::nullopt;
    SqlStatement insert(db, "INSERT INTO feedback (received_ms, email, type, message) "
                            "VALUES (?1, ?2, ?3, ?4)");
    if (insert.Ok()) {
        insert.Bind(1, def.clock());
        insert.Bind(2, entry.email);
        insert.Bind(3, entry.type);
        insert.Bind(4, entry.message);
        // The row id is kept per connection; as the mutex is still held, no other insert can come
        // between the step and this read.
        if (insert.Step() == SQLITE_DONE) return sqlite3_last_insert_rowid(db);
    }
    Log::Error("pombel-server: cannot store a feedback form: {}", sqlite3_errmsg(db));
    return std::nullopt;
}

bool ServerDatabase::AddEvents(const std::vector<ReceivedEvent>& events, std::string_view appId) {
    std::lock_guard lock(mutex);
    if (!db) return false;
    // Read once, so that a whole batch carries the same arrival time; each event's own time goes
    // into time_ms.
    const int64_t now = def.clock();
    // IMMEDIATE takes the write lock now, so waiting for another writer happens before the first
    // insert and not in the middle of the batch.
    bool ok = ExecuteSql(db, "BEGIN IMMEDIATE");
    if (ok) {
        SqlStatement insert(db,
                            "INSERT INTO events (received_ms, app_id, service, name, parameters, "
                            "time_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        ok = insert.Ok();
        // Stops at the first event that fails, and the rollback then removes those before it. An
        // empty batch inserts nothing and still succeeds.
        for (size_t i = 0; ok && i < events.size(); ++i) {
            const ReceivedEvent& event = events[i];
            // SQLite refuses new values on a statement that has been stepped and not reset.
            insert.Reset();
            insert.Bind(1, now);
            insert.Bind(2, appId);
            insert.Bind(3, event.service);
            insert.Bind(4, event.name);
            insert.Bind(5, event.parameters);
            insert.Bind(6, event.timeMs);
            ok = insert.Step() == SQLITE_DONE;
        }
    }
    if (ok && ExecuteSql(db, "COMMIT")) return true;
    Log::Error("pombel-server: cannot store a batch of {} events: {}", events.size(),
               sqlite3_errmsg(db));
    // Comes after the log line, which needs the original message. If BEGIN was what failed there
    // is no transaction to undo, and the result is ignored.
    ExecuteSql(db, "ROLLBACK");
    return false;
}

int64_t ServerDatabase::FeedbackCount() const {
    std::lock_guard lock(mutex);
    return db ? ReadCount(db, "SELECT count(*) FROM feedback") : 0;
}

std::vector<NameCount> ServerDatabase::FeedbackCountsByType() const {
    std::lock_guard lock(mutex);
    if (!db) return {};
    return ReadNameCounts(db, "SELECT type, count(*) FROM feedback GROUP BY type ORDER BY type");
}

std::vector<StoredFeedback> ServerDatabase::LatestFeedback(size_t limit) const {
    std::lock_guard lock(mutex);
    std::vector<StoredFeedback> latest;
    if (!db) return latest;
    // Ordered by id and not by time, so a clock that was set back does not disturb the order of
    // arrival.
    SqlStatement query(db, "SELECT id, received_ms, email, type, message FROM feedback "
                           "ORDER BY id DESC LIMIT ?1");
    if (!query.Ok()) return latest;
    query.Bind(1, static_cast<int64_t>(limit));
    while (query.Step() == SQLITE_ROW) {
        latest.push_back(
            {query.Int(0), query.Int(1), {query.Text(2), query.Text(3), query.Text(4)}});
    }
    return latest;
}

int64_t ServerDatabase::EventCount() const {
    std::lock_guard lock(mutex);
    return db ? ReadCount(db, "SELECT count(*) FROM events") : 0;
}

std::vector<NameCount> ServerDatabase::EventCountsByName() const {
    std::lock_guard lock(mutex);
    if (!db) return {};
    return ReadNameCounts(db, "SELECT name, count(*) FROM events GROUP BY name ORDER BY name");
}

std::vector<ParameterGroup>
ServerDatabase::GroupByParameters(std::string_view name,
                                  const std::vector<std::string>& keys) const {
    std::lock_guard lock(mutex);
    std::vector<ParameterGroup> groups;
    // Without keys the GROUP BY list would be empty and the SQL invalid.
    if (!db || keys.empty()) return groups;
    // Only the number of keys shapes the SQL; the keys themselves are bound.
    // Members are looked up by exact key rather than by a JSON path, which
    // cannot name every key (SQLite's paths have no escape for '"').
    std::string columns;
    std::string order;
    // Numbering starts at 2 because ?1 is the event name. Two keys give the columns v2 and v3,
    // each followed by a comma that leads on to count(*), and the order "v2, v3".
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string index = std::to_string(i + 2);
        columns += "(SELECT value FROM json_each(events.parameters) WHERE key = ?" + index +
                   ") AS v" + index + ", ";
        order += (i ? ", v" : "v") + index;
    }
    const std::string sql = "SELECT " + columns + "count(*) FROM events WHERE name = ?1 GROUP BY " +
                            order + " ORDER BY " + order;
    SqlStatement query(db, sql.c_str());
    if (!query.Ok()) {
        Log::Error("pombel-server: cannot read the events: {}", sqlite3_errmsg(db));
        return groups;
    }
    query.Bind(1, name);
    for (size_t i = 0; i < keys.size(); ++i)
        query.Bind(static_cast<int>(i + 2), keys[i]);
    // Columns count from 0, so the count sits right behind the values: with two keys these are 0
    // and 1, and the count is 2.
    const int countColumn = static_cast<int>(keys.size());
    while (query.Step() == SQLITE_ROW) {
        ParameterGroup group;
        for (int i = 0; i < countColumn; ++i) {
            // NULL stands for an absent key and for a JSON null alike; an empty string is a value
            // and stays distinct from both.
            if (query.ColumnType(i) == SQLITE_NULL) {
                group.values.emplace_back();
            } else {
                group.values.emplace_back(query.Text(i));
            }
        }
        group.count = query.Int(countColumn);
        groups.push_back(std::move(group));
    }
    return groups;
}

std::optional<std::pair<int64_t, int64_t>> ServerDatabase::ReceivedRange() const {
    std::lock_guard lock(mutex);
    if (!db) return std::nullopt;
    SqlStatement query(db, "SELECT min(at), max(at) FROM (SELECT received_ms AS at FROM events "
                           "UNION ALL SELECT received_ms FROM feedback)");
    // min and max over no rows still return one row, holding NULL, so the column type is what
    // reveals that nothing has arrived.
    if (!query.Ok() || query.Step() != SQLITE_ROW || query.ColumnType(0) == SQLITE_NULL)
        return std::nullopt;
    return std::make_pair(query.Int(0), query.Int(1));
}

} // namespace pombel::server
