#pragma once

#include "engine/store/DurableWriter.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"

#include <filesystem>
#include <memory>

namespace pombel {

struct SqliteStoreDef {
    // The store file; the app passes <data folder>/store.db. Missing folders
    // are created.
    std::filesystem::path path;
    // How long the writer waits for a lock held by another connection before
    // the commit counts as failed (and is tried again later).
    int busyTimeoutMilliseconds = 1000;
    // For maintenance reads such as the store dump: nothing is created,
    // moved or written, there is no fallback, and writes fail with a logged
    // error. A missing or unusable file gives OpenResult::Failed. SQLite may
    // leave empty -wal/-shm files beside the store; it reads the log, so the
    // last writes before a kill are in the dump.
    bool readOnly = false;
    // The writer thread to commit on. The app shares one with the event
    // queue, whose events then commit in the store's transactions (see
    // StoreOutbox). None: the store starts its own.
    std::shared_ptr<DurableWriter> writer = nullptr;
};

// The key-value store on a SQLite file: the one place the player's progress
// lives.
//
// Reads come from memory: Open loads every entry. A write changes memory at
// once and goes to the writer thread, which commits it (WAL, synchronous
// FULL) together with whatever else arrived meanwhile; a write is
// acknowledged (IsCommitted, WaitCommitted, Flush) only once committed, and
// a value acknowledged survives the process being killed right after. Close
// and the destructor wait for every pending write.
//
// Open never throws and never leaves the game without a store. A file whose
// content is proven unusable (not a database, integrity check failed, not a
// store of this game, a folder in its place) is moved aside to
// "<file>.corrupt-<N>" (with its -wal, -shm and -journal files), the move is
// logged as an error and a fresh store starts in its place. A file that is
// intact but cannot be written (permissions, a read-only folder, a full
// disk) is read read-only: progress shows, writes are refused with one
// logged error saying progress is paused. A file that cannot be read at all,
// or that another process holds locked, is left untouched and the store runs
// in memory for this session, logged as an error.
//
// A commit that fails on the writer (disk full, I/O error, lock timeout) is
// logged naming the keys; the values stay in memory, reads keep returning
// them, and the writer tries the commit again (in order, after a pause, at
// once when a caller waits for it) until it goes through, then logs that it
// does. What is still not written when the store closes is logged as lost.
class SqliteStore final : public KeyValueStore {
public:
    enum class OpenResult {
        Opened,    // the file at the path, existing or newly created
        Recovered, // the file was unusable, moved aside; a fresh store is there now
        ReadOnly,  // the file reads but cannot be written; writes are refused
        InMemory,  // no store could be used at the path; nothing is saved
        Failed,    // a read-only open found no usable store; reads give defaults
    };

    SqliteStore() = default;
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // Closes any store already open first.
    OpenResult Open(const SqliteStoreDef& def);
    OpenResult Open(const std::filesystem::path& path);
    // Waits for the pending writes, then closes.
    void Close();

    // Open and usable, on the file or in memory.
    bool IsValid() const { return mode != Mode::Closed; }
    // Open on the file for writing: what is committed outlives the process.
    bool IsPersistent() const { return mode == Mode::File; }
    // Reading the file; writes are refused.
    bool IsReadOnly() const { return mode == Mode::ReadOnly; }
    const std::filesystem::path& Path() const { return def.path; }
    // Where the last Open moved an unusable file; empty when it moved none.
    const std::filesystem::path& MovedAsidePath() const { return movedAside; }
    // The writer committing this store's writes (null unless persistent).
    const std::shared_ptr<DurableWriter>& Writer() const { return writer; }

    bool HasKey(std::string_view key) const override;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    std::string GetString(std::string_view key,
                          const std::string& defaultValue = "") const override;
    void SetInt(std::string_view key, int32_t value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Apply(const StoreBatch& batch) override;
    std::vector<StoreEntry> Entries() const override;

    StoreTicket LastTicket() const override { return lastTicket; }
    bool IsCommitted(StoreTicket ticket) const override;
    bool WaitCommitted(StoreTicket ticket) override;

private:
    enum class Mode { Closed, File, ReadOnly, Memory };

    OpenResult OpenReadOnly();
    OpenResult OpenWritable();
    // Opens, checks and loads the file for writing; `damaged` tells whether
    // a failure proves the file unusable.
    bool TryFile(std::string& problem, bool& damaged, bool& busy);
    // A checked file that cannot be written, read into memory.
    bool TryReading(std::string& problem, bool& damaged);
    // False (logged) when the write, named by `what`, cannot be made now.
    bool Accepts(std::string_view what);
    void Write(std::vector<StoreChange> changes, std::string what);

    SqliteStoreDef def;
    std::filesystem::path movedAside;
    Mode mode = Mode::Closed;
    MemoryStore values;
    std::shared_ptr<DurableWriter> writer;
    DurableWriter::FileId file = 0;
    StoreTicket lastTicket = 0;
    std::string readOnlyReason;
    bool refusedWrite = false;
};

} // namespace pombel
