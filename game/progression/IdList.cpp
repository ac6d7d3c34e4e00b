/*
 * Converts between a comma-joined text and a vector of ids. Append, Contains and NonEmptyIds all
 * build on Split, and AppendSaved runs Append between a read and a write of the store. Duplicates
 * are kept: appending "A" to "A" gives "A,A".
 */
#include "game/progression/IdList.h"

#include "engine/store/KeyValueStore.h"

namespace pombel::IdList {

namespace {
constexpr char Separator = ',';
}

std::vector<std::string> Split(std::string_view list) {
    std::vector<std::string> ids;
    size_t start = 0;
    // Each pass cuts one entry, and the entry with no comma after it ends the loop: "A,B" gives
    // "A" from start 0, then "B" from start 2.
    while (true) {
        const size_t comma = list.find(Separator, start);
        if (comma == std::string_view::npos) {
            ids.emplace_back(list.substr(start));
            return ids;
        }
        ids.emplace_back(list.substr(start, comma - start));
        // After a trailing comma this equals the list's length, which substr accepts, so "A," ends
        // with an empty entry.
        start = comma + 1;
    }
}

std::string Join(const std::vector<std::string>& ids) {
    std::string list;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) list += Separator;
        list += ids[i];
    }
    return list;
}

std::string Append(std::string_view list, std::string_view id) {
    std::vector<std::string> ids = Split(list);
    ids.emplace_back(id);
    return Join(ids);
}

bool Contains(std::string_view list, std::string_view id) {
    for (const std::string& entry : Split(list)) {
        if (entry == id) return true;
    }
    return false;
}

std::vector<std::string> NonEmptyIds(std::string_view list) {
    std::vector<std::string> ids;
    for (std::string& entry : Split(list)) {
        if (!entry.empty()) ids.push_back(std::move(entry));
    }
    return ids;
}

void AppendSaved(KeyValueStore& store, std::string_view key, std::string_view id) {
    store.SetString(key, Append(store.GetString(key), id));
}

} // namespace pombel::IdList
