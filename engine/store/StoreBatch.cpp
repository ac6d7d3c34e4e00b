/*
 * Records writes in call order without merging repeats, copying each key and text; SetInt("a",
 * 1).DeleteKey("a") holds two changes, and both are applied in turn.
 */
#include "engine/store/StoreBatch.h"

namespace pombel {

StoreBatch& StoreBatch::SetInt(std::string_view key, int32_t value) {
    changes.push_back({StoreChange::Kind::SetInt, std::string(key), value, {}});
    return *this;
}

StoreBatch& StoreBatch::SetString(std::string_view key, std::string_view value) {
    changes.push_back({StoreChange::Kind::SetText, std::string(key), 0, std::string(value)});
    return *this;
}

StoreBatch& StoreBatch::DeleteKey(std::string_view key) {
    changes.push_back({StoreChange::Kind::Delete, std::string(key), 0, {}});
    return *this;
}

} // namespace pombel
