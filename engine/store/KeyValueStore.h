#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// The persistent key-value store the game keeps its progress in: 32-bit
// signed integers and texts under text keys (compared byte for byte).
//
// Reads never fail: an absent key, or a key holding the other type, reads as
// the default passed in. Setting a key with the other type replaces it. Every
// write is finished when the call returns; there is no save or flush step.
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

    // Every entry, sorted by key (byte order), for maintenance dumps.
    virtual std::vector<StoreEntry> Entries() const = 0;
};

} // namespace pombel
