#include "engine/store/SqliteStore.h"

#include "engine/core/Log.h"
#include "engine/store/StoreQuarantine.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <system_error>

namespace pombel {

namespace {

// Marks a file as this game's store ("PMBL"), so a foreign database is told
// apart from an empty one.
constexpr int32_t StoreApplicationId = 0x504D424C;
// Layout of the entries table; a change needs a migration and a new number.
constexpr int32_t StoreLayoutVersion = 1;
constexpr const char* InMemoryName = ":memory:";
constexpr std::string_view IntTypeName = "int";
constexpr std::string_view TextTypeName = "text";
constexpr const char* WalJournalMode = "wal";

// The value column has no declared type on purpose: a declared type gives it
// an affinity, and numeric affinity would turn the text "12" into a number.
// The checks keep every value of its row's type and integers within 32 bits.
// Open compares the stored table text with this one, so it never changes
// without a new layout version.
constexpr const char* CreateEntriesSql = "CREATE TABLE entries ("
                                         "key TEXT PRIMARY KEY NOT NULL, "
                                         "type TEXT NOT NULL CHECK (type IN ('int', 'text')), "
                                         "value NOT NULL, "
                                         "CHECK (type <> 'int' OR (typeof(value) = 'integer' "
                                         "AND value BETWEEN -2147483648 AND 2147483647)), "
                                         "CHECK (type <> 'text' OR typeof(value) = 'text')"
                                         ") WITHOUT ROWID";

constexpr const char* SelectSql = "SELECT type, value FROM entries WHERE key = ?1";
constexpr const char* UpsertSql =
    "INSERT INTO entries (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* DeleteSql = "DELETE FROM entries WHERE key = ?1";
constexpr const char* DeleteAllSql = "DELETE FROM entries";
constexpr const char* ListSql = "SELECT key, type, value FROM entries ORDER BY key";

// Extended result codes keep the primary code in their low byte.
constexpr int PrimaryResultCodeMask = 0xff;
constexpr int KeyParameter = 1;
constexpr int TypeParameter = 2;
constexpr int ValueParameter = 3;
constexpr int TypeColumn = 0;
constexpr int ValueColumn = 1;
constexpr int ListKeyColumn = 0;
constexpr int ListTypeColumn = 1;
constexpr int ListValueColumn = 2;

// Resets a cached statement and drops its bindings (which point into the
// caller's strings) however the call using it ends.
class StatementReset {
public:
    explicit StatementReset(sqlite3_stmt* statement) : statement(statement) {}
    ~StatementReset() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    StatementReset(const StatementReset&) = delete;
    StatementReset& operator=(const StatementReset&) = delete;

private:
    sqlite3_stmt* statement;
};

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind SQL NULL, and an empty view may carry one.
    const char* data = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Valid until the statement moves on.
std::string_view ColumnView(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    if (text == nullptr) return {};
    return {text, static_cast<size_t>(size)};
}

// Failures that say nothing about the file itself (a lock, memory, the disk):
// the file is left alone and may well open next time.
bool IsPassingTrouble(int code) {
    switch (code & PrimaryResultCodeMask) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
    case SQLITE_READONLY:
    case SQLITE_PROTOCOL:
        return true;
    default:
        return false;
    }
}

struct SqlResult {
    int code = SQLITE_OK;
    std::string message;

    bool Ok() const { return code == SQLITE_OK; }
};

SqlResult Failure(sqlite3* db, int code) {
    return {code, sqlite3_errmsg(db)};
}

// Runs a statement to its end; `onRow` reads each row it yields.
template <typename OnRow> SqlResult Query(sqlite3* db, const char* sql, OnRow onRow) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK) {
        SqlResult failure = Failure(db, code);
        sqlite3_finalize(statement);
        return failure;
    }
    while ((code = sqlite3_step(statement)) == SQLITE_ROW)
        onRow(statement);
    SqlResult result = code == SQLITE_DONE ? SqlResult{} : Failure(db, code);
    sqlite3_finalize(statement);
    return result;
}

SqlResult Execute(sqlite3* db, const std::string& sql) {
    const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    return code == SQLITE_OK ? SqlResult{} : Failure(db, code);
}

SqlResult CreateLayout(sqlite3* db) {
    SqlResult result =
        Execute(db, fmt::format("BEGIN IMMEDIATE; {}; PRAGMA application_id = {}; "
                                "PRAGMA user_version = {}; COMMIT",
                                CreateEntriesSql, StoreApplicationId, StoreLayoutVersion));
    if (!result.Ok() && !sqlite3_get_autocommit(db)) Execute(db, "ROLLBACK");
    return result;
}

enum class Layout { Empty, Store, Foreign };

// Reads only: nothing may be written to a file before it is known to be ours.
SqlResult CheckFile(sqlite3* db, Layout& layout, std::string& why) {
    std::vector<std::string> findings;
    SqlResult result = Query(db, "PRAGMA quick_check", [&](sqlite3_stmt* statement) {
        findings.emplace_back(ColumnView(statement, 0));
    });
    if (!result.Ok()) return result;
    if (findings.size() != 1 || findings.front() != "ok") {
        layout = Layout::Foreign;
        std::string finding = findings.empty() ? std::string("no answer") : findings.front();
        std::replace(finding.begin(), finding.end(), '\n', ' '); // one log line
        why = "integrity check failed: " + finding;
        return result;
    }

    int64_t applicationId = 0;
    int64_t layoutVersion = 0;
    int64_t schemaObjects = 0;
    std::string entriesSql;
    const auto readInt = [](int64_t& out) {
        return [&out](sqlite3_stmt* statement) { out = sqlite3_column_int64(statement, 0); };
    };
    if (!(result = Query(db, "PRAGMA application_id", readInt(applicationId))).Ok()) return result;
    if (!(result = Query(db, "PRAGMA user_version", readInt(layoutVersion))).Ok()) return result;
    if (!(result = Query(db, "SELECT count(*) FROM sqlite_schema", readInt(schemaObjects))).Ok()) {
        return result;
    }
    result = Query(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'entries'",
                   [&](sqlite3_stmt* statement) { entriesSql = ColumnView(statement, 0); });
    if (!result.Ok()) return result;

    if (applicationId == 0 && layoutVersion == 0 && schemaObjects == 0) {
        layout = Layout::Empty;
    } else if (applicationId != StoreApplicationId) {
        layout = Layout::Foreign;
        why = fmt::format("not a store of this game (application id {})", applicationId);
    } else if (layoutVersion != StoreLayoutVersion) {
        layout = Layout::Foreign;
        why = fmt::format("store layout version {}, this build reads version {}", layoutVersion,
                          StoreLayoutVersion);
    } else if (entriesSql != CreateEntriesSql) {
        layout = Layout::Foreign;
        why = "the entries table has an unexpected layout";
    } else {
        layout = Layout::Store;
    }
    return result;
}

bool InInt32Range(int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() &&
           value <= std::numeric_limits<int32_t>::max();
}

} // namespace

SqliteStore::~SqliteStore() {
    Close();
}

SqliteStore::OpenResult SqliteStore::Open(const std::filesystem::path& path) {
    return Open(SqliteStoreDef{.path = path});
}

SqliteStore::OpenResult SqliteStore::Open(const SqliteStoreDef& newDef) {
    Close();
    def = newDef;
    movedAside.clear();

    std::string problem;
    bool fileAtFault = false;
    if (def.path.empty()) {
        problem = "no file given";
    } else if (def.readOnly) {
        if (!StoreQuarantine::AnyExists(def.path)) {
            problem = "there is no store file";
        } else if (OpenFile(problem, fileAtFault)) {
            return OpenResult::Opened;
        }
        Log::Error("Cannot read the store at {} ({})", def.path.string(), problem);
        return OpenResult::Failed;
    } else {
        std::error_code error;
        const std::filesystem::path folder = def.path.parent_path();
        if (!folder.empty()) std::filesystem::create_directories(folder, error);
        if (error) {
            problem =
                fmt::format("cannot create the folder {}: {}", folder.string(), error.message());
        } else if (OpenFile(problem, fileAtFault)) {
            return OpenResult::Opened;
        }
    }

    if (fileAtFault && StoreQuarantine::AnyExists(def.path)) {
        std::string moveError;
        if (const auto moved = StoreQuarantine::MoveAside(def.path, moveError)) {
            movedAside = *moved;
            Log::Error("Store file {} could not be used ({}); moved it to {} and started a fresh "
                       "store",
                       def.path.string(), problem, movedAside.string());
            bool freshAtFault = false;
            if (OpenFile(problem, freshAtFault)) return OpenResult::Recovered;
            problem = "cannot create a fresh store: " + problem;
        } else {
            problem = fmt::format("{}; cannot move it aside ({}), so it is left as it is", problem,
                                  moveError);
        }
    }

    std::string memoryProblem;
    if (OpenInMemory(memoryProblem)) {
        Log::Error("Cannot open the store at {} ({}); using an in-memory store for this session: "
                   "progress will not be saved",
                   def.path.string(), problem);
        return OpenResult::InMemory;
    }
    Log::Error("Cannot open the store at {} ({}) nor an in-memory store ({}); reads give "
               "defaults and nothing is saved",
               def.path.string(), problem, memoryProblem);
    return OpenResult::Failed;
}

bool SqliteStore::OpenFile(std::string& problem, bool& fileAtFault) {
    const auto fail = [&](const SqlResult& result, std::string_view during) {
        problem = fmt::format("{}: {}", during, result.message);
        fileAtFault = !IsPassingTrouble(result.code);
        CloseConnection();
        return false;
    };

    sqlite3* handle = nullptr;
    const int flags =
        def.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int code = sqlite3_open_v2(def.path.c_str(), &handle, flags, nullptr);
    db = handle; // a failed open still hands back a handle to close
    if (code != SQLITE_OK) return fail(Failure(db, code), "cannot open it");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, def.busyTimeoutMilliseconds);
    // Closing a connection checkpoints the write-ahead log into the file; a
    // file that may be damaged must keep its bytes as they are.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    Layout layout = Layout::Foreign;
    std::string why;
    SqlResult result = CheckFile(db, layout, why);
    if (!result.Ok()) return fail(result, "cannot read it");
    if (layout == Layout::Foreign) {
        problem = why;
        fileAtFault = true;
        CloseConnection();
        return false;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    if (def.readOnly && layout == Layout::Empty) {
        problem = "it holds no store yet";
        CloseConnection();
        return false;
    }
    if (!def.readOnly && !SetUpChecked(layout == Layout::Empty, problem)) {
        CloseConnection();
        return false;
    }
    if (!PrepareStatements(problem)) {
        CloseConnection();
        return false;
    }
    persistent = true;
    return true;
}

// The file passed its checks, so nothing failing here is a reason to move it
// aside: the caller falls back to memory and leaves the file as it is.
bool SqliteStore::SetUpChecked(bool createLayout, std::string& problem) {
    const auto fail = [&](const SqlResult& result, std::string_view during) {
        problem = fmt::format("{}: {}", during, result.message);
        return false;
    };
    std::string journalMode;
    SqlResult result = Query(db, "PRAGMA journal_mode = WAL", [&](sqlite3_stmt* statement) {
        journalMode = ColumnView(statement, 0);
    });
    if (!result.Ok()) return fail(result, "cannot set its journal mode");
    if (journalMode != WalJournalMode) {
        Log::Warning("Store {}: no write-ahead log here (journal mode {}); writes stay durable "
                     "but are slower",
                     def.path.string(), journalMode);
    }
    if (!(result = Execute(db, "PRAGMA synchronous = FULL")).Ok()) {
        return fail(result, "cannot make its writes synchronous");
    }
    if (createLayout && !(result = CreateLayout(db)).Ok()) {
        return fail(result, "cannot create its table");
    }
    return true;
}

bool SqliteStore::OpenInMemory(std::string& problem) {
    sqlite3* handle = nullptr;
    const int code =
        sqlite3_open_v2(InMemoryName, &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db = handle;
    SqlResult result = code == SQLITE_OK ? CreateLayout(db) : Failure(db, code);
    if (!result.Ok()) {
        problem = result.message;
        CloseConnection();
        return false;
    }
    if (!PrepareStatements(problem)) {
        CloseConnection();
        return false;
    }
    persistent = false;
    return true;
}

bool SqliteStore::PrepareStatements(std::string& problem) {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&selectStatement, SelectSql}, {&upsertStatement, UpsertSql},
        {&deleteStatement, DeleteSql}, {&deleteAllStatement, DeleteAllSql},
        {&listStatement, ListSql},
    };
    for (const auto& [statement, sql] : statements) {
        const int code =
            sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (code != SQLITE_OK) {
            problem = fmt::format("cannot prepare its statements: {}", sqlite3_errmsg(db));
            return false;
        }
    }
    return true;
}

void SqliteStore::Close() {
    CloseConnection();
    persistent = false;
}

void SqliteStore::CloseConnection() {
    for (sqlite3_stmt** statement : {&selectStatement, &upsertStatement, &deleteStatement,
                                     &deleteAllStatement, &listStatement}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    // The last connection to close folds the write-ahead log into the file and
    // removes it; if that fails the log stays and is read at the next open.
    sqlite3_close_v2(db);
    db = nullptr;
}

std::string SqliteStore::Location() const {
    return persistent ? def.path.string() : std::string("in memory");
}

bool SqliteStore::CheckOpen(std::string_view key, std::string_view action) const {
    if (db != nullptr) return true;
    Log::Error("Store is not open: cannot {} \"{}\"", action, key);
    return false;
}

bool SqliteStore::BindKey(sqlite3_stmt* statement, std::string_view key,
                          std::string_view action) const {
    if (BindText(statement, KeyParameter, key) == SQLITE_OK) return true;
    Log::Error("Store {}: cannot {} \"{}\" ({})", Location(), action, key, sqlite3_errmsg(db));
    return false;
}

SqliteStore::Found SqliteStore::Find(std::string_view key, int32_t* intValue,
                                     std::string* textValue) const {
    constexpr std::string_view action = "read";
    if (!CheckOpen(key, action)) return Found::Error;
    StatementReset reset(selectStatement);
    if (!BindKey(selectStatement, key, action)) return Found::Error;
    const int code = sqlite3_step(selectStatement);
    if (code == SQLITE_DONE) return Found::Absent;
    if (code != SQLITE_ROW) {
        Log::Error("Store {}: cannot read \"{}\" ({}); it reads as its default", Location(), key,
                   sqlite3_errmsg(db));
        return Found::Error;
    }

    const std::string_view type = ColumnView(selectStatement, TypeColumn);
    const int valueType = sqlite3_column_type(selectStatement, ValueColumn);
    if (type == IntTypeName && valueType == SQLITE_INTEGER) {
        const int64_t value = sqlite3_column_int64(selectStatement, ValueColumn);
        if (InInt32Range(value)) {
            if (intValue != nullptr) *intValue = static_cast<int32_t>(value);
            return Found::Int;
        }
    } else if (type == TextTypeName && valueType == SQLITE_TEXT) {
        if (textValue != nullptr) *textValue = ColumnView(selectStatement, ValueColumn);
        return Found::Text;
    }
    Log::Error("Store {}: \"{}\" holds a damaged value; it reads as its default", Location(), key);
    return Found::Error;
}

bool SqliteStore::HasKey(std::string_view key) const {
    const Found found = Find(key, nullptr, nullptr);
    return found == Found::Int || found == Found::Text;
}

int32_t SqliteStore::GetInt(std::string_view key, int32_t defaultValue) const {
    int32_t value = defaultValue;
    return Find(key, &value, nullptr) == Found::Int ? value : defaultValue;
}

std::string SqliteStore::GetString(std::string_view key, const std::string& defaultValue) const {
    std::string value;
    return Find(key, nullptr, &value) == Found::Text ? value : defaultValue;
}

void SqliteStore::Commit(sqlite3_stmt* statement, std::string_view key, std::string_view action) {
    const int code = sqlite3_step(statement);
    if (code == SQLITE_DONE) return;
    Log::Error("Store {}: cannot {} \"{}\" ({}); the stored value is unchanged", Location(), action,
               key, sqlite3_errmsg(db));
}

void SqliteStore::SetInt(std::string_view key, int32_t value) {
    constexpr std::string_view action = "save";
    if (!CheckOpen(key, action)) return;
    StatementReset reset(upsertStatement);
    if (!BindKey(upsertStatement, key, action)) return;
    if (BindText(upsertStatement, TypeParameter, IntTypeName) != SQLITE_OK ||
        sqlite3_bind_int64(upsertStatement, ValueParameter, value) != SQLITE_OK) {
        Log::Error("Store {}: cannot save \"{}\" ({})", Location(), key, sqlite3_errmsg(db));
        return;
    }
    Commit(upsertStatement, key, action);
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    constexpr std::string_view action = "save";
    if (!CheckOpen(key, action)) return;
    StatementReset reset(upsertStatement);
    if (!BindKey(upsertStatement, key, action)) return;
    if (BindText(upsertStatement, TypeParameter, TextTypeName) != SQLITE_OK ||
        BindText(upsertStatement, ValueParameter, value) != SQLITE_OK) {
        Log::Error("Store {}: cannot save \"{}\" ({})", Location(), key, sqlite3_errmsg(db));
        return;
    }
    Commit(upsertStatement, key, action);
}

void SqliteStore::DeleteKey(std::string_view key) {
    constexpr std::string_view action = "delete";
    if (!CheckOpen(key, action)) return;
    StatementReset reset(deleteStatement);
    if (!BindKey(deleteStatement, key, action)) return;
    Commit(deleteStatement, key, action);
}

void SqliteStore::DeleteAll() {
    constexpr std::string_view action = "delete every key";
    if (db == nullptr) {
        Log::Error("Store is not open: cannot {}", action);
        return;
    }
    StatementReset reset(deleteAllStatement);
    const int code = sqlite3_step(deleteAllStatement);
    if (code == SQLITE_DONE) return;
    Log::Error("Store {}: cannot {} ({}); the stored values are unchanged", Location(), action,
               sqlite3_errmsg(db));
}

std::vector<StoreEntry> SqliteStore::Entries() const {
    std::vector<StoreEntry> entries;
    if (db == nullptr) {
        Log::Error("Store is not open: it lists no entries");
        return entries;
    }
    StatementReset reset(listStatement);
    int code = SQLITE_OK;
    while ((code = sqlite3_step(listStatement)) == SQLITE_ROW) {
        StoreEntry entry;
        entry.key = ColumnView(listStatement, ListKeyColumn);
        const std::string_view type = ColumnView(listStatement, ListTypeColumn);
        const int valueType = sqlite3_column_type(listStatement, ListValueColumn);
        bool intact = false;
        if (type == IntTypeName && valueType == SQLITE_INTEGER) {
            const int64_t number = sqlite3_column_int64(listStatement, ListValueColumn);
            intact = InInt32Range(number);
            entry.type = StoreValueType::Int;
            entry.intValue = static_cast<int32_t>(number);
        } else if (type == TextTypeName && valueType == SQLITE_TEXT) {
            intact = true;
            entry.type = StoreValueType::Text;
            entry.textValue = ColumnView(listStatement, ListValueColumn);
        }
        if (!intact) {
            Log::Error("Store {}: \"{}\" holds a damaged value; it is left out", Location(),
                       entry.key);
            continue;
        }
        entries.push_back(std::move(entry));
    }
    if (code != SQLITE_DONE) {
        Log::Error("Store {}: cannot list every entry ({}); the list is incomplete", Location(),
                   sqlite3_errmsg(db));
    }
    return entries;
}

} // namespace pombel
