#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/StoreBatch.h"

namespace pombel {

enum class StoreValueType { Int, Text };

// One stored key with its value, as listed by KeyValueStore::Entries. Only the
// field that matches `type` is meaningful; the other keeps its default.
struct StoreEntry {
    std::string key;
    StoreValueType type = StoreValueType::Int;
    int32_t intValue = 0;
    std::string textValue;

    bool operator==(const StoreEntry&) const = default;
};

// Names one write: every write gets the next ticket, and LastTicket() read
// right after the call is that write's. 0 names no write (always committed).
using StoreTicket = uint64_t;

// The persistent key-value store the game keeps its progress in: 32-bit
// signed integers and texts under text keys (compared byte for byte).
//
// Reads never fail: an absent key, or a key holding the other type, reads as
// the default passed in. Setting a key with the other type replaces it.
//
// A write is finished for every reader when the call returns: the next read
// sees it. It is committed (it outlives the process) later: a store on disk
// hands it to a writer thread, so the frame never waits for the disk. Writes
// commit in the order they were made; Apply commits a whole batch or none of
// it. IsCommitted tells whether a write is on disk; WaitCommitted and Flush
// wait for it (an exit, a scene change), returning false when the store
// cannot write it just now (logged; it stays queued and is retried). A store
// that keeps nothing on disk counts each write committed at once.
// Implementations are used from one thread (the main thread).
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const = 0;
    virtual std::string GetString(std::string_view key,
                                  const std::string& defaultValue = "") const = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // All of the batch's writes, in order, as one write: a kill leaves all or none.
    virtual void Apply(const StoreBatch& batch) = 0;

    // Every entry, sorted by key (byte order), for maintenance dumps.
    virtual std::vector<StoreEntry> Entries() const = 0;

    virtual StoreTicket LastTicket() const = 0;
    virtual bool IsCommitted(StoreTicket ticket) const = 0;
    virtual bool WaitCommitted(StoreTicket ticket) = 0;
    // Waits for every write made so far.
    bool Flush() { return WaitCommitted(LastTicket()); }

    // A counter's read-modify-write in one call: adds `delta` to the integer
    // under `key` (absent or text: `defaultValue`), saves the sum and returns
    // it. The sum stops at the 32-bit limits instead of wrapping around.
    int32_t AddInt(std::string_view key, int32_t delta, int32_t defaultValue = 0);
};

} // namespace pombel
