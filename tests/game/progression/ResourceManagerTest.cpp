/*
 * Covers level lookup, lookup by id, level rewards and the rule of one catalogue per world. The
 * temporary resource folder has no files in it, so a catalogue wakes up empty and the tests fill
 * its public lists directly. Lookups read those lists at the time of the call, which is why
 * filling them after waking works. Failed lookups are checked twice, by their empty result and by
 * the error they log.
 */
#include "game/progression/ResourceManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/InstanceRegistry.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/settings/ConfigService.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

// A catalogue over a resource folder of the test's own making.
class CatalogueTest : public ::testing::Test {
protected:
    // Done in the constructor so that the folder is in place before a test adds a catalogue, which
    // reads when it is added.
    CatalogueTest() { Config(world).paths.SetResourceDir(folder.Path()); }

    // The name matters just to the test that wakes two catalogues and then finds them by name.
    ResourceManager& Wake(const char* name = "ResourceManager") {
        return world.CreateObject(name).AddComponent<ResourceManager>();
    }
    // A catalogue holding just the given experience table.
    ResourceManager& WithTable(std::vector<int32_t> table) {
        // Waking comes first because loading happens then; the assignment below replaces whatever
        // was loaded.
        ResourceManager& catalogue = Wake();
        catalogue.requiredExperienceForLevel = std::move(table);
        return catalogue;
    }

    test::TempFolder folder{"pombel-catalogue"};
    World world;
};

// The level table's cases: [0, 100, 250, 450] unless a case names another.
struct LevelCase {
    const char* name;
    std::vector<int32_t> table;
    int experience;
    int level;
};

void PrintTo(const LevelCase& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<int32_t> FourLevels{0, 100, 250, 450};

// The level is the number of thresholds reached, and at least 1. 449 reaches 0, 100 and 250 and
// gives 3; 10000 reaches all four and gives 4. With {50, 100}, 49 reaches none and is raised to 1,
// while 50 reaches one and gives 1 as well.
const LevelCase LevelCases[] = {
    {"NoExperience", FourLevels, 0, 1},           {"JustBelowLevel2", FourLevels, 99, 1},
    {"Level2Begins", FourLevels, 100, 2},         {"JustBelowTheLast", FourLevels, 449, 3},
    {"LastLevelBegins", FourLevels, 450, 4},      {"FarPastTheLast", FourLevels, 10000, 4},
    {"NegativeExperience", FourLevels, -5, 1},    {"BelowAFirstEntryAboveZero", {50, 100}, 49, 1},
    {"AtAFirstEntryAboveZero", {50, 100}, 50, 1}, {"EmptyTable", {}, 500, 1},
};

class LevelLookup : public CatalogueTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelLookup, GivesTheLevelWhoseRangeHoldsTheExperience) {
    const LevelCase& c = GetParam();
    EXPECT_EQ(WithTable(c.table).GetLevel(c.experience), c.level);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelLookup, ::testing::ValuesIn(LevelCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CatalogueTest, OnlyTheTablesLengthIsTheMaximumLevel) {
    const ResourceManager& catalogue = WithTable(FourLevels);
    // Four entries make 4 the maximum. Level 5 is not the maximum either, so the test is for
    // equality and not for "at least".
    EXPECT_TRUE(catalogue.IsMaxLevel(4));
    EXPECT_FALSE(catalogue.IsMaxLevel(3));
    EXPECT_FALSE(catalogue.IsMaxLevel(5));
    // This wakes a second catalogue in the same world. No frame is stepped, so it has not been
    // removed yet and can still answer.
    EXPECT_FALSE(WithTable({}).IsMaxLevel(1)) << "an empty table has no maximum to reach";
}

TEST_F(CatalogueTest, RequiredExperienceInsideTheTableAndAnErrorOutsideIt) {
    const ResourceManager& catalogue = WithTable(FourLevels);
    // The argument is an index and not a level: entry 3 holds the 450 that begins level 4, and 4
    // is already one past the end.
    EXPECT_EQ(catalogue.GetRequiredExperience(0), 0);
    EXPECT_EQ(catalogue.GetRequiredExperience(3), 450);
    for (const int outside : {4, -1}) {
        // A fresh capture for each value, so the message of one cannot satisfy the check of the
        // other.
        LogCapture log;
        // The result is an optional because 0 is a real threshold and could not mark a failure.
        EXPECT_FALSE(catalogue.GetRequiredExperience(outside).has_value()) << outside;
        EXPECT_TRUE(
            log.ContainsSubstring(LogLevel::Error, "experience entry " + std::to_string(outside)))
            << outside;
    }
}

// Works for each record type with an id that accepts text; the other fields keep their defaults.
template <typename Record> Record WithId(const char* id) {
    Record record;
    record.id = id;
    return record;
}

// The three lookups behave alike; each case fills one kind.
struct LookupKind {
    const char* name;
    const char* kind; // as the error names it
    // The three kinds have separate lists and getters, so each case wraps its own pair and the
    // test body stays the same for all.
    std::function<void(ResourceManager&, const char* id)> add;
    std::function<bool(const ResourceManager&, const char* id)> found;
};

void PrintTo(const LookupKind& c, std::ostream* out) {
    *out << c.name;
}

const LookupKind LookupKinds[] = {
    {"Item", "item",
     [](ResourceManager& m, const char* id) { m.allItems.push_back(WithId<Item>(id)); },
     [](const ResourceManager& m, const char* id) { return m.GetItem(id) != nullptr; }},
    {"ShopOffer", "shop offer",
     [](ResourceManager& m, const char* id) { m.allShopItems.push_back(WithId<ShopItemSO>(id)); },
     [](const ResourceManager& m, const char* id) { return m.GetShopItem(id) != nullptr; }},
    {"BattlePassReward", "battle pass reward",
     [](ResourceManager& m, const char* id) {
         m.allBattlePassItems.push_back(WithId<BattlePassSO>(id));
     },
     [](const ResourceManager& m, const char* id) { return m.GetBattlePassItem(id) != nullptr; }},
};

class Lookup : public CatalogueTest, public ::testing::WithParamInterface<LookupKind> {};

TEST_P(Lookup, FindsTheOneRecordAndFailsLoudlyOnNoneOrTwo) {
    const LookupKind& c = GetParam();
    ResourceManager& catalogue = Wake();
    c.add(catalogue, "one");
    c.add(catalogue, "twice");
    c.add(catalogue, "twice");
    EXPECT_TRUE(c.found(catalogue, "one"));
    struct Failure {
        const char* id;
        std::string message;
    };
    // An empty id is looked up like another and finds nothing, "ONE" shows that case counts, and
    // an id held twice gives null instead of the first match.
    for (const Failure& f :
         {Failure{"", std::string("no ") + c.kind + " has the id \"\""},
          Failure{"ONE", std::string("no ") + c.kind + " has the id \"ONE\""},
          Failure{"twice", std::string("2 records of ") + c.kind + " have the id \"twice\""}}) {
        LogCapture log;
        EXPECT_FALSE(c.found(catalogue, f.id)) << f.id;
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, f.message)) << f.message;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Lookup, ::testing::ValuesIn(LookupKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CatalogueTest, LevelRewardsFollowTheLevelOrder) {
    ResourceManager& catalogue = Wake();
    // The records are stored in the opposite order to the levels, so level 1 must go through "a"
    // in battlePassByLevel to reach the record at index 1.
    catalogue.allBattlePassItems = {WithId<BattlePassSO>("b"), WithId<BattlePassSO>("a")};
    catalogue.battlePassByLevel = {"a", "b"};
    ASSERT_NE(catalogue.GetLevelReward(1), nullptr);
    EXPECT_EQ(catalogue.GetLevelReward(1)->id, "a");
    EXPECT_EQ(catalogue.GetLevelReward(2)->id, "b");
    // Opened after the good lookups, so the count of 2 belongs to levels 3 and 0 alone.
    LogCapture log;
    EXPECT_EQ(catalogue.GetLevelReward(3), nullptr);
    EXPECT_EQ(catalogue.GetLevelReward(0), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(CatalogueTest, ASecondCatalogueRemovesItselfAndTheFirstSurvivesLoads) {
    ResourceManager& first = Wake("First");
    Wake("Second");
    // The second catalogue is looked for after a frame has run, when its removal has taken effect.
    test::StepFrames(world, 1);
    EXPECT_EQ(ResourceManager::Instance(world), &first);
    EXPECT_NE(world.Find("First"), nullptr);
    EXPECT_EQ(world.Find("Second"), nullptr);
    // An empty scene is enough: what matters is that loading it does not take the first catalogue
    // away.
    world.Scenes().Register("Next", [](Scene&) {});
    world.Scenes().Load("Next");
    test::StepFrames(world, 1);
    EXPECT_EQ(ResourceManager::Instance(world), &first);
}

} // namespace
} // namespace pombel
