#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

struct sqlite3;

namespace pombel {

class MemoryStore;

// What a store file holds, as far as the checks can tell without writing.
enum class StoreLayout { Empty, Store, Damaged };

// The outcome of one SQLite step on a store file.
struct StoreFileResult {
    int code = 0; // SQLite's (extended) result code; 0 is SQLITE_OK
    std::string message;

    bool Ok() const { return code == 0; }
    // The bytes are proven unusable (not a database, damaged), as opposed to
    // trouble reaching them (permissions, a full disk, a lock).
    bool IsDamage() const;
    // Another connection holds the file.
    bool IsBusy() const;
};

// The SQLite side of SqliteStore: opening, checking, laying out and reading a
// store file. Nothing here writes to a file that failed its checks.
class StoreFile {
public:
    // Marks a file as this game's store ("PMBL").
    static constexpr int32_t ApplicationId = 0x504D424C;
    // Layout of the entries table; a change needs a migration and a new
    // number. The outbox table came later without one: builds that do not
    // know it leave it alone.
    static constexpr int32_t LayoutVersion = 1;

    // Read-write, creating the file when missing. On failure `db` is null.
    static StoreFileResult OpenReadWrite(const std::filesystem::path& path, sqlite3*& db);
    // Read-only, even where SQLite cannot make its side files (a read-only
    // folder, a full disk): then it reads the file as it is, together with
    // any write-ahead log a kill left, without locks or side files.
    static StoreFileResult OpenForReading(const std::filesystem::path& path, sqlite3*& db);

    // Reads only: integrity, application id, layout version, table texts.
    static StoreFileResult Check(sqlite3* db, StoreLayout& layout, std::string& why);
    // Journal, sync, and whatever tables are missing, on a checked file.
    static StoreFileResult SetUp(sqlite3* db, bool empty);
    // Every intact entry into `values`; a damaged one is logged and left out.
    static StoreFileResult Load(sqlite3* db, const std::string& location, MemoryStore& values);
};

} // namespace pombel
