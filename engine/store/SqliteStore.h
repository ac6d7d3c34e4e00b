#pragma once

#include "engine/store/KeyValueStore.h"

#include <filesystem>

struct sqlite3;
struct sqlite3_stmt;

namespace pombel {

struct SqliteStoreDef {
    // The store file; the app passes <data folder>/store.db. Missing folders
    // are created.
    std::filesystem::path path;
    // How long a call waits for a lock held by another connection (another
    // copy of the game on the same folder) before it fails.
    int busyTimeoutMilliseconds = 1000;
    // For maintenance reads such as the store dump: nothing is created,
    // moved or written, there is no fallback, and writes fail with a logged
    // error. A missing or unusable file gives OpenResult::Failed. SQLite may
    // leave empty -wal/-shm files beside the store; it reads the log, so the
    // last writes before a kill are in the dump.
    bool readOnly = false;
};

// The key-value store on a SQLite file: the one place the player's progress
// lives.
//
// Durability: WAL journal, synchronous FULL, and every Set/Delete is its own
// transaction, committed before the call returns, so a value survives the
// process being killed right after the call.
//
// Open never throws and never leaves the game without a store. A file that
// cannot be opened, is not a database, fails the integrity check or is not a
// store of this game is moved aside to "<file>.corrupt-<N>" (with its -wal,
// -shm and -journal files), the move is logged as an error and a fresh store
// starts in its place. When even that is impossible (folder not writable, the
// file cannot be moved, another process holds it locked), the store runs in
// memory for this session, logged as an error; the file is left untouched.
//
// A write that fails while running (disk full, I/O error, lock timeout) logs
// an error naming the key and changes nothing: SQLite rolls the statement
// back, and since every read goes to the database, reads keep returning what
// is on disk.
class SqliteStore final : public KeyValueStore {
public:
    enum class OpenResult {
        Opened,    // the file at the path, existing or newly created
        Recovered, // the file was unusable, moved aside; a fresh store is there now
        InMemory,  // no store could be made at the path; nothing is saved
        Failed,    // not even an in-memory store could start; reads give defaults
    };

    SqliteStore() = default;
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // Closes any store already open first.
    OpenResult Open(const SqliteStoreDef& def);
    OpenResult Open(const std::filesystem::path& path);
    void Close();

    // Open and usable, on the file or in memory.
    bool IsValid() const { return db != nullptr; }
    // Open on the file: what is set now outlives the process.
    bool IsPersistent() const { return db != nullptr && persistent; }
    const std::filesystem::path& Path() const { return def.path; }
    // Where the last Open moved an unusable file; empty when it moved none.
    const std::filesystem::path& MovedAsidePath() const { return movedAside; }

    bool HasKey(std::string_view key) const override;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    std::string GetString(std::string_view key,
                          const std::string& defaultValue = "") const override;
    void SetInt(std::string_view key, int32_t value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<StoreEntry> Entries() const override;

private:
    enum class Found { Absent, Int, Text, Error };

    bool OpenFile(std::string& problem, bool& fileAtFault);
    // Journal, sync and (for an empty file) the table, once the file passed its checks.
    bool SetUpChecked(bool createLayout, std::string& problem);
    bool OpenInMemory(std::string& problem);
    bool PrepareStatements(std::string& problem);
    void CloseConnection();
    // Looks the key up; fills whichever of the outputs matches the stored type.
    Found Find(std::string_view key, int32_t* intValue, std::string* textValue) const;
    // Steps a write whose parameters are bound, then resets it.
    void Commit(sqlite3_stmt* statement, std::string_view key, std::string_view action);
    bool BindKey(sqlite3_stmt* statement, std::string_view key, std::string_view action) const;
    bool CheckOpen(std::string_view key, std::string_view action) const;
    // The file, or "in memory", for log lines.
    std::string Location() const;

    SqliteStoreDef def;
    std::filesystem::path movedAside;
    sqlite3* db = nullptr;
    bool persistent = false;
    sqlite3_stmt* selectStatement = nullptr;
    sqlite3_stmt* upsertStatement = nullptr;
    sqlite3_stmt* deleteStatement = nullptr;
    sqlite3_stmt* deleteAllStatement = nullptr;
    sqlite3_stmt* listStatement = nullptr;
};

} // namespace pombel
