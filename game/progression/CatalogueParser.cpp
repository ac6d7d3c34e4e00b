/*
 * Turns catalogue JSON into items, shop offers, rewards, the level table and the shop rotation.
 * Small readers each take one field and report a bad one by throwing through Reject; the record
 * parsers chain them, checking for unknown keys before reading. How far an error reaches depends
 * on the caller: a table drops the one record, the level table ends at the bad row, and the
 * rotation empties the one list, which it checks without throwing. No state is kept between calls.
 */
#include "game/progression/CatalogueParser.h"

#include <array>
#include <initializer_list>
#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "engine/resources/ResourceRecord.h"

namespace pombel::CatalogueParser {

namespace {

using nlohmann::json;

constexpr char IdSeparator = ','; // ids live in comma lists in the store

// Being noreturn, it lets ReadEnum end on a call to it without a return value.
[[noreturn]] void Reject(const std::string& reason) {
    throw ResourceParseError(reason);
}

// Hands the same value back, so a check can stand inside an initialiser, as in ParseLevelTable.
// The result refers into the caller's JSON and lives no longer than it.
const json& RequireObject(const json& value, std::string_view what) {
    if (!value.is_object()) Reject(std::string(what) + " is not a JSON object");
    return value;
}

// Exactly the fields of the type: a misspelt key is an authoring slip worth
// failing on rather than a field silently left at its default.
void CheckKeys(const json& record, std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : record.items()) {
        bool found = false;
        for (std::string_view k : known)
            found = found || key == k;
        if (!found) Reject("unknown field \"" + key + "\"");
    }
}

const json& Field(const json& record, const char* key) {
    const auto found = record.find(key);
    if (found == record.end()) Reject(std::string("missing field \"") + key + "\"");
    return *found;
}

std::string ReadString(const json& record, const char* key) {
    const json& value = Field(record, key);
    if (!value.is_string()) Reject(std::string("field \"") + key + "\" is not a text");
    return value.get<std::string>();
}

std::string ReadId(const json& record, const char* key) {
    std::string id = ReadString(record, key);
    if (id.empty()) Reject(std::string("field \"") + key + "\" is empty");
    if (id.find(IdSeparator) != std::string::npos)
        Reject(std::string("field \"") + key + "\" (\"" + id + "\") holds a comma");
    return id;
}

// An empty text counts as absent, but a value of another type is still rejected: "icon": "" takes
// the fallback, "icon": 5 fails.
std::string ReadOptionalString(const json& record, const char* key, std::string fallback) {
    if (!record.contains(key)) return fallback;
    std::string value = ReadString(record, key);
    return value.empty() ? fallback : value;
}

int32_t ReadInt32(const json& record, const char* key) {
    const json& value = Field(record, key);
    // Decided by how the number is stored, so 5.0 is refused though its value is whole.
    const bool whole = value.is_number_integer();
    if (!whole) Reject(std::string("field \"") + key + "\" is not a whole number");
    constexpr int64_t Lowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t Highest = std::numeric_limits<int32_t>::max();
    // Must come before the signed read: 18446744073709551615 would turn into -1 there and pass the
    // range test below.
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(Highest))
        Reject(std::string("field \"") + key + "\" does not fit 32 bits");
    const int64_t number = value.get<int64_t>();
    if (number < Lowest || number > Highest)
        Reject(std::string("field \"") + key + "\" does not fit 32 bits");
    return static_cast<int32_t>(number);
}

int32_t ReadPositive(const json& record, const char* key) {
    const int32_t value = ReadInt32(record, key);
    if (value <= 0) Reject(std::string("field \"") + key + "\" is not above 0");
    return value;
}

bool ReadOptionalBool(const json& record, const char* key) {
    if (!record.contains(key)) return false;
    // The contains test above must stay, since operator[] on a const object requires the key to
    // exist.
    const json& value = record[key];
    if (!value.is_boolean()) Reject(std::string("field \"") + key + "\" is not true or false");
    return value.get<bool>();
}

// A match at index i becomes the enum value i, so the names must stand in value order, running
// from 0 without gaps. For ItemSlot both "Head" and 1 give Head; "head" and 5 are rejected.
template <typename Enum, size_t N>
Enum ReadEnum(const json& record, const char* key, const std::array<const char*, N>& names) {
    const json& value = Field(record, key);
    if (value.is_string()) {
        const std::string name = value.get<std::string>();
        for (size_t i = 0; i < N; ++i) {
            if (name == names[i]) return static_cast<Enum>(i);
        }
    } else if (value.is_number_integer()) {
        const int64_t number = value.get<int64_t>();
        if (number >= 0 && number < static_cast<int64_t>(N)) return static_cast<Enum>(number);
    }
    // Reached by an unknown name, a number out of range and any other JSON type alike; the message
    // lists the accepted names.
    std::string members;
    for (size_t i = 0; i < N; ++i)
        members += (i ? ", " : "") + std::string(names[i]);
    Reject(std::string("field \"") + key + "\" (" + value.dump() + ") is not one of " + members);
}

SlotPrefab ParseSlotPrefab(const json& entry) {
    RequireObject(entry, "a slotsPrefab entry");
    CheckKeys(entry, {"slot", "malePrefab", "femalePrefab"});
    SlotPrefab placement;
    placement.slot = ReadEnum<EquipmentSlot>(entry, "slot", EquipmentSlotNames);
    placement.malePrefab = ReadString(entry, "malePrefab");
    // The male prefab is required, while an absent or empty female one is kept as an empty text.
    if (placement.malePrefab.empty()) Reject("a slotsPrefab entry has an empty malePrefab");
    placement.femalePrefab = ReadOptionalString(entry, "femalePrefab", "");
    return placement;
}

// The id of a record for messages, when it has a readable one.
std::string IdForMessage(const json& record) {
    // Runs inside ParseTable's catch block, where a throw would abandon the whole table, so the
    // type is tested before the id is read.
    if (record.is_object() && record.contains("id") && record["id"].is_string())
        return "\"" + record["id"].get<std::string>() + "\"";
    return "without an id";
}

// Faults of the file itself are thrown outside the try and reach the caller; a fault in one record
// is caught inside the loop. With three records of which the second fails, the result holds the
// first and third, and the log names index 1.
template <typename T, typename Parse>
std::vector<T> ParseTable(const ResourceRecord& file, const char* tableKey, const char* kind,
                          Parse parse) {
    RequireObject(file.data, "the file");
    const auto found = file.data.find(tableKey);
    if (found == file.data.end() || !found->is_array())
        Reject(std::string("no \"") + tableKey + "\" list of records");
    CheckKeys(file.data, {tableKey});
    const json& table = *found;
    std::vector<T> records;
    records.reserve(table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        try {
            records.push_back(parse(table[i]));
        } catch (const std::exception& e) {
            Log::Error("Resources: {}: {} {} ({}) skipped: {}", file.file.string(), kind, i,
                       IdForMessage(table[i]), e.what());
        }
    }
    return records;
}

// A list of ids, all or nothing: a partial list would shift every set after
// the bad entry onto the wrong offers.
std::vector<std::string> ReadIdList(const json& file, const char* key, std::string_view source) {
    std::vector<std::string> ids;
    const auto found = file.find(key);
    if (found == file.end() || !found->is_array()) {
        Log::Error("{}: \"{}\" is missing or not a list; that row shows no offers.", source, key);
        return ids;
    }
    for (const json& entry : *found) {
        const bool good = entry.is_string() && !entry.get<std::string>().empty();
        if (!good) {
            Log::Error("{}: \"{}\" holds {}, not an offer id; that row shows no offers.", source,
                       key, entry.dump());
            return {};
        }
        ids.push_back(entry.get<std::string>());
    }
    return ids;
}

} // namespace

Item ParseItem(const json& record) {
    RequireObject(record, "the item");
    CheckKeys(record, {"id", "slotType", "rarity", "icon", "slotsPrefab", "isDefault"});
    Item item;
    item.id = ReadId(record, "id");
    item.slotType = ReadEnum<ItemSlot>(record, "slotType", ItemSlotNames);
    item.rarity = ReadEnum<ItemRarity>(record, "rarity", ItemRarityNames);
    // Falls back on the id, so the id has to be read before this line.
    item.icon = ReadOptionalString(record, "icon", item.id);
    const json& placements = Field(record, "slotsPrefab");
    if (!placements.is_array()) Reject("field \"slotsPrefab\" is not a list");
    for (const json& entry : placements) {
        SlotPrefab placement = ParseSlotPrefab(entry);
        // Compares with the placements accepted so far, so each equipment slot appears at most
        // once in an item; an empty list passes.
        for (const SlotPrefab& earlier : item.slotsPrefab) {
            if (earlier.slot == placement.slot)
                Reject(std::string("slotsPrefab names ") + EquipmentSlotName(placement.slot) +
                       " twice");
        }
        item.slotsPrefab.push_back(std::move(placement));
    }
    item.isDefault = ReadOptionalBool(record, "isDefault");
    return item;
}

// The offer's own id and the itemId it sells are separate fields, and the icon defaults to the
// latter.
ShopItemSO ParseShopItem(const json& record) {
    RequireObject(record, "the offer");
    CheckKeys(record, {"id", "type", "amount", "itemId", "icon"});
    ShopItemSO offer;
    offer.id = ReadId(record, "id");
    offer.type = ReadEnum<ShopItemPriceType>(record, "type", ShopItemPriceTypeNames);
    offer.amount = ReadPositive(record, "amount");
    offer.itemId = ReadId(record, "itemId");
    offer.icon = ReadOptionalString(record, "icon", offer.itemId);
    return offer;
}

BattlePassSO ParseBattlePassItem(const json& record) {
    RequireObject(record, "the reward");
    CheckKeys(record, {"id", "type", "amount", "itemId", "icon"});
    BattlePassSO reward;
    reward.id = ReadId(record, "id");
    reward.type = ReadEnum<BattlePassItemType>(record, "type", BattlePassItemTypeNames);
    // Each kind carries only what it grants: a stray field is an authoring slip.
    if (reward.type == BattlePassItemType::Gear) {
        // Presence alone is refused, even an amount of 0; a Gear reward keeps the default amount.
        if (record.contains("amount")) Reject("a Gear reward has an amount");
        reward.itemId = ReadId(record, "itemId");
        reward.icon = ReadOptionalString(record, "icon", reward.itemId);
    } else {
        if (record.contains("itemId")) Reject("a coin reward has an itemId");
        reward.amount = ReadPositive(record, "amount");
        reward.icon = ReadOptionalString(record, "icon", BattlePassItemTypeName(reward.type));
    }
    return reward;
}

std::vector<Item> ParseItemTable(const ResourceRecord& file) {
    return ParseTable<Item>(file, "items", "item", ParseItem);
}

std::vector<ShopItemSO> ParseShopTable(const ResourceRecord& file) {
    return ParseTable<ShopItemSO>(file, "offers", "offer", ParseShopItem);
}

std::vector<BattlePassSO> ParseBattlePassTable(const ResourceRecord& file) {
    return ParseTable<BattlePassSO>(file, "rewards", "reward", ParseBattlePassItem);
}

// Returns the rows read before the first fault instead of throwing, so callers must expect a short
// or empty table.
LevelTable ParseLevelTable(const json& file, std::string_view source) {
    LevelTable table;
    if (!file.is_object() || !file.contains("levels") || !file["levels"].is_array()) {
        Log::Error("{}: no \"levels\" list; every player stays at level 1.", source);
        return table;
    }
    const json& levels = file["levels"];
    for (size_t i = 0; i < levels.size(); ++i) {
        const int level = static_cast<int>(i) + 1;
        try {
            const json& row = RequireObject(levels[i], "the row");
            CheckKeys(row, {"level", "experience", "reward"});
            if (ReadInt32(row, "level") != level) Reject("levels must run 1, 2, 3, ... in order");
            const int32_t experience = ReadInt32(row, "experience");
            if (i == 0 && experience != 0) Reject("level 1 must begin at 0 experience");
            // A bad row ends the loop, so from the second row on back() has a value to read.
            // Experience 0, 100, 100 fails at level 3 and keeps two levels.
            if (i > 0 && experience <= table.requiredExperience.back())
                Reject("it does not begin above the level before");
            // Read before either push, so a bad reward cannot leave the two lists with different
            // lengths.
            std::string reward = ReadId(row, "reward");
            table.requiredExperience.push_back(experience);
            table.rewardIds.push_back(std::move(reward));
        } catch (const std::exception& e) {
            Log::Error("{}: level {}: {}; only the {} levels before it are used.", source, level,
                       e.what(), level - 1);
            // Going on would put later rows at the wrong index, as row k stands for level k + 1.
            break;
        }
    }
    return table;
}

ShopRotation ParseShopRotation(const json& file, std::string_view source) {
    ShopRotation rotation;
    if (!file.is_object()) {
        Log::Error("{} is not a JSON object; the shop shows no offers.", source);
        return rotation;
    }
    // The lists are judged separately: a fault in one leaves the other filled.
    rotation.featuredItemIds = ReadIdList(file, "featuredItemIds", source);
    rotation.regularItemIds = ReadIdList(file, "regularItemIds", source);
    return rotation;
}

} // namespace pombel::CatalogueParser
