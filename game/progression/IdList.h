#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pombel {

class KeyValueStore;

// Sets of item or reward ids kept in the store as one text: the ids joined
// with a single comma, in the order they were added. Ids never hold commas.
//
// The rules are the saved game's layout, so every writer goes through here:
// splitting "" gives one empty id, and appending to an empty list (split,
// add, join) stores a leading comma (",A", then ",A,B"). Readers that look
// ids up take NonEmptyIds, which skips such empty entries.
namespace IdList {

// Every entry, empty ones included: "" -> {""}, ",A" -> {"", "A"}.
std::vector<std::string> Split(std::string_view list);
std::string Join(const std::vector<std::string>& ids);
// Split, add `id` at the end, join.
std::string Append(std::string_view list, std::string_view id);
// Whether `id` is one of the list's entries (exact match).
bool Contains(std::string_view list, std::string_view id);
// The entries that name something, in order.
std::vector<std::string> NonEmptyIds(std::string_view list);

// Appends `id` to the list saved under `key` and writes it back at once.
void AppendSaved(KeyValueStore& store, std::string_view key, std::string_view id);

} // namespace IdList

} // namespace pombel
