#include "engine/store/StoreFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqlStatement.h"
#include "engine/store/StoreOutbox.h"

namespace pombel {

namespace {

constexpr const char* IntTypeName = "int";
constexpr const char* TextTypeName = "text";
constexpr const char* WalJournalMode = "wal";
// Locks do nothing in this one: only for reading a file nobody can write.
constexpr const char* LockFreeVfs = "unix-none";
// Extended result codes keep the primary code in their low byte.
constexpr int PrimaryResultCodeMask = 0xff;

// The value column has no declared type on purpose: a declared type gives it
// an affinity, and numeric affinity would turn the text "12" into a number.
// The checks keep every value of its row's type and integers within 32 bits.
// Check compares the stored table text with this one, so it never changes
// without a new layout version.
constexpr const char* CreateEntriesSql = "CREATE TABLE entries ("
                                         "key TEXT PRIMARY KEY NOT NULL, "
                                         "type TEXT NOT NULL CHECK (type IN ('int', 'text')), "
                                         "value NOT NULL, "
                                         "CHECK (type <> 'int' OR (typeof(value) = 'integer' "
                                         "AND value BETWEEN -2147483648 AND 2147483647)), "
                                         "CHECK (type <> 'text' OR typeof(value) = 'text')"
                                         ") WITHOUT ROWID";

StoreFileResult Failure(sqlite3* db, int code) {
    return {code, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

StoreFileResult LastFailure(sqlite3* db) {
    return Failure(db, sqlite3_extended_errcode(db));
}

// Runs a statement to its end; `onRow` reads each row it yields.
template <typename OnRow> StoreFileResult Query(sqlite3* db, const char* sql, OnRow onRow) {
    SqlStatement statement(db, sql);
    if (!statement.Ok()) return LastFailure(db);
    int code = SQLITE_ROW;
    while ((code = statement.Step()) == SQLITE_ROW)
        onRow(statement);
    return code == SQLITE_DONE ? StoreFileResult{} : LastFailure(db);
}

StoreFileResult Execute(sqlite3* db, const std::string& sql) {
    return ExecuteSql(db, sql.c_str()) ? StoreFileResult{} : LastFailure(db);
}

StoreFileResult InTransaction(sqlite3* db, const std::string& sql) {
    StoreFileResult result = Execute(db, "BEGIN IMMEDIATE; " + sql + "; COMMIT");
    if (!result.Ok() && !sqlite3_get_autocommit(db)) ExecuteSql(db, "ROLLBACK");
    return result;
}

int64_t ReadInt(sqlite3* db, const char* sql, StoreFileResult& result) {
    int64_t value = 0;
    result = Query(db, sql, [&](SqlStatement& row) { value = row.Int(0); });
    return value;
}

std::string ReadTableSql(sqlite3* db, const char* table, StoreFileResult& result) {
    std::string sql;
    const std::string query =
        fmt::format("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = '{}'", table);
    result = Query(db, query.c_str(), [&](SqlStatement& row) { sql = row.Text(0); });
    return sql;
}

// Touches the file and its log, so that a connection that cannot read them
// fails here rather than on the first read.
StoreFileResult Probe(sqlite3* db) {
    return Query(db, "SELECT count(*) FROM sqlite_schema", [](SqlStatement&) {});
}

StoreFileResult OpenWith(const std::string& name, int flags, const char* vfs, sqlite3*& db) {
    sqlite3* handle = nullptr;
    const int code = sqlite3_open_v2(name.c_str(), &handle, flags, vfs);
    if (code != SQLITE_OK) {
        StoreFileResult failure = Failure(handle, code);
        sqlite3_close_v2(handle); // a failed open still hands back a handle to close
        return failure;
    }
    sqlite3_extended_result_codes(handle, 1);
    db = handle;
    return {};
}

// Every byte outside the unreserved set percent-encoded, so that no path
// character reads as part of the URI.
std::string FileUri(const std::filesystem::path& path) {
    std::error_code error;
    const std::string text = std::filesystem::absolute(path, error).string();
    std::string uri = "file:";
    for (const unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '.' || c == '_' || c == '-' ||
                           c == '~';
        uri += plain ? std::string(1, static_cast<char>(c)) : fmt::format("%{:02X}", c);
    }
    return uri;
}

bool InInt32Range(int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() &&
           value <= std::numeric_limits<int32_t>::max();
}

} // namespace

bool StoreFileResult::IsDamage() const {
    const int primary = code & PrimaryResultCodeMask;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool StoreFileResult::IsBusy() const {
    const int primary = code & PrimaryResultCodeMask;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

StoreFileResult StoreFile::OpenReadWrite(const std::filesystem::path& path, sqlite3*& db) {
    StoreFileResult result =
        OpenWith(path.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr, db);
    // Closing a connection checkpoints the write-ahead log into the file; a
    // file that may be damaged must keep its bytes as they are. SetUp turns
    // it back on.
    if (result.Ok()) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return result;
}

StoreFileResult StoreFile::OpenForReading(const std::filesystem::path& path, sqlite3*& db) {
    StoreFileResult result = OpenWith(path.string(), SQLITE_OPEN_READONLY, nullptr, db);
    if (result.Ok()) result = Probe(db);
    if (result.Ok()) return result;
    sqlite3_close_v2(db);
    db = nullptr;
    if (result.IsDamage() || result.IsBusy()) return result;

    // SQLite could not make or open its shared-memory file. A log left by a
    // kill must be read, so its index is kept in the process instead (an
    // exclusive connection, whose locks this file system cannot take when
    // the file is read-only: hence no locks). With no log, the file alone is
    // the whole store and is read as unchangeable.
    std::error_code error;
    std::filesystem::path log = path;
    log += "-wal";
    const bool hasLog = std::filesystem::file_size(log, error) > 0 && !error;
    StoreFileResult fallback = hasLog
                                   ? OpenWith(path.string(), SQLITE_OPEN_READONLY, LockFreeVfs, db)
                                   : OpenWith(FileUri(path) + "?immutable=1",
                                              SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr, db);
    if (fallback.Ok() && hasLog) fallback = Execute(db, "PRAGMA locking_mode = EXCLUSIVE");
    if (fallback.Ok()) fallback = Probe(db);
    if (!fallback.Ok()) {
        if (db != nullptr) sqlite3_close_v2(db);
        db = nullptr;
        return fallback.IsDamage() ? fallback : result;
    }
    return fallback;
}

StoreFileResult StoreFile::Check(sqlite3* db, StoreLayout& layout, std::string& why) {
    layout = StoreLayout::Damaged;
    std::vector<std::string> findings;
    StoreFileResult result = Query(db, "PRAGMA quick_check",
                                   [&](SqlStatement& row) { findings.emplace_back(row.View(0)); });
    if (!result.Ok()) return result;
    if (findings.size() != 1 || findings.front() != "ok") {
        std::string finding = findings.empty() ? std::string("no answer") : findings.front();
        std::replace(finding.begin(), finding.end(), '\n', ' '); // one log line
        why = "integrity check failed: " + finding;
        return result;
    }

    const int64_t applicationId = ReadInt(db, "PRAGMA application_id", result);
    if (!result.Ok()) return result;
    const int64_t layoutVersion = ReadInt(db, "PRAGMA user_version", result);
    if (!result.Ok()) return result;
    const int64_t schemaObjects = ReadInt(db, "SELECT count(*) FROM sqlite_schema", result);
    if (!result.Ok()) return result;
    const std::string entriesSql = ReadTableSql(db, "entries", result);
    if (!result.Ok()) return result;
    const std::string outboxSql = ReadTableSql(db, StoreOutbox::TableName, result);
    if (!result.Ok()) return result;

    if (applicationId == 0 && layoutVersion == 0 && schemaObjects == 0) {
        layout = StoreLayout::Empty;
    } else if (applicationId != ApplicationId) {
        why = fmt::format("not a store of this game (application id {})", applicationId);
    } else if (layoutVersion != LayoutVersion) {
        why = fmt::format("store layout version {}, this build reads version {}", layoutVersion,
                          LayoutVersion);
    } else if (entriesSql != CreateEntriesSql) {
        why = "the entries table has an unexpected layout";
    } else if (!outboxSql.empty() && outboxSql != StoreOutbox::CreateSql) {
        why = "the outbox table has an unexpected layout";
    } else {
        layout = StoreLayout::Store;
    }
    return result;
}

StoreFileResult StoreFile::SetUp(sqlite3* db, bool empty) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    std::string journalMode;
    StoreFileResult result = Query(db, "PRAGMA journal_mode = WAL",
                                   [&](SqlStatement& row) { journalMode = row.Text(0); });
    if (!result.Ok()) return result;
    if (journalMode != WalJournalMode) {
        Log::Warning("Store {}: no write-ahead log here (journal mode {}); writes stay durable "
                     "but are slower",
                     sqlite3_db_filename(db, "main"), journalMode);
    }
    if (!(result = Execute(db, "PRAGMA synchronous = FULL")).Ok()) return result;
    if (empty) {
        return InTransaction(db, fmt::format("{}; {}; PRAGMA application_id = {}; "
                                             "PRAGMA user_version = {}",
                                             CreateEntriesSql, StoreOutbox::CreateSql,
                                             ApplicationId, LayoutVersion));
    }
    const std::string outboxSql = ReadTableSql(db, StoreOutbox::TableName, result);
    if (!result.Ok() || !outboxSql.empty()) return result;
    return InTransaction(db, StoreOutbox::CreateSql);
}

StoreFileResult StoreFile::Load(sqlite3* db, const std::string& location, MemoryStore& values) {
    return Query(db, "SELECT key, type, value FROM entries ORDER BY key", [&](SqlStatement& row) {
        StoreEntry entry;
        entry.key = row.View(0);
        const std::string_view type = row.View(1);
        const int valueType = row.ColumnType(2);
        bool intact = false;
        if (type == IntTypeName && valueType == SQLITE_INTEGER) {
            const int64_t number = row.Int(2);
            intact = InInt32Range(number);
            entry.intValue = static_cast<int32_t>(number);
        } else if (type == TextTypeName && valueType == SQLITE_TEXT) {
            intact = true;
            entry.type = StoreValueType::Text;
            entry.textValue = row.View(2);
        }
        if (!intact) {
            Log::Error("Store {}: \"{}\" holds a damaged value; it reads as its default", location,
                       entry.key);
            return;
        }
        values.Put(std::move(entry));
    });
}

} // namespace pombel
