/*
 * Each test writes small JSON tables into a temporary folder, points the world's config at it and
 * adds a ResourceManager, then compares its public lists with what was written. The catalogue is
 * read while the component is being added, so the files have to exist before Load is called, and a
 * test that looks at the log opens its LogCapture before that call too. Two parameterised suites
 * run one bad record or one bad level table per case and check both what was kept and the logged
 * reason.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/settings/ConfigService.h"
#include "game/progression/ResourceManager.h"
#include "tests/support/TempFolder.h"

namespace pombel {
namespace {

// Good records of each kind, to sit beside the bad one under test.
constexpr const char* GoodItem =
    R"({"id": "hat", "slotType": "Head", "rarity": "Rare",
        "slotsPrefab": [{"slot": "Head", "malePrefab": "Hat"}]})";
// Shop cases that use this offer write no item table, and the offer still counts as loaded, so an
// offer does not need its item to be present.
constexpr const char* GoodOffer = R"({"id": "offer_hat", "type": "Crowns", "amount": 5,
                                      "itemId": "hat"})";
// A coin reward carries an amount and no itemId; a Gear reward is the reverse, and mixing the two
// is refused in the cases below.
constexpr const char* GoodReward = R"({"id": "bp_coins", "type": "Gutos", "amount": 200})";

// Shared by the plain tests and, through inheritance, by both parameterised suites.
class CatalogueLoadTest : public ::testing::Test {
protected:
    // Writes one table file of `kind` ("Items", "Shop", "BattlePass").
    void WriteTable(const std::string& kind, const std::string& records,
                    const std::string& file = "table.json") {
        // The kind is also the folder name, while the key of the list inside the file differs from
        // it: "Shop" holds "offers". Whatever is not "Items" or "Shop" gets "rewards".
        const char* key = kind == "Items" ? "items" : kind == "Shop" ? "offers" : "rewards";
        // The records are pasted in as they are, so the caller supplies the commas between them.
        // WriteTable("Items", "A, B") gives {"items": [A, B]} in Items/table.json.
        folder.Write(kind + "/" + file, std::string("{\"") + key + "\": [" + records + "]}");
    }
    // The rows go into the one file the level table is read from, so a second call replaces the
    // first table instead of adding to it.
    void WriteLevels(const std::string& rows) {
        folder.Write("Progression/levels.json", "{\"levels\": [" + rows + "]}");
    }
    // Call it once per test, after the files are written: the folder must be set before the
    // component is added, because that is when it reads. The reference belongs to the world and is
    // good only as long as the fixture's world is.
    ResourceManager& Load() {
        Config(world).paths.SetResourceDir(folder.Path());
        return world.CreateObject("ResourceManager").AddComponent<ResourceManager>();
    }

    // Declared before the world, so it is destroyed after it and the folder object outlives the
    // catalogue that read from it.
    test::TempFolder folder{"pombel-catalogue"};
    World world;
};

// The records leave out icon, isDefault and, for the hat, femalePrefab, so the checks below cover
// the values filled in as well as those read.
TEST_F(CatalogueLoadTest, ReadsEveryKindWithItsDefaults) {
    WriteTable("Items", GoodItem);
    WriteTable("Shop", GoodOffer);
    WriteTable("BattlePass",
               std::string(GoodReward) + R"(, {"id": "bp_hat", "type": "Gear", "itemId": "hat"})");
    WriteLevels(R"({"level": 1, "experience": 0, "reward": "bp_coins"},
                   {"level": 2, "experience": 120, "reward": "bp_hat"})");
    folder.Write("Progression/shop.json",
                 R"({"featuredItemIds": ["offer_hat"], "regularItemIds": []})");
    LogCapture log;
    const ResourceManager& catalogue = Load();
    // A missing levels.json or shop.json would log an error too, so zero also shows that both were
    // found and accepted.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    // ASSERT leaves the test on failure, which keeps the indexing below it from running past the
    // end of a short list.
    ASSERT_EQ(catalogue.allItems.size(), 1u);
    const Item& hat = catalogue.allItems[0];
    EXPECT_EQ(hat.slotType, ItemSlot::Head);
    EXPECT_EQ(hat.rarity, ItemRarity::Rare);
    EXPECT_EQ(hat.icon, "hat") << "icons are rendered from the item itself";
    ASSERT_EQ(hat.slotsPrefab.size(), 1u);
    EXPECT_EQ(hat.slotsPrefab[0].slot, EquipmentSlot::Head);
    EXPECT_EQ(hat.slotsPrefab[0].malePrefab, "Hat");
    EXPECT_FALSE(hat.isDefault);

    ASSERT_EQ(catalogue.allShopItems.size(), 1u);
    EXPECT_EQ(catalogue.allShopItems[0].type, ShopItemPriceType::Crowns);
    EXPECT_EQ(catalogue.allShopItems[0].amount, 5);
    EXPECT_EQ(catalogue.allShopItems[0].icon, "hat");

    ASSERT_EQ(catalogue.allBattlePassItems.size(), 2u);
    // A coin reward takes the name of its currency as icon, while the Gear reward below takes its
    // itemId.
    EXPECT_EQ(catalogue.allBattlePassItems[0].icon, "Gutos");
    EXPECT_EQ(catalogue.allBattlePassItems[1].type, BattlePassItemType::Gear);
    EXPECT_EQ(catalogue.allBattlePassItems[1].icon, "hat");

    // Level n sits at index n - 1 in both lists, so level 2 has 120 and "bp_hat" at index 1.
    EXPECT_EQ(catalogue.requiredExperienceForLevel, (std::vector<int32_t>{0, 120}));
    EXPECT_EQ(catalogue.battlePassByLevel, (std::vector<std::string>{"bp_coins", "bp_hat"}));
    EXPECT_EQ(catalogue.shopRotation.featuredItemIds, std::vector<std::string>{"offer_hat"});
}

TEST_F(CatalogueLoadTest, TablesLoadInFileOrderAndEnumsMayBeStoredValues) {
    // b.json is written first, so finding the sword at index 0 shows that the order follows the
    // file names and not the order of writing.
    WriteTable("Items", GoodItem, "b.json");
    // Enums given as numbers are taken as stored values: rarity 5 reads back as Default and slot 9
    // as RightHand.
    WriteTable("Items",
               R"({"id": "sword", "slotType": 0, "rarity": 5, "isDefault": true,
                   "slotsPrefab": [{"slot": 9, "malePrefab": "Sword", "femalePrefab": "Sword"}]})",
               "a.json");
    const ResourceManager& catalogue = Load();
    ASSERT_EQ(catalogue.allItems.size(), 2u);
    EXPECT_EQ(catalogue.allItems[0].id, "sword");
    EXPECT_EQ(catalogue.allItems[0].rarity, ItemRarity::Default);
    EXPECT_EQ(catalogue.allItems[0].slotsPrefab[0].slot, EquipmentSlot::RightHand);
    EXPECT_TRUE(catalogue.allItems[0].isDefault);
    EXPECT_EQ(catalogue.allItems[1].id, "hat");
}

// One bad record beside a good one: the bad one is logged with its file,
// id and the reason, and only it is left out.
struct BadRecord {
    // Becomes part of the gtest case name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* kind; // its folder
    // One JSON value, placed after the good record. It must be valid JSON, since a syntax error
    // would lose the whole file and the good record with it.
    const char* record;
    // Looked for as a substring of the logged error, so it may be just the telling part of the
    // message.
    const char* reason;
};

// gtest finds this overload through the argument's namespace and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const BadRecord& c, std::ostream* out) {
    *out << c.name;
}

// A new record should break one rule only, because the test looks for a single reason. Several
// cases sit at a limit: slotType 5 is one past Feet, which is 4, amount 0 is the highest value
// that is not above 0, and 3000000000 is more than the 2147483647 a signed 32-bit number can hold.
const BadRecord BadRecords[] = {
    {"ItemWithoutId", "Items", R"({"slotType": "Head", "rarity": "Rare", "slotsPrefab": []})",
     "missing field \"id\""},
    {"ItemEmptyId", "Items", R"({"id": "", "slotType": "Head", "rarity": "Rare",
     "slotsPrefab": []})",
     "field \"id\" is empty"},
    {"ItemIdWithComma", "Items", R"({"id": "a,b", "slotType": "Head", "rarity": "Rare",
     "slotsPrefab": []})",
     "holds a comma"},
    {"ItemUnknownRarity", "Items", R"({"id": "x", "slotType": "Head", "rarity": "Mythic",
     "slotsPrefab": []})",
     "field \"rarity\" (\"Mythic\") is not one of Common, Uncommon, Rare, Epic, Legendary, "
     "Default"},
    {"ItemSlotValueOutOfRange", "Items", R"({"id": "x", "slotType": 5, "rarity": "Rare",
     "slotsPrefab": []})",
     "field \"slotType\" (5) is not one of"},
    {"ItemMisspeltField", "Items", R"({"id": "x", "slotType": "Head", "rarity": "Rare",
     "slotsPrefab": [], "isDefualt": true})",
     "unknown field \"isDefualt\""},
    {"ItemUnknownAttachPoint", "Items", R"({"id": "x", "slotType": "Head", "rarity": "Rare",
     "slotsPrefab": [{"slot": "Tail", "malePrefab": "Hat"}]})",
     "field \"slot\" (\"Tail\") is not one of Head, RightShoulder"},
    {"ItemEmptyTemplate", "Items", R"({"id": "x", "slotType": "Head", "rarity": "Rare",
     "slotsPrefab": [{"slot": "Head", "malePrefab": ""}]})",
     "empty malePrefab"},
    {"ItemAttachPointTwice", "Items", R"({"id": "x", "slotType": "Feet", "rarity": "Rare",
     "slotsPrefab": [{"slot": "LeftFoot", "malePrefab": "A"},
                     {"slot": "LeftFoot", "malePrefab": "B"}]})",
     "slotsPrefab names LeftFoot twice"},
    {"ItemPlacementsNotAList", "Items", R"({"id": "x", "slotType": "Head", "rarity": "Rare",
     "slotsPrefab": "Hat"})",
     "field \"slotsPrefab\" is not a list"},
    {"ItemFlagNotABool", "Items", R"({"id": "x", "slotType": "Head", "rarity": "Rare",
     "slotsPrefab": [], "isDefault": 1})",
     "field \"isDefault\" is not true or false"},
    {"ItemNotAnObject", "Items", R"("hat")", "the item is not a JSON object"},
    {"OfferFreeOfCharge", "Shop", R"({"id": "o", "type": "Gutos", "amount": 0, "itemId": "hat"})",
     "field \"amount\" is not above 0"},
    {"OfferFractionalPrice", "Shop",
     R"({"id": "o", "type": "Gutos", "amount": 2.5, "itemId": "hat"})",
     "field \"amount\" is not a whole number"},
    {"OfferPriceBeyond32Bits", "Shop",
     R"({"id": "o", "type": "Gutos", "amount": 3000000000, "itemId": "hat"})",
     "field \"amount\" does not fit 32 bits"},
    {"OfferUnknownCurrency", "Shop", R"({"id": "o", "type": "Gems", "amount": 5, "itemId": "hat"})",
     "field \"type\" (\"Gems\") is not one of Gutos, Crowns"},
    {"OfferWithoutItem", "Shop", R"({"id": "o", "type": "Gutos", "amount": 5})",
     "missing field \"itemId\""},
    {"GearRewardWithoutItem", "BattlePass", R"({"id": "r", "type": "Gear"})",
     "missing field \"itemId\""},
    {"GearRewardWithAnAmount", "BattlePass",
     R"({"id": "r", "type": "Gear", "itemId": "hat", "amount": 3})", "a Gear reward has an amount"},
    {"CoinRewardWithAnItem", "BattlePass",
     R"({"id": "r", "type": "Crowns", "amount": 3, "itemId": "hat"})",
     "a coin reward has an itemId"},
    {"CoinRewardNegative", "BattlePass", R"({"id": "r", "type": "Crowns", "amount": -3})",
     "field \"amount\" is not above 0"},
};

class BadRecordLoad : public CatalogueLoadTest, public ::testing::WithParamInterface<BadRecord> {
protected:
    // Picks the list that matches the folder, with the same fallback to rewards as WriteTable. The
    // count is of records kept, not of records read.
    size_t Loaded(const ResourceManager& catalogue, const std::string& kind) {
        if (kind == "Items") return catalogue.allItems.size();
        if (kind == "Shop") return catalogue.allShopItems.size();
        return catalogue.allBattlePassItems.size();
    }
};

TEST_P(BadRecordLoad, IsLoggedWithItsFileAndReasonAndSkipped) {
    const BadRecord& c = GetParam();
    // Both sides have to be compared as std::string; == between two const char* would compare
    // addresses.
    const std::string good = c.kind == std::string("Items")  ? GoodItem
                             : c.kind == std::string("Shop") ? GoodOffer
                                                             : GoodReward;
    WriteTable(c.kind, good + ", " + c.record);
    LogCapture log;
    const ResourceManager& catalogue = Load();
    EXPECT_EQ(Loaded(catalogue, c.kind), 1u) << "the good record stays";
    // The log is expected to give the full path. Building it from path parts keeps the platform's
    // separators, so the text can match.
    const std::string file = (folder.Path() / c.kind / "table.json").string();
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, file + ": ")) << file;
    // Places count from 0. The good record is 0 and the bad one, written second, is 1, so putting
    // the bad one first would break this check.
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, " 1 (")) << "its place in the table";
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, c.reason)) << c.reason;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadRecordLoad, ::testing::ValuesIn(BadRecords),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CatalogueLoadTest, AFileThatIsNoTableIsSkippedAndTheOthersLoad) {
    WriteTable("Items", GoodItem, "good.json");
    // Valid JSON, but a single record with no table around it.
    folder.Write("Items/bare.json", GoodItem);
    // Ends inside the list, so it cannot be parsed at all. In file name order both bad files come
    // before good.json, so the kept hat also shows that loading carries on after a failure.
    folder.Write("Items/broken.json", "{\"items\": [");
    LogCapture log;
    const ResourceManager& catalogue = Load();
    EXPECT_EQ(catalogue.allItems.size(), 1u);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "bare.json skipped: no \"items\" list"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "broken.json skipped"));
}

TEST_F(CatalogueLoadTest, AnIdAuthoredTwiceIsReportedAtLoad) {
    // Each copy is a good record by itself; only the pair is wrong. How many copies stay is not
    // asserted, just that the clash is logged during loading, before a lookup asks for the id.
    WriteTable("Items", std::string(GoodItem) + ", " + GoodItem);
    LogCapture log;
    Load();
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "more than one item has the id \"hat\""));
}

// A level row that breaks the table ends it there; the rows before stay.
struct BadLevels {
    const char* name;
    const char* rows;
    // The experience values expected to survive. Its size is also the expected number of rewards.
    std::vector<int32_t> kept;
    const char* reason;
};

void PrintTo(const BadLevels& c, std::ostream* out) {
    *out << c.name;
}

// NotRising repeats 100 at level 3, so {0, 100} stays and level 4 goes as well, although 300 would
// be high enough. Leaving out just the one row would move level 4 into level 3's place.
// LevelsOutOfOrder is reported as level 2, the level due at that position, and not as the 3 the
// row claims.
const BadLevels BadLevelCases[] = {
    {"NotRising",
     R"({"level": 1, "experience": 0, "reward": "a"}, {"level": 2, "experience": 100, "reward": "b"},
        {"level": 3, "experience": 100, "reward": "c"}, {"level": 4, "experience": 300, "reward": "d"})",
     {0, 100},
     "level 3: it does not begin above the level before"},
    {"FirstNotZero",
     R"({"level": 1, "experience": 10, "reward": "a"})",
     {},
     "level 1: level 1 must begin at 0 experience"},
    {"LevelsOutOfOrder",
     R"({"level": 1, "experience": 0, "reward": "a"}, {"level": 3, "experience": 100, "reward": "b"})",
     {0},
     "level 2: levels must run 1, 2, 3, ... in order"},
    {"RewardMissing",
     R"({"level": 1, "experience": 0, "reward": "a"}, {"level": 2, "experience": 100})",
     {0},
     "level 2: missing field \"reward\""},
};

class BadLevelTable : public CatalogueLoadTest, public ::testing::WithParamInterface<BadLevels> {};

TEST_P(BadLevelTable, EndsAtTheFirstBadRow) {
    const BadLevels& c = GetParam();
    WriteLevels(c.rows);
    LogCapture log;
    const ResourceManager& catalogue = Load();
    EXPECT_EQ(catalogue.requiredExperienceForLevel, c.kept);
    // The two lists are read by the same index, so a row must be dropped from both or from
    // neither.
    EXPECT_EQ(catalogue.battlePassByLevel.size(), c.kept.size()) << "one reward per level kept";
    // No shop.json is written here, which logs an error of its own, so the test looks for the
    // reason and does not count errors.
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, c.reason)) << c.reason;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadLevelTable, ::testing::ValuesIn(BadLevelCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CatalogueLoadTest, MissingFilesLeaveAnEmptyCatalogueThatStillAnswers) {
    LogCapture log;
    const ResourceManager& catalogue = Load();
    EXPECT_TRUE(catalogue.allItems.empty());
    EXPECT_TRUE(catalogue.requiredExperienceForLevel.empty());
    // With no table there is no threshold to reach, and the answer falls back to level 1.
    EXPECT_EQ(catalogue.GetLevel(1000), 1);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "levels.json is missing"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "shop.json is missing"));
}

TEST_F(CatalogueLoadTest, AShopListWithANonIdIsDroppedWholeNotShifted) {
    // The 7 stands between two good ids. Dropping it alone would move "b" from index 2 to index 1,
    // so the whole list is emptied, while the other list in the same file is kept.
    folder.Write("Progression/shop.json",
                 R"({"featuredItemIds": ["a", 7, "b"], "regularItemIds": ["c", "d"]})");
    LogCapture log;
    const ResourceManager& catalogue = Load();
    EXPECT_TRUE(catalogue.shopRotation.featuredItemIds.empty());
    EXPECT_EQ(catalogue.shopRotation.regularItemIds, (std::vector<std::string>{"c", "d"}));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "\"featuredItemIds\" holds 7"));
}

} // namespace
} // namespace pombel
