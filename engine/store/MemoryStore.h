#pragma once

#include "engine/store/KeyValueStore.h"

#include <functional>
#include <map>

namespace pombel {

// The key-value store kept in memory only: same behaviour as SqliteStore, lost
// when it is destroyed; every write counts as committed at once. For tests
// and tools, and the memory SqliteStore reads from.
class MemoryStore final : public KeyValueStore {
public:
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

    StoreTicket LastTicket() const override { return 0; }
    bool IsCommitted(StoreTicket) const override { return true; }
    bool WaitCommitted(StoreTicket) override { return true; }

    // Applies one change as the batch or the writer thread holds it.
    void Change(const StoreChange& change);
    // An entry read from a file; it replaces any value under its key.
    void Put(StoreEntry entry);

private:
    std::map<std::string, StoreEntry, std::less<>> entries;
};

} // namespace pombel
