/*
 * Keeps the entries in a sorted map whose transparent comparator finds a string_view without
 * building a string first. Apply hands each change of a batch to Change, which calls the same
 * setters and deleters as single writes do, so both ways leave the same contents. Put goes around
 * them and stores a ready-made entry.
 */
#include "engine/store/MemoryStore.h"

namespace pombel {

bool MemoryStore::HasKey(std::string_view key) const {
    return entries.find(key) != entries.end();
}

int32_t MemoryStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const auto found = entries.find(key);
    if (found == entries.end() || found->second.type != StoreValueType::Int) return defaultValue;
    return found->second.intValue;
}

std::string MemoryStore::GetString(std::string_view key, const std::string& defaultValue) const {
    const auto found = entries.find(key);
    if (found == entries.end() || found->second.type != StoreValueType::Text) return defaultValue;
    return found->second.textValue;
}

void MemoryStore::SetInt(std::string_view key, int32_t value) {
    StoreEntry& entry = entries[std::string(key)];
    // Cleared first so that nothing of the other type stays behind: SetInt over a text leaves
    // textValue empty and type back at its default, Int.
    entry = StoreEntry{};
    entry.key = key;
    entry.intValue = value;
}

void MemoryStore::SetString(std::string_view key, std::string_view value) {
    StoreEntry& entry = entries[std::string(key)];
    entry = StoreEntry{};
    entry.key = key;
    entry.type = StoreValueType::Text;
    entry.textValue = value;
}

void MemoryStore::DeleteKey(std::string_view key) {
    const auto found = entries.find(key);
    if (found != entries.end()) entries.erase(found);
}

void MemoryStore::DeleteAll() {
    entries.clear();
}

void MemoryStore::Change(const StoreChange& change) {
    switch (change.kind) {
    case StoreChange::Kind::SetInt:
        SetInt(change.key, change.intValue);
        break;
    case StoreChange::Kind::SetText:
        SetString(change.key, change.textValue);
        break;
    case StoreChange::Kind::Delete:
        DeleteKey(change.key);
        break;
    case StoreChange::Kind::DeleteAll:
        DeleteAll();
        break;
    }
}

void MemoryStore::Apply(const StoreBatch& batch) {
    for (const StoreChange& change : batch.Changes())
        Change(change);
}

void MemoryStore::Put(StoreEntry entry) {
    // The key is held twice, as the map's key and inside the entry, so it is copied out before the
    // entry is moved from.
    std::string key = entry.key;
    entries.insert_or_assign(std::move(key), std::move(entry));
}

std::vector<StoreEntry> MemoryStore::Entries() const {
    std::vector<StoreEntry> list;
    list.reserve(entries.size());
    // The map already iterates in byte order of its keys, so the list needs no sort.
    for (const auto& [key, entry] : entries)
        list.push_back(entry);
    return list;
}

} // namespace pombel
