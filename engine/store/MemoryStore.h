#pragma once

#include "engine/store/KeyValueStore.h"

#include <functional>
#include <map>

namespace pombel {

// The key-value store kept in memory only: same behaviour as SqliteStore, lost
// when it is destroyed. For tests and tools.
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
    std::vector<StoreEntry> Entries() const override;

private:
    std::map<std::string, StoreEntry, std::less<>> entries;
};

} // namespace pombel
