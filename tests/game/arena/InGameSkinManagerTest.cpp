#include "game/arena/InGameSkinManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/resources/PrefabRegistry.h"
#include "engine/store/KeyValueStore.h"
#include "game/arena/Bot.h"
#include "game/common/TemplateIds.h"
#include "game/fighters/Character.h"
#include "game/fighters/Equipment.h"
#include "game/fighters/Gear.h"
#include "game/progression/ResourceManager.h"
#include "scenes/prefabs/FighterPrefabs.h"
#include "tests/game/arena/FightersTestScene.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

using Items = std::vector<std::string>;

// ---------------------------------------------------------------- names

struct NameCase {
    const char* label;
    int number;
    const char* name;
};

void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.label;
}

class BotNameFormat : public ::testing::TestWithParam<NameCase> {};

TEST_P(BotNameFormat, IsPombelAndFourDigits) {
    EXPECT_EQ(InGameSkinManager::BotName(GetParam().number), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Numbers, BotNameFormat,
                         ::testing::Values(NameCase{"One", 1, "Pombel0001"},
                                           NameCase{"Seven", 7, "Pombel0007"},
                                           NameCase{"FortyTwo", 42, "Pombel0042"},
                                           NameCase{"Highest", 1399, "Pombel1399"}),
                         [](const auto& info) { return std::string(info.param.label); });

class BotNames : public test::FightersScene {};

// Many more names than a round needs: none twice, none the player's, every
// one "Pombel" and a number from 1 to 1399 in four digits.
TEST_F(BotNames, AreUniqueWellFormedAndNeverThePlayers) {
    GetStore().SetString("PlayerName", "Pombel0700");
    InGameSkinManager& outfitter = MakeOutfitter({});
    const std::regex format("Pombel([0-9]{4})");
    std::set<std::string> seen;
    for (int i = 0; i < 400; ++i) {
        const std::string name = outfitter.GetRandomName();
        std::smatch digits;
        ASSERT_TRUE(std::regex_match(name, digits, format)) << name;
        const int number = std::stoi(digits[1]);
        EXPECT_GE(number, 1);
        EXPECT_LE(number, 1399);
        EXPECT_NE(name, "Pombel0700");
        EXPECT_TRUE(seen.insert(name).second) << name << " handed out twice";
    }
    EXPECT_EQ(outfitter.names.size(), 400u);
}

// With every name taken but the player's and one other, that other one is
// the only name left to give.
TEST_F(BotNames, SkipTheTakenAndThePlayersToTheLastFreeName) {
    GetStore().SetString("PlayerName", InGameSkinManager::BotName(500));
    InGameSkinManager& outfitter = MakeOutfitter({});
    for (int n = 1; n <= 1399; ++n) {
        if (n != 500 && n != 1001) outfitter.names.push_back(InGameSkinManager::BotName(n));
    }
    EXPECT_EQ(outfitter.GetRandomName(), "Pombel1001");
    EXPECT_EQ(outfitter.names.back(), "Pombel1001");
}

// ---------------------------------------------------------------- the saved gear

// The player's fighter and the display model, dressed by the outfitter as
// the round builds them: all three wake together, the outfitter first.
class SavedGear : public test::FightersScene {
protected:
    void Dress(const std::string& saved) {
        GetStore().SetString("CurrentGear", saved);
        onStoreWrite = [this](std::string_view key) {
            if (key == "CurrentGear") ++gearWrites;
        };
        World::BuildScope build(GetWorld());
        player = &MakePlayer({}, nullptr);
        fighterModel = player->GetComponentInChildren<Equipment>();
        display = &MakeModel();
        outfitter = &MakeOutfitter({}, fighterModel, display);
    }
    // Every piece of the worn items hangs, and nothing else.
    static size_t PiecesOf(const Items& items, const ResourceManager& catalogue) {
        size_t pieces = 0;
        for (const std::string& id : items)
            pieces += catalogue.GetItem(id)->slotsPrefab.size();
        return pieces;
    }
    void ExpectWearing(const Equipment& model, const Items& items) {
        EXPECT_EQ(test::WornItems(model.Object()), items) << model.ToString();
        EXPECT_EQ(model.Object().GetComponentsInChildren<Gear>().size(),
                  PiecesOf(items, *ResourceManager::Instance(GetWorld())));
    }

    SceneObject* player = nullptr;
    Equipment* fighterModel = nullptr;
    Equipment* display = nullptr;
    InGameSkinManager* outfitter = nullptr;
    int gearWrites = 0;
};

struct SavedGearCase {
    const char* label;
    const char* saved;
    Items worn;                       // sorted
    std::optional<std::string> after; // "CurrentGear" rewritten as; none: not written
};

void PrintTo(const SavedGearCase& c, std::ostream* out) {
    *out << c.label;
}

class SavedGearCases : public SavedGear, public ::testing::WithParamInterface<SavedGearCase> {};

TEST_P(SavedGearCases, DressBothModelsAndRewriteWhatIsWorn) {
    const SavedGearCase& c = GetParam();
    LogCapture log;
    Dress(c.saved);
    ExpectWearing(*fighterModel, c.worn);
    ExpectWearing(*display, c.worn);
    test::StepFrames(GetWorld(), 1); // what was taken off is gone for good
    ExpectWearing(*fighterModel, c.worn);
    if (c.after) {
        EXPECT_EQ(GetStore().GetString("CurrentGear"), *c.after);
        EXPECT_EQ(gearWrites, 2); // once a model
    } else {
        EXPECT_EQ(gearWrites, 0);
        EXPECT_EQ(GetStore().GetString("CurrentGear"), c.saved) << "kept as it was";
    }
    EXPECT_FALSE(log.ContainsSubstring(LogLevel::Error, "no player's fighter"));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, SavedGearCases,
    ::testing::Values(
        SavedGearCase{
            "FirstLaunchDefaults",
            "weapon_default,head_default,chest_default,legs_default,feet_default",
            {"chest_default", "feet_default", "head_default", "legs_default", "weapon_default"},
            "weapon_default,head_default,chest_default,legs_default,feet_default"},
        // Only the later of two items of a slot is worn and saved, at its place.
        SavedGearCase{"TwoOfASlot",
                      "head_straw_hat,weapon_twin_daggers,feet_fur_boots,weapon_knight_sword",
                      {"feet_fur_boots", "head_straw_hat", "weapon_knight_sword"},
                      "head_straw_hat,feet_fur_boots,weapon_knight_sword"},
        SavedGearCase{
            "SameItemTwice", "head_straw_hat,head_straw_hat", {"head_straw_hat"}, "head_straw_hat"},
        // Ids the catalogue does not know are logged; the rest are worn, and
        // the saved list keeps them (an item of a later version stays saved).
        SavedGearCase{"UnknownAndGarbageIds",
                      "nope,head_straw_hat,,'; DROP TABLE entries;--,\x01\xff,feet_fur_boots",
                      {"feet_fur_boots", "head_straw_hat"},
                      std::nullopt},
        SavedGearCase{"NothingButCommas", ",,", {}, ""},
        // Nothing saved: both models keep their templates' look, nothing is written.
        SavedGearCase{"Empty", "", {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SavedGear, UnknownIdsAreLoggedByName) {
    LogCapture log;
    Dress("nope,head_straw_hat");
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "\"nope\""));
    EXPECT_EQ(test::WornItems(fighterModel->Object()), Items{"head_straw_hat"});
}

struct ControllerCase {
    const char* label;
    const char* saved;
    const char* controller;
};

void PrintTo(const ControllerCase& c, std::ostream* out) {
    *out << c.label;
}

class DressedBeforeSetUp : public SavedGear,
                           public ::testing::WithParamInterface<ControllerCase> {};

// The player's set-up counts the weapons the outfitter put on, not those it
// took off again in the same breath.
TEST_P(DressedBeforeSetUp, ThePlayersControllerFollowsTheWeaponsWorn) {
    const ControllerCase& c = GetParam();
    Dress(c.saved);
    const Animator* animator = fighterModel->Object().GetComponent<Animator>();
    ASSERT_NE(animator->Controller(), nullptr);
    EXPECT_EQ(animator->Controller()->name, c.controller);
}

INSTANTIATE_TEST_SUITE_P(
    Weapons, DressedBeforeSetUp,
    ::testing::Values(ControllerCase{"OneHanded", "weapon_knight_sword", ControllerName::Fighter1H},
                      ControllerCase{"TwoHanded", "weapon_twin_daggers",
                                     ControllerName::FighterDualWield},
                      ControllerCase{"TwoHandedReplaced", "weapon_twin_daggers,weapon_knight_sword",
                                     ControllerName::Fighter1H},
                      ControllerCase{"OneHandedReplaced", "weapon_knight_sword,weapon_twin_daggers",
                                     ControllerName::FighterDualWield}),
    [](const auto& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------- results' gear

// The display model swaps its item of that slot and the choice is saved;
// the fighter in the arena keeps what it wore.
TEST_F(SavedGear, EquipUnlockedReplacesTheDisplayModelsItemAndSaves) {
    Dress("weapon_default,head_straw_hat");
    outfitter->EquipUnlocked("head_pirate_hat");
    ExpectWearing(*display, {"head_pirate_hat", "weapon_default"});
    ExpectWearing(*fighterModel, {"head_straw_hat", "weapon_default"});
    EXPECT_EQ(GetStore().GetString("CurrentGear"), "weapon_default,head_pirate_hat");
    EXPECT_EQ(outfitter->slots.at(ItemSlot::Head), "head_pirate_hat");
    EXPECT_EQ(PlayCount("Equip"), 1);
}

struct UnlockCase {
    const char* label;
    const char* before;
    const char* after;
};

void PrintTo(const UnlockCase& c, std::ostream* out) {
    *out << c.label;
}

class UnlockTwice : public test::FightersScene, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockTwice, ListsTheIdTwice) {
    const UnlockCase& c = GetParam();
    GetStore().SetString("UnlockedGear", c.before);
    InGameSkinManager& outfitter = MakeOutfitter({});
    outfitter.UnlockItem("head_bandana");
    outfitter.UnlockItem("head_bandana");
    EXPECT_EQ(GetStore().GetString("UnlockedGear"), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, UnlockTwice,
    ::testing::Values(UnlockCase{"AfterTheDefaults", "weapon_default,head_default",
                                 "weapon_default,head_default,head_bandana,head_bandana"},
                      // The saved lists' own rule: appending to "" starts with a comma.
                      UnlockCase{"ToAnEmptyList", "", ",head_bandana,head_bandana"}),
    [](const auto& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------- bots' looks

// Bots made before the outfitter in the same build still find it ready: it
// wakes first.
TEST_F(BotNames, TheOutfitterIsReadyForBotsMadeBeforeIt) {
    Prefabs(GetWorld()).Register("TestLook", [](SceneObject& root) { BuildFighterModel(root); });
    std::vector<Bot*> bots;
    {
        World::BuildScope build(GetWorld());
        for (int i = 0; i < 5; ++i)
            bots.push_back(
                &MakeBot({2.0f * static_cast<float>(i), 0, 0}, "Bot" + std::to_string(i)));
        MakeOutfitter({"TestLook"});
    }
    std::set<std::string> names;
    for (Bot* bot : bots) {
        const std::string& name = bot->character->CharacterName();
        EXPECT_EQ(name.rfind("Pombel", 0), 0u) << name;
        names.insert(name);
        EXPECT_NE(bot->animator.Get(), nullptr);
        EXPECT_NE(bot->GetTransform().Find("TestLook"), nullptr);
    }
    EXPECT_EQ(names.size(), 5u);
}

} // namespace
} // namespace pombel
