/*
 * Builds a counter update out of the store's own GetInt and SetInt, so every implementation gets
 * the same arithmetic.
 */
#include "engine/store/KeyValueStore.h"

#include <algorithm>
#include <limits>

namespace pombel {

int32_t KeyValueStore::AddInt(std::string_view key, int32_t delta, int32_t defaultValue) {
    // Summed in 64 bits: 2147483647 plus 1 gives 2147483648, which the clamp brings back to
    // 2147483647.
    const int64_t sum = int64_t{GetInt(key, defaultValue)} + delta;
    const auto value = static_cast<int32_t>(std::clamp<int64_t>(
        sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    SetInt(key, value);
    return value;
}

} // namespace pombel
