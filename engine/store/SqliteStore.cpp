/*
 * Serves every read from a MemoryStore and sends accepted writes on to a database file through a
 * DurableWriter. Open closes what was open and settles on a mode, which decides everything after
 * it: File submits writes, Memory only keeps them, ReadOnly and Closed refuse them. A write
 * describes itself for the log, passes Accepts, and then Write changes memory and submits the same
 * changes to run in WriteChanges on the writer thread. That thread gets its own list of changes
 * and never touches the values in memory.
 */
#include "engine/store/SqliteStore.h"

#include "engine/core/Log.h"
#include "engine/store/SqlStatement.h"
#include "engine/store/StoreFile.h"
#include "engine/store/StoreQuarantine.h"

#include <sqlite3.h>

#include <optional>
#include <system_error>

namespace pombel {

namespace {

// Replaces the type along with the value, so a key can turn from integer to text in one statement.
constexpr const char* UpsertSql =
    "INSERT INTO entries (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* DeleteSql = "DELETE FROM entries WHERE key = ?1";
constexpr const char* DeleteAllSql = "DELETE FROM entries";
constexpr int KeyParameter = 1;
constexpr int TypeParameter = 2;
constexpr int ValueParameter = 3;
// A batch's log line names this many keys; the rest are counted.
constexpr size_t NamedBatchKeys = 6;

// On the writer thread, inside its transaction.
bool WriteChanges(sqlite3* db, const std::vector<StoreChange>& changes) {
    // Each statement is prepared at its first use and kept for the rest of the list: fifty sets
    // prepare the upsert once and the delete not at all.
    std::optional<SqlStatement> upsert;
    std::optional<SqlStatement> remove;
    for (const StoreChange& change : changes) {
        int code = SQLITE_DONE;
        switch (change.kind) {
        case StoreChange::Kind::SetInt:
        case StoreChange::Kind::SetText: {
            if (!upsert) upsert.emplace(db, UpsertSql);
            if (!upsert->Ok()) return false;
            upsert->Reset();
            const bool isInt = change.kind == StoreChange::Kind::SetInt;
            code = upsert->Bind(KeyParameter, change.key);
            if (code == SQLITE_OK) code = upsert->Bind(TypeParameter, isInt ? "int" : "text");
            if (code == SQLITE_OK) {
                // The value column has no declared type, so the binding decides what is stored:
                // integer 12 and text "12" stay different. It must agree with the type bound
                // above, or the table's CHECK refuses the row.
                code = isInt ? upsert->Bind(ValueParameter, int64_t{change.intValue})
                             : upsert->Bind(ValueParameter, change.textValue);
            }
            if (code == SQLITE_OK) code = upsert->Step();
            break;
        }
        case StoreChange::Kind::Delete:
            if (!remove) remove.emplace(db, DeleteSql);
            if (!remove->Ok()) return false;
            remove->Reset();
            code = remove->Bind(KeyParameter, change.key);
            if (code == SQLITE_OK) code = remove->Step();
            break;
        case StoreChange::Kind::DeleteAll:
            // ExecuteSql only tells success from failure, so its answer is mapped to the codes the
            // test below expects.
            code = ExecuteSql(db, DeleteAllSql) ? SQLITE_DONE : SQLITE_ERROR;
            break;
        }
        // A finished change ends in SQLITE_DONE. A failed bind skips Step and arrives here with
        // its own code; either failure leaves the remaining changes unrun.
        if (code != SQLITE_DONE) return false;
    }
    return true;
}

std::string Quoted(std::string_view key) {
    return fmt::format("\"{}\"", key);
}

// Counts changes, not distinct keys: eight changes name the first six and end in " and 2 more",
// and a key set twice is named twice.
std::string BatchWhat(const StoreBatch& batch) {
    std::string keys;
    const auto& changes = batch.Changes();
    for (size_t i = 0; i < changes.size() && i < NamedBatchKeys; ++i) {
        if (i > 0) keys += ", ";
        keys += Quoted(changes[i].key);
    }
    if (changes.size() > NamedBatchKeys)
        keys += fmt::format(" and {} more", changes.size() - NamedBatchKeys);
    return fmt::format("save the batch {}", keys);
}

} // namespace

SqliteStore::~SqliteStore() {
    Close();
}

SqliteStore::OpenResult SqliteStore::Open(const std::filesystem::path& path) {
    return Open(SqliteStoreDef{.path = path});
}

SqliteStore::OpenResult SqliteStore::Open(const SqliteStoreDef& newDef) {
    // Leaves the mode Closed and the values empty, which is the state a failed read-only open
    // relies on.
    Close();
    def = newDef;
    movedAside.clear();
    readOnlyReason.clear();
    // Lets each newly opened store log its first refused write again.
    refusedWrite = false;
    return def.readOnly ? OpenReadOnly() : OpenWritable();
}

SqliteStore::OpenResult SqliteStore::OpenReadOnly() {
    std::string problem;
    bool damaged = false;
    if (def.path.empty()) {
        problem = "no file given";
    } else if (!StoreQuarantine::AnyExists(def.path)) {
        problem = "there is no store file";
    } else if (TryReading(problem, damaged)) {
        readOnlyReason = "it is open for reading only";
        return OpenResult::Opened;
    }
    // The mode is still Closed here, so reads give their defaults and Accepts refuses writes.
    Log::Error("Cannot read the store at {} ({})", def.path.string(), problem);
    return OpenResult::Failed;
}

SqliteStore::OpenResult SqliteStore::OpenWritable() {
    std::string problem;
    bool damaged = false;
    bool busy = false;
    std::error_code error;
    // Empty for a bare file name such as store.db, where there is no folder to create.
    const std::filesystem::path folder = def.path.parent_path();
    if (def.path.empty()) {
        problem = "no file given";
    } else if (!folder.empty() && (std::filesystem::create_directories(folder, error), error)) {
        problem = fmt::format("cannot create the folder {}: {}", folder.string(), error.message());
    } else if (TryFile(problem, damaged, busy)) {
        return OpenResult::Opened;
    } else if (damaged && StoreQuarantine::AnyExists(def.path)) {
        // Only a failure that proves the content unusable gets here. A lock or a permission error
        // leaves the file in its place.
        std::string moveError;
        if (const auto moved = StoreQuarantine::MoveAside(def.path, moveError)) {
            movedAside = *moved;
            Log::Error("Store file {} could not be used ({}); moved it to {} and started a fresh "
                       "store",
                       def.path.string(), problem, movedAside.string());
            // The fresh file gets one try. If that fails too, nothing more is moved and the store
            // falls back to memory, with movedAside still naming the old file.
            bool freshDamaged = false;
            bool freshBusy = false;
            if (TryFile(problem, freshDamaged, freshBusy)) return OpenResult::Recovered;
            problem = "cannot create a fresh store: " + problem;
        } else {
            problem = fmt::format("{}; cannot move it aside ({}), so it is left as it is", problem,
                                  moveError);
        }
    } else if (!busy && std::filesystem::is_regular_file(def.path, error)) {
        // Intact but not writable here: the progress on it still shows.
        std::string readProblem;
        // Not acted on: even if this second read finds damage, the file stays where it is and the
        // store runs in memory.
        bool readDamaged = false;
        if (TryReading(readProblem, readDamaged)) {
            readOnlyReason = problem;
            Log::Warning("Store {} cannot be written ({}); it is read as it is: progress shows, "
                         "saving is paused",
                         def.path.string(), problem);
            return OpenResult::ReadOnly;
        }
        problem = fmt::format("{}; nor can it be read ({}), so it is left as it is", problem,
                              readProblem);
    }

    // Every branch that did not return ends here with empty values. Writes are accepted from now
    // on, but Write submits none of them.
    mode = Mode::Memory;
    Log::Error("Cannot open the store at {} ({}); using an in-memory store for this session: "
               "progress will not be saved",
               def.path.string(), problem);
    return OpenResult::InMemory;
}

bool SqliteStore::TryFile(std::string& problem, bool& damaged, bool& busy) {
    std::error_code error;
    const auto status = std::filesystem::status(def.path, error);
    // A folder at the path counts as damage, so the caller moves it aside. A path with nothing
    // there passes, because opening creates the file.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        problem = "it is not a file";
        damaged = true;
        return false;
    }
    sqlite3* db = nullptr;
    // Load may have stored some entries before it failed, so the values are emptied as well. After
    // a failed open db is still null, which sqlite3_close_v2 ignores.
    const auto fail = [&](const StoreFileResult& result, std::string_view during) {
        problem = fmt::format("{}: {}", during, result.message);
        damaged = result.IsDamage();
        busy = result.IsBusy();
        sqlite3_close_v2(db);
        values = MemoryStore();
        return false;
    };
    StoreFileResult result = StoreFile::OpenReadWrite(def.path, db);
    if (!result.Ok()) return fail(result, "cannot open it");
    // Set before Check, so that its reads also wait for a lock instead of failing at once.
    sqlite3_busy_timeout(db, def.busyTimeoutMilliseconds);

    StoreLayout layout = StoreLayout::Damaged;
    std::string why;
    if (!(result = StoreFile::Check(db, layout, why)).Ok()) return fail(result, "cannot read it");
    // Check succeeds as a call even when it finds the content wrong, so there is no error code to
    // judge by and damaged is set by hand.
    if (layout == StoreLayout::Damaged) {
        sqlite3_close_v2(db);
        problem = why;
        damaged = true;
        return false;
    }
    // SQLite may open a write-protected file read-only although read-write was asked for, so a
    // successful open is not enough. With damaged and busy left false, OpenWritable goes on to
    // TryReading.
    if (sqlite3_db_readonly(db, "main") == 1) {
        sqlite3_close_v2(db);
        problem = "the file is read-only";
        return false;
    }
    // SetUp changes the file, so it waits until the content is known to be a store or an empty
    // database.
    if (!(result = StoreFile::SetUp(db, layout == StoreLayout::Empty)).Ok()) {
        return fail(result, "cannot prepare it for writing");
    }
    if (!(result = StoreFile::Load(db, def.path.string(), values)).Ok()) {
        return fail(result, "cannot read its entries");
    }

    writer = def.writer ? def.writer : std::make_shared<DurableWriter>();
    // From here on the store knows the connection only by this id and never closes it directly;
    // Close passes the id to RemoveFile.
    file = writer->AddFile(db, "Store " + def.path.string());
    writer->SetOutboxHome(file);
    mode = Mode::File;
    return true;
}

bool SqliteStore::TryReading(std::string& problem, bool& damaged) {
    sqlite3* db = nullptr;
    StoreFileResult result = StoreFile::OpenForReading(def.path, db);
    if (!result.Ok()) {
        problem = "cannot read it: " + result.message;
        damaged = result.IsDamage();
        return false;
    }
    StoreLayout layout = StoreLayout::Damaged;
    std::string why;
    result = StoreFile::Check(db, layout, why);
    if (result.Ok() && layout == StoreLayout::Store)
        result = StoreFile::Load(db, def.path.string(), values);
    // Closed whatever the outcome: after a successful load every entry is in memory and no later
    // read needs the file.
    sqlite3_close_v2(db);
    if (!result.Ok()) {
        problem = "cannot read it: " + result.message;
        damaged = result.IsDamage();
        values = MemoryStore();
        return false;
    }
    // An empty database is no store to read, yet it is not damage either. Nothing was loaded in
    // this case, so the values need no clearing.
    if (layout != StoreLayout::Store) {
        problem = layout == StoreLayout::Empty ? "it holds no store yet" : why;
        damaged = layout == StoreLayout::Damaged;
        return false;
    }
    mode = Mode::ReadOnly;
    return true;
}

void SqliteStore::Close() {
    // Needs the mode and the id, so it runs before they are reset. A shared writer loses only this
    // file and goes on serving its other holders.
    if (mode == Mode::File && writer) writer->RemoveFile(file);
    writer.reset();
    file = 0;
    mode = Mode::Closed;
    values = MemoryStore();
    // Ticket 0 names no write, so a Flush after reopening does not wait for a ticket of the
    // previous session.
    lastTicket = 0;
}

bool SqliteStore::Accepts(std::string_view what) {
    if (mode == Mode::Closed) {
        Log::Error("Store is not open: cannot {}", what);
        return false;
    }
    if (mode == Mode::ReadOnly) {
        // Only the first refusal after an Open is logged, but every one returns false.
        if (!refusedWrite) {
            refusedWrite = true;
            Log::Error("Store {} cannot be written ({}): cannot {}; progress is paused, and no "
                       "change is saved until the game can write there again",
                       def.path.string(), readOnlyReason, what);
        }
        return false;
    }
    return true;
}

void SqliteStore::Write(std::vector<StoreChange> changes, std::string what) {
    // Memory changes before the list is moved into the closure below, and the next read sees the
    // new value without waiting for the commit.
    for (const StoreChange& change : changes)
        values.Change(change);
    if (mode != Mode::File) return;
    // The closure owns the changes and only reads them, so the same list can be written again when
    // a commit is retried.
    lastTicket = writer->Submit(file, std::move(what), [changes = std::move(changes)](sqlite3* db) {
        return WriteChanges(db, changes);
    });
}

bool SqliteStore::HasKey(std::string_view key) const {
    return values.HasKey(key);
}

int32_t SqliteStore::GetInt(std::string_view key, int32_t defaultValue) const {
    return values.GetInt(key, defaultValue);
}

std::string SqliteStore::GetString(std::string_view key, const std::string& defaultValue) const {
    return values.GetString(key, defaultValue);
}

void SqliteStore::SetInt(std::string_view key, int32_t value) {
    // Built before the check because both outcomes use it: the refusal in Accepts logs it, and an
    // accepted write passes it to the writer.
    std::string what = "save " + Quoted(key);
    if (!Accepts(what)) return;
    Write({{StoreChange::Kind::SetInt, std::string(key), value, {}}}, std::move(what));
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    std::string what = "save " + Quoted(key);
    if (!Accepts(what)) return;
    Write({{StoreChange::Kind::SetText, std::string(key), 0, std::string(value)}}, std::move(what));
}

void SqliteStore::DeleteKey(std::string_view key) {
    std::string what = "delete " + Quoted(key);
    if (!Accepts(what)) return;
    Write({{StoreChange::Kind::Delete, std::string(key), 0, {}}}, std::move(what));
}

void SqliteStore::DeleteAll() {
    std::string what = "delete every key";
    if (!Accepts(what)) return;
    Write({{StoreChange::Kind::DeleteAll, {}, 0, {}}}, std::move(what));
}

void SqliteStore::Apply(const StoreBatch& batch) {
    // An empty batch takes no ticket and logs nothing, even when the store is closed.
    if (batch.Empty()) return;
    std::string what = BatchWhat(batch);
    if (!Accepts(what)) return;
    // The whole list goes in as one submission, so a single ticket covers the batch.
    Write(batch.Changes(), std::move(what));
}

std::vector<StoreEntry> SqliteStore::Entries() const {
    return values.Entries();
}

bool SqliteStore::IsCommitted(StoreTicket ticket) const {
    // Outside File mode the first test already answers true, so the writer, which is null then, is
    // not reached.
    return mode != Mode::File || writer->IsCommitted(ticket);
}

bool SqliteStore::WaitCommitted(StoreTicket ticket) {
    return mode != Mode::File || writer->WaitCommitted(ticket);
}

} // namespace pombel
