#pragma once

#include <algorithm>
#include <vector>

namespace pombel {

// Erases from `list` the entries whose key is in `keys`. `list` is sorted by
// `keyOf` with no key twice, `keys` ascending: the entries are found by
// binary search and only those after the first erased one move, so the cost
// follows what is erased, not the length of the list. `onErase` sees each
// erased entry first (to move an owning pointer out).
template <typename T, typename Key, typename KeyOf, typename OnErase>
void EraseSortedKeys(std::vector<T>& list, const std::vector<Key>& keys, KeyOf keyOf,
                     OnErase onErase) {
    std::vector<size_t> positions;
    auto from = list.begin();
    for (const Key& key : keys) {
        from = std::lower_bound(from, list.end(), key,
                                [&](const T& entry, const Key& k) { return keyOf(entry) < k; });
        if (from == list.end()) break;
        if (keyOf(*from) == key) positions.push_back(static_cast<size_t>(from - list.begin()));
    }
    if (positions.empty()) return;
    size_t write = positions.front();
    for (size_t p = 0; p < positions.size(); ++p) {
        onErase(list[positions[p]]);
        const size_t next = p + 1 < positions.size() ? positions[p + 1] : list.size();
        for (size_t read = positions[p] + 1; read < next; ++read)
            list[write++] = std::move(list[read]);
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(write), list.end());
}

template <typename T, typename Key, typename KeyOf>
void EraseSortedKeys(std::vector<T>& list, const std::vector<Key>& keys, KeyOf keyOf) {
    EraseSortedKeys(list, keys, keyOf, [](T&) {});
}

} // namespace pombel
