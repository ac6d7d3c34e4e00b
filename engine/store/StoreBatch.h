#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pombel {

// One write to the store, as a batch or the writer thread holds it.
struct StoreChange {
    enum class Kind { SetInt, SetText, Delete, DeleteAll };

    Kind kind = Kind::SetInt;
    std::string key; // empty for DeleteAll
    int32_t intValue = 0;
    std::string textValue;
};

// Writes that belong together: KeyValueStore::Apply makes all of them or
// none, in the order they were added (a key set twice ends with its last
// value, as two single writes would).
class StoreBatch {
public:
    StoreBatch& SetInt(std::string_view key, int32_t value);
    StoreBatch& SetString(std::string_view key, std::string_view value);
    StoreBatch& DeleteKey(std::string_view key);

    bool Empty() const { return changes.empty(); }
    const std::vector<StoreChange>& Changes() const { return changes; }

private:
    std::vector<StoreChange> changes;
};

} // namespace pombel
