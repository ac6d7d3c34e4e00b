/*
 * Loads the catalogue's tables from the resource folder and answers lookups in them by id, by
 * level and by experience. Awake claims the world's single instance and then calls Load, which
 * fills the public vectors; the lookups scan those vectors directly, with no index kept beside
 * them. GetLevelReward goes from a level to an id and from the id to a record. The pointers handed
 * out point into the vectors, so another Load leaves them dangling.
 */
#include "game/progression/ResourceManager.h"

#include <algorithm>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/InstanceRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/settings/ConfigService.h"
#include "game/progression/CatalogueParser.h"

namespace pombel {

namespace {

// Takes the tables by value so that the records can be moved out rather than copied. The order of
// the tables, and of the records within each, is kept.
template <typename T> std::vector<T> Flatten(std::vector<std::vector<T>> tables) {
    std::vector<T> all;
    for (std::vector<T>& table : tables) {
        for (T& record : table)
            all.push_back(std::move(record));
    }
    return all;
}

// The whole file as JSON; none (with an error saying what goes without)
// when it cannot be read or parsed.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& path,
                                           std::string_view without) {
    std::ifstream in(path, std::ios::binary);
    // The final false turns parse exceptions off: malformed text, or a stream that did not open,
    // gives a discarded value for the test below instead of a throw.
    nlohmann::json value = nlohmann::json::parse(in, nullptr, false);
    if (!in.is_open() || value.is_discarded()) {
        Log::Error("Catalogue: {} is missing or not valid JSON; {}.", path.string(), without);
        return std::nullopt;
    }
    return value;
}

// A doubled id makes every lookup of it fail; say so once, at load, too.
template <typename T> void ReportDoubledIds(const std::vector<T>& records, std::string_view kind) {
    std::map<std::string_view, int> seen;
    for (const T& record : records) {
        // Testing for exactly 2 logs a repeated id once, even when three records share it. The
        // map's keys are views into the records' own strings, so the records must stay unchanged
        // during the scan.
        if (++seen[record.id] == 2)
            Log::Error("Catalogue: more than one {} has the id \"{}\"; looking it up fails.", kind,
                       record.id);
    }
}

// Exactly one record with the id, else null with the error the contract
// promises.
template <typename T>
const T* FindExactlyOne(const std::vector<T>& records, std::string_view id, std::string_view kind) {
    const T* found = nullptr;
    int matches = 0;
    // The scan runs to the end even after a match, because a second match has to turn the result
    // into null.
    for (const T& record : records) {
        if (record.id != id) continue;
        found = &record;
        ++matches;
    }
    if (matches == 1) return found;
    if (matches == 0) {
        Log::Error("Catalogue: no {} has the id \"{}\"; the operation is abandoned.", kind, id);
    } else {
        Log::Error("Catalogue: {} records of {} have the id \"{}\"; the operation is abandoned.",
                   matches, kind, id);
    }
    return nullptr;
}

constexpr const char* ItemKind = "item";
constexpr const char* ShopItemKind = "shop offer";
constexpr const char* BattlePassKind = "battle pass reward";

} // namespace

ResourceManager* ResourceManager::Instance(World& world) {
    return InstanceOf<ResourceManager>(world);
}

void ResourceManager::Awake() {
    World& world = GetWorld();
    // A refused copy returns before Load, so it reads no files, and before it could be marked to
    // outlive its scene.
    if (!Instances(world).Claim(*this)) {
        Object().Destroy();
        return;
    }
    world.Scenes().DontDestroyOnLoad(Object());
    Load(Config(world).paths.ResourceDir());
}

void ResourceManager::Load(const std::filesystem::path& resourceDir) {
    const ResourceLoader loader(resourceDir);
    allItems = Flatten(
        loader.LoadAll<std::vector<Item>>(itemsRelativePath, CatalogueParser::ParseItemTable));
    allShopItems = Flatten(loader.LoadAll<std::vector<ShopItemSO>>(
        shopItemsRelativePath, CatalogueParser::ParseShopTable));
    allBattlePassItems = Flatten(loader.LoadAll<std::vector<BattlePassSO>>(
        battlePassItemsRelativePath, CatalogueParser::ParseBattlePassTable));
    // The check runs on the flattened lists, so an id shared by two separate tables is found as
    // well as one repeated within a table.
    ReportDoubledIds(allItems, ItemKind);
    ReportDoubledIds(allShopItems, ShopItemKind);
    ReportDoubledIds(allBattlePassItems, BattlePassKind);

    const std::filesystem::path levels = resourceDir / levelsRelativePath;
    LevelTable table;
    // When the read fails the table stays empty, which makes MaxLevel 0 and GetLevel 1 for any
    // experience.
    if (auto file = ReadJsonFile(levels, "every player stays at level 1"))
        table = CatalogueParser::ParseLevelTable(*file, levels.string());
    requiredExperienceForLevel = std::move(table.requiredExperience);
    battlePassByLevel = std::move(table.rewardIds);

    const std::filesystem::path shop = resourceDir / shopRotationRelativePath;
    // Cleared first so that a failed read during a later Load does not leave the previous rows in
    // place.
    shopRotation = {};
    if (auto file = ReadJsonFile(shop, "the shop shows no offers"))
        shopRotation = CatalogueParser::ParseShopRotation(*file, shop.string());

    Log::Info("Catalogue: {} items, {} shop offers, {} battle pass rewards, {} levels",
              allItems.size(), allShopItems.size(), allBattlePassItems.size(),
              requiredExperienceForLevel.size());
}

const Item* ResourceManager::GetItem(std::string_view itemId) const {
    return FindExactlyOne(allItems, itemId, ItemKind);
}

const ShopItemSO* ResourceManager::GetShopItem(std::string_view itemId) const {
    return FindExactlyOne(allShopItems, itemId, ShopItemKind);
}

const BattlePassSO* ResourceManager::GetBattlePassItem(std::string_view itemId) const {
    return FindExactlyOne(allBattlePassItems, itemId, BattlePassKind);
}

const BattlePassSO* ResourceManager::GetLevelReward(int level) const {
    // The bound is the reward list's own length, cast to int to keep the comparison signed. Levels
    // count from 1 and entries from 0, so level 3 reads entry 2.
    if (level < 1 || level > static_cast<int>(battlePassByLevel.size())) {
        Log::Error("Catalogue: level {} has no battle pass reward (levels 1 to {}); the "
                   "operation is abandoned.",
                   level, battlePassByLevel.size());
        return nullptr;
    }
    return GetBattlePassItem(battlePassByLevel[static_cast<size_t>(level - 1)]);
}

std::optional<int32_t> ResourceManager::GetRequiredExperience(int currentLevel) const {
    // Valid arguments run from 0 to MaxLevel() - 1. With a table of 10 entries, 9 gives the start
    // of level 10, and 10 is refused.
    if (currentLevel < 0 || currentLevel >= MaxLevel()) {
        Log::Error("Catalogue: experience entry {} is out of range: the table has {} entries; "
                   "the operation is abandoned.",
                   currentLevel, MaxLevel());
        return std::nullopt;
    }
    return requiredExperienceForLevel[static_cast<size_t>(currentLevel)];
}

int ResourceManager::GetLevel(int experience) const {
    if (requiredExperienceForLevel.empty()) return 1;
    // The first entry above the experience stops the scan, and its index is the level, so the
    // entries must be in ascending order. With {0, 100, 250}, an experience of 120 stops at index
    // 2 and gives level 2; exactly 100 also gives 2, because an equal entry does not stop the
    // scan; 250 passes every entry and gives 3. The max turns a stop at index 0 into level 1.
    for (size_t i = 0; i < requiredExperienceForLevel.size(); ++i) {
        if (requiredExperienceForLevel[i] > experience) return std::max(1, static_cast<int>(i));
    }
    return MaxLevel();
}

bool ResourceManager::IsMaxLevel(int level) const {
    return level == MaxLevel();
}

} // namespace pombel
