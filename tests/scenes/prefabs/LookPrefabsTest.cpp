/*
 * Checks the authored looks from the data up to the dressed model, then the rejection of bad
 * records. The fixture registers a template for each look and also loads the same definitions
 * itself, so tests can compare a copy with the data it came from. The later tests feed in input of
 * their own: a look with an unknown item, which must still be built, and malformed records, which
 * must be refused with a useful message.
 */
#include "scenes/prefabs/LookPrefabs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/resources/PrefabRegistry.h"
#include "engine/resources/ResourceRecord.h"
#include "engine/settings/ConfigService.h"
#include "game/fighters/Gear.h"
#include "game/fighters/ModelTint.h"
#include "game/fighters/Weapon.h"
#include "game/progression/ResourceManager.h"

namespace pombel {
namespace {

// A world with the game's templates, the authored catalogue and the looks.
class LookTemplates : public ::testing::Test {
protected:
    LookTemplates() {
        catalogue = &world.CreateObject("ResourceManager").AddComponent<ResourceManager>();
        // ids and looks run in parallel: the tests take ids[i] as the template of looks[i], so
        // both have to come from the same records in the same order.
        ids = RegisterLookPrefabs(world);
        looks = LoadLooks(Config(world).paths.ResourceDir());
    }

    World world;
    const ResourceManager* catalogue = nullptr;
    std::vector<std::string> ids;
    std::vector<LookDef> looks;
};

// Enough looks for five bots to differ, each readable at a glance: its own
// tint, at most one item a slot, and some of them dual-wielding.
TEST_F(LookTemplates, TheAuthoredLooksAreManyDistinctAndWearableItems) {
    ASSERT_GE(looks.size(), 8u);
    // Guards the pairing by index that the other tests use.
    ASSERT_EQ(ids.size(), looks.size());
    // Colours are stored as lists of floats because the set needs an ordering, which glm vectors
    // lack. Alpha is left out, so two tints that differ only in opacity count as the same.
    std::set<std::vector<float>> tints;
    int dualWielders = 0;
    for (const LookDef& look : looks) {
        EXPECT_TRUE(tints.insert({look.tint.r, look.tint.g, look.tint.b}).second)
            << look.name << " shares its tint";
        std::set<ItemSlot> slots;
        int weaponPieces = 0;
        for (const std::string& id : look.items) {
            const Item* item = catalogue->GetItem(id);
            ASSERT_NE(item, nullptr) << look.name << ": " << id;
            // The insert reports false when the slot is already taken, so a look with two hats,
            // say, fails here.
            EXPECT_TRUE(slots.insert(item->slotType).second) << look.name << ": two of a slot";
            if (item->slotType == ItemSlot::Weapon)
                weaponPieces = static_cast<int>(item->slotsPrefab.size());
        }
        EXPECT_TRUE(slots.count(ItemSlot::Weapon)) << look.name << " holds no weapon";
        // Adds 1 for a look whose weapon item has two or more pieces, one for each hand.
        dualWielders += weaponPieces >= 2;
    }
    EXPECT_GE(dualWielders, 2);
}

// A copy is the tinted model with every piece of its items hung.
TEST_F(LookTemplates, ACopyWearsEveryPieceOfItsItems) {
    for (size_t i = 0; i < looks.size(); ++i) {
        const Ref<SceneObject> copy = Prefabs(world).Instantiate(world, ids[i]);
        ASSERT_TRUE(copy) << ids[i];
        size_t pieces = 0;
        size_t weapons = 0;
        for (const std::string& id : looks[i].items) {
            const Item* item = catalogue->GetItem(id);
            pieces += item->slotsPrefab.size();
            // Assigned, not summed: a look has at most one weapon item, so its pieces are all the
            // weapons expected.
            if (item->slotType == ItemSlot::Weapon) weapons = item->slotsPrefab.size();
        }
        EXPECT_EQ(copy->GetComponentsInChildren<Gear>().size(), pieces) << ids[i];
        EXPECT_EQ(copy->GetComponentsInChildren<Weapon>().size(), weapons) << ids[i];
        // Stops the test before the next line uses the component.
        ASSERT_NE(copy->GetComponent<ModelTint>(), nullptr);
        EXPECT_EQ(copy->GetComponent<ModelTint>()->Color(), looks[i].tint);
    }
}

TEST_F(LookTemplates, IdsAreNamedAfterTheirFiles) {
    ASSERT_FALSE(looks.empty());
    // The registered id is the prefix "Look." and the look's name, so "Knight" is found as
    // "Look.Knight".
    EXPECT_EQ(ids[0], "Look." + looks[0].name);
    EXPECT_TRUE(Prefabs(world).Has("Look.Knight"));
}

// An item the catalogue lacks is left off (with the lookup's error); the
// rest of the look is worn.
TEST_F(LookTemplates, AnUnknownItemIsLeftOff) {
    LogCapture log;
    // Registers a look by hand with one id that the catalogue lacks and one that it has, so
    // exactly one piece of gear should remain.
    Prefabs(world).Register("Look.Test", [](SceneObject& root) {
        BuildLook(
            root,
            {.name = "Test", .tint = glm::vec4(1.0f), .items = {"no_such_item", "head_straw_hat"}});
    });
    const Ref<SceneObject> copy = Prefabs(world).Instantiate(world, "Look.Test");
    EXPECT_EQ(copy->GetComponentsInChildren<Gear>().size(), 1u);
    // The quotes are part of the search, so the message must show the id in quotation marks.
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "\"no_such_item\""));
}

struct BadLookCase {
    const char* label;
    const char* json;
    // A piece of text that the error must contain, mostly the field's name in quotes; the exact
    // wording stays free.
    const char* reason;
};

void PrintTo(const BadLookCase& c, std::ostream* out) {
    *out << c.label;
}

class BadLook : public ::testing::TestWithParam<BadLookCase> {};

TEST_P(BadLook, IsRejectedNamingTheField) {
    const BadLookCase& c = GetParam();
    ResourceRecord record;
    record.relativePath = "Bad.json";
    // Parsed outside the try block: the samples are all valid JSON, so a rejection has to come
    // from ParseLook and not from the JSON library.
    record.data = nlohmann::json::parse(c.json);
    try {
        ParseLook(record);
        // Reached only if ParseLook returns, which for these records is the failure. An exception
        // of another type isn't caught here and fails the test through gtest.
        ADD_FAILURE() << "accepted";
    } catch (const ResourceParseError& e) {
        EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
}

// The samples go from the whole record down to single values: the wrong outer type, an extra
// field, a missing one, a wrong type or format, and last the entries inside the list. A problem
// with an entry is reported under the list's name, "items".
INSTANTIATE_TEST_SUITE_P(
    Records, BadLook,
    ::testing::Values(
        BadLookCase{"NotAnObject", R"([1, 2])", "not a JSON object"},
        BadLookCase{"UnknownField", R"({"tint": "#FFFFFF", "items": [], "hat": 1})", "\"hat\""},
        BadLookCase{"NoTint", R"({"items": []})", "\"tint\""},
        BadLookCase{"TintNotAColor", R"({"tint": "blue", "items": []})", "\"tint\""},
        BadLookCase{"ItemsNotAList", R"({"tint": "#FFFFFF", "items": "head_bandana"})",
                    "\"items\""},
        BadLookCase{"AnEmptyId", R"({"tint": "#FFFFFF", "items": [""]})", "\"items\""},
        BadLookCase{"ANumberForAnId", R"({"tint": "#FFFFFF", "items": [7]})", "\"items\""}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace pombel
