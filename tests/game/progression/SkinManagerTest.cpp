/*
 * Runs the wardrobe menu in a small world and checks its cells, its saved lists and the pieces
 * hanging on the fighter model. A test first writes the two gear keys, then calls Open, which
 * builds the menu on them; only after that do the helpers that reach the wardrobe have something
 * to work on. Actions go in through the wardrobe's methods or a cell's pointer handlers, and
 * results are read back from the store, the grid and the model. Simulated time matters, since a
 * selection blocks the next one for a moment.
 */
#include "game/progression/SkinManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/resources/PrefabRegistry.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetGroup.h"
#include "game/common/SavedKeys.h"
#include "game/common/TemplateIds.h"
#include "game/fighters/Equipment.h"
#include "game/fighters/Gear.h"
#include "game/progression/ItemUI.h"
#include "game/progression/ResourceManager.h"
#include "game/progression/SelectCategory.h"
#include "scenes/prefabs/PrefabCatalog.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

constexpr const char* CellTemplate = "Test Wardrobe Cell";
// One item per slot, in slot order. Tests append further ids with a leading comma and compare
// saved lists as text, so the order and the lack of blanks count.
constexpr const char* Defaults =
    "weapon_default,head_default,chest_default,legs_default,feet_default";

// The wardrobe on the real catalogue and a real fighter model, with the
// smallest cell template: a holder, the cell one level below, its mark.
class Wardrobe : public ::testing::Test {
protected:
    // Readies what the menu needs but does not open it, so each test can still choose what is
    // saved beforehand.
    Wardrobe() {
        RegisterPrefabs(world);
        Prefabs(world).Register(CellTemplate, [](SceneObject& root) {
            root.AddComponent<RectTransform>();
            SceneObject& cell = root.GetWorld().CreateObject("Cell", &root.GetTransform());
            cell.AddComponent<RectTransform>();
            ItemUI& ui = cell.AddComponent<ItemUI>();
            SceneObject& mark = root.GetWorld().CreateObject("Worn", &cell.GetTransform());
            // The mark starts hidden, so a new cell looks unworn until it is selected.
            mark.SetActive(false);
            ui.selectedGameobject = mark;
        });
        world.CreateObject("ResourceManager").AddComponent<ResourceManager>();
        model = Prefabs(world).Instantiate(world, PrefabId::FighterModel);
        Equipment& equipment = model->AddComponent<Equipment>();
        // The attach points belong to the model just instantiated, so they are looked up once it
        // exists and before any gear is put on it.
        equipment.FindAttachPoints();
        display = equipment;
    }

    KeyValueStore& Saved() { return Store(world); }

    // A wardrobe made as the menu makes it, on what is saved now.
    SkinManager& Open(ItemSlot firstTab = ItemSlot::Weapon) {
        // The scope lasts until Open returns, so the wardrobe's references and all five tabs are
        // in place before it ends.
        World::BuildScope build(world);
        SceneObject& root = world.CreateObject("Wardrobe");
        root.AddComponent<RectTransform>();
        group = root.AddComponent<WidgetGroup>();
        SceneObject& grid = world.CreateObject("Grid", &root.GetTransform());
        SkinManager& wardrobe = root.AddComponent<SkinManager>();
        wardrobe.canvasGroup = group;
        wardrobe.gearIconsParent = grid.AddComponent<RectTransform>();
        wardrobe.itemIconPrefab = CellTemplate;
        wardrobe.equipment = display;
        // Walks the stored slot values 0 to 4, Feet being the last. The tabs are appended in that
        // order, which lets Tab use the slot's value as an index.
        for (int slot = 0; slot < 5; ++slot) {
            SelectCategory& tab =
                world.CreateObject("Tab", &root.GetTransform()).AddComponent<SelectCategory>();
            tab.category = static_cast<ItemSlot>(slot);
            tab.skinManager = wardrobe;
            tabs.emplace_back(tab);
            if (tab.category == firstTab) wardrobe.defaultSelection = tab;
        }
        return wardrobe;
    }
    // Dereferences the instance at once, so Open must have been called.
    SkinManager& Skins() { return *SkinManager::Instance(world); }
    SelectCategory& Tab(ItemSlot slot) { return *tabs[static_cast<size_t>(slot)]; }

    // Reads the inventory list itself, hidden cells included, while Shown reads what the open tab
    // leaves visible.
    std::vector<std::string> Order() {
        std::vector<std::string> ids;
        for (const Ref<ItemUI>& cell : Skins().itemsInInventory)
            ids.push_back(cell->ID());
        return ids;
    }
    // The cells the grid shows, in the grid's order.
    std::vector<std::string> Shown() {
        // Visibility is read from the holder, the grid's direct child; the ItemUI carrying the id
        // sits one level below it.
        std::vector<std::string> ids;
        for (Transform* holder : Skins().gearIconsParent->GetTransform().Children()) {
            if (!holder->Object().ActiveSelf()) continue;
            ids.push_back(holder->Object().GetComponentInChildren<ItemUI>(true)->ID());
        }
        return ids;
    }
    // What hangs on the display model: (attach point, piece) pairs.
    std::set<std::pair<std::string, std::string>> Look() {
        test::StepFrames(world, 1); // taken-off pieces are freed at the frame's end
        std::set<std::pair<std::string, std::string>> look;
        for (Gear* gear : model->GetComponentsInChildren<Gear>()) {
            const Transform* point = gear->GetTransform().Parent();
            look.emplace(point ? point->Object().Name() : "", gear->Object().Name());
        }
        return look;
    }
    // Goes straight to the click handler, past the pointer checks. The id must have a cell, as the
    // result of CellOf is dereferenced unchecked; the same holds for Worn.
    void Tap(std::string_view id) { Skins().OnItemUIClick(*Skins().CellOf(id)); }
    bool Worn(std::string_view id) { return Skins().CellOf(id)->IsSelected(); }

    // Declared first and so destroyed last, after the references to objects living in it.
    World world;
    Ref<SceneObject> model;
    Ref<Equipment> display;
    Ref<WidgetGroup> group;
    std::vector<Ref<SelectCategory>> tabs;
};

// The saved list mixes the slots on purpose, so the expected order can only come from sorting. The
// sort must be stable within a rarity: the straw hat was unlocked before the bandana and stays
// ahead of it.
TEST_F(Wardrobe, CellsGoBySlotThenRarityAndTheTabShowsItsSlotOnly) {
    Saved().SetString(SavedKeys::UnlockedGear, "head_straw_hat,weapon_pitchfork,head_default,"
                                               "head_sun_crown,head_bandana,weapon_default");
    Open(ItemSlot::Head);
    // Default before Legendary; the two Common hats keep their unlock order.
    EXPECT_EQ(Order(),
              (std::vector<std::string>{"weapon_default", "weapon_pitchfork", "head_default",
                                        "head_sun_crown", "head_straw_hat", "head_bandana"}));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"head_default", "head_sun_crown", "head_straw_hat",
                                                 "head_bandana"}));
    test::StepSeconds(world, 0.3f);
    Skins().ShowCategory(Tab(ItemSlot::Weapon));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"weapon_default", "weapon_pitchfork"}));
    // Nothing owned in a category: an empty grid, nothing else.
    test::StepSeconds(world, 0.3f);
    Skins().ShowCategory(Tab(ItemSlot::Legs));
    EXPECT_TRUE(Shown().empty());
}

// The slot's old item leaves the worn list and the new one goes to its end, so head_bandana comes
// after feet_default rather than taking second place. What is owned does not change.
TEST_F(Wardrobe, WearingReplacesTheSlotsItemAndSavesBothLists) {
    Saved().SetString(SavedKeys::UnlockedGear, std::string(Defaults) + ",head_bandana");
    Saved().SetString(SavedKeys::CurrentGear, Defaults);
    Open(ItemSlot::Head);
    auto expected = Look();
    // The erase doubles as a check that the default hat really was on the model. Pieces are named
    // by item id and attach point, and only this one pair may differ after the tap.
    ASSERT_EQ(expected.erase({"Head", "head_default.Head"}), 1u);
    expected.insert({"Head", "head_bandana.Head"});
    // Longer than the 0.2 s a selection lasts, so one still running from the opening cannot
    // swallow the tap.
    test::StepSeconds(world, 0.3f);

    Tap("head_bandana");
    EXPECT_EQ(Saved().GetString(SavedKeys::CurrentGear),
              "weapon_default,chest_default,legs_default,feet_default,head_bandana");
    EXPECT_EQ(Saved().GetString(SavedKeys::UnlockedGear), std::string(Defaults) + ",head_bandana");
    EXPECT_TRUE(Worn("head_bandana"));
    EXPECT_FALSE(Worn("head_default"));
    EXPECT_EQ(Look(), expected);
}

TEST_F(Wardrobe, TapsOnTheWornCellOrDuringASelectionDoNothing) {
    Saved().SetString(SavedKeys::UnlockedGear,
                      std::string(Defaults) + ",head_bandana,head_straw_hat");
    Saved().SetString(SavedKeys::CurrentGear, Defaults);
    Open(ItemSlot::Head);
    test::StepSeconds(world, 0.3f);
    LogCapture log;
    // The default hat is already worn. The group staying interactable shows that this tap does not
    // even start a selection.
    Tap("head_default");
    EXPECT_EQ(Saved().GetString(SavedKeys::CurrentGear), Defaults);
    EXPECT_TRUE(group->Interactable());

    Tap("head_bandana");
    Tap("head_straw_hat"); // within the 0.2 s of the first selection
    EXPECT_TRUE(Worn("head_bandana"));
    EXPECT_FALSE(Worn("head_straw_hat"));
    // With 0.25 s gone the 0.2 s are over: the group takes input again, and the same tap that was
    // ignored now counts.
    test::StepSeconds(world, 0.25f);
    EXPECT_TRUE(group->Interactable());
    Tap("head_straw_hat");
    EXPECT_TRUE(Worn("head_straw_hat"));
}

// Trying on changes only the model. The saved keys, the unlocked items and the worn mark must come
// out as they were, even for an item the player does not own.
TEST_F(Wardrobe, TryingOnDressesTheModelAndTakingOffRestoresTheLookKeysUntouched) {
    Saved().SetString(SavedKeys::UnlockedGear, Defaults);
    Saved().SetString(SavedKeys::CurrentGear, Defaults);
    Open();
    const auto worn = Look();
    LogCapture log;
    // A two-handed weapon tried over the one-handed default, then a hat over it.
    Skins().EquipTemporary("weapon_frost_twins");
    // Both hands are checked because the tried weapon has a piece for the left one, while the
    // default it covers sat in the right.
    const auto tried = Look();
    EXPECT_TRUE(tried.count({"LeftHand", "weapon_frost_twins.LeftHand"}));
    EXPECT_FALSE(tried.count({"RightHand", "weapon_default.RightHand"}));
    Skins().EquipTemporary("head_sun_crown"); // the twins come off first
    // Taking off the hat returns to the saved look, not to the twins tried before it, so try-ons
    // do not stack.
    Skins().DequipTemporary("head_sun_crown");
    EXPECT_EQ(Look(), worn);
    Skins().DequipTemporary("weapon_frost_twins"); // no longer on: nothing happens
    EXPECT_EQ(Look(), worn);
    EXPECT_EQ(Saved().GetString(SavedKeys::CurrentGear), Defaults);
    EXPECT_EQ(Saved().GetString(SavedKeys::UnlockedGear), Defaults);
    EXPECT_FALSE(Skins().IsItemUnlocked("weapon_frost_twins"));
    EXPECT_TRUE(Worn("weapon_default"));
}

// Both saved lists as they stand before the menu opens and as they must read afterwards.
struct SavedCase {
    const char* name;
    const char* unlocked;
    const char* current;
    const char* unlockedAfter;
    const char* currentAfter;
};

// Whatever the lists hold, the menu opens, the good entries are kept, and
// doubled or unowned ones leave the keys at their rewrite; unknown ids stay.
class WardrobeSavedLists : public Wardrobe, public ::testing::WithParamInterface<SavedCase> {};

TEST_P(WardrobeSavedLists, KeepTheGoodEntriesAndDropTheBad) {
    const SavedCase& c = GetParam();
    Saved().SetString(SavedKeys::UnlockedGear, c.unlocked);
    Saved().SetString(SavedKeys::CurrentGear, c.current);
    LogCapture log;
    Open();
    EXPECT_TRUE(Skins().IsInitialized);
    EXPECT_EQ(Saved().GetString(SavedKeys::UnlockedGear), c.unlockedAfter);
    EXPECT_EQ(Saved().GetString(SavedKeys::CurrentGear), c.currentAfter);
    // However many entries were doubled or dropped, there is one cell for each unlocked id the
    // wardrobe holds.
    EXPECT_EQ(Order().size(), Skins().unlockedGearIDs.size());
}

// Known ids keep their order and unknown ones move behind them in the unlocked list, so
// no_such_item goes from second place to last. Of doubled ids one copy stays, and empty entries
// vanish. In the worn list weapon_default is dropped where only head_default is owned, and of two
// hats the later one, head_bandana, wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, WardrobeSavedLists,
    ::testing::Values(
        SavedCase{"UnknownIds", "weapon_default,no_such_item,head_default", "no_such_item",
                  "weapon_default,head_default,no_such_item", "no_such_item"},
        SavedCase{"DoubledIds", "head_default,head_default,weapon_default",
                  "head_default,head_default", "head_default,weapon_default", "head_default"},
        // Unreadable ids are unknown ids: kept, never worn.
        SavedCase{"EmptyEntriesAndBytes", ",,head_default,\xff\xfe,", "\n,head_default",
                  "head_default,\xff\xfe", "\n,head_default"},
        SavedCase{"WornButNotOwned", "head_default", "weapon_default,head_default", "head_default",
                  "head_default"},
        SavedCase{"TwoOfOneSlotWorn", "head_default,head_bandana", "head_default,head_bandana",
                  "head_default,head_bandana", "head_bandana"},
        SavedCase{"NothingWorn", "head_default", "", "head_default", ""}),
    [](const ::testing::TestParamInfo<SavedCase>& info) { return info.param.name; });

// The second copy meets the already-unlocked check, which reports at Info level and adds no cell.
TEST_F(Wardrobe, ADoubledIdGivesOneCellAndOneMessage) {
    Saved().SetString(SavedKeys::UnlockedGear, "head_default,head_default");
    LogCapture log;
    Open(ItemSlot::Head);
    EXPECT_EQ(Shown(), std::vector<std::string>{"head_default"});
    EXPECT_TRUE(log.Contains(LogLevel::Info, "UnlockGear::This item is already unlocked"));
}

// Items unlocked while the menu is open are sorted in at once: the crown lands between the default
// and the Common straw hat. The blade belongs to another tab, so it is owned but not shown.
TEST_F(Wardrobe, ANewItemShowsOnlyUnderItsOwnTab) {
    Saved().SetString(SavedKeys::UnlockedGear, "head_default,head_straw_hat,weapon_default");
    Open(ItemSlot::Head);
    Skins().UnlockNewItem("weapon_dragon_blade");
    Skins().UnlockNewItem("head_sun_crown");
    EXPECT_EQ(Shown(),
              (std::vector<std::string>{"head_default", "head_sun_crown", "head_straw_hat"}));
    EXPECT_TRUE(Skins().IsItemUnlocked("weapon_dragon_blade"));
    // The saved list keeps the order of unlocking, unlike the grid, so both new ids stand at its
    // end.
    EXPECT_EQ(Saved().GetString(SavedKeys::UnlockedGear),
              "head_default,head_straw_hat,weapon_default,weapon_dragon_blade,head_sun_crown");
    LogCapture log;
    Skins().UnlockNewItem("no_such_item");
    EXPECT_FALSE(Skins().IsItemUnlocked("no_such_item"));
}

// Sends real pointer events to the cell, where the other tests call the wardrobe's click handler
// directly.
TEST_F(Wardrobe, ATapCountsOnlyForThePointerThatWentDownOnTheCell) {
    Saved().SetString(SavedKeys::UnlockedGear, std::string(Defaults) + ",head_bandana");
    Saved().SetString(SavedKeys::CurrentGear, Defaults);
    Open(ItemSlot::Head);
    test::StepSeconds(world, 0.3f);
    ItemUI& bandana = *Skins().CellOf("head_bandana");
    PointerEventData first;
    // Both ids differ from 0, the value the cell's pointerId holds again once the tap is done.
    first.pointerId = 1;
    PointerEventData second;
    second.pointerId = 2;
    bandana.OnPointerDown(first);
    bandana.OnPointerDown(second); // a second finger does not take the cell over
    // The second pointer's click neither selects the item nor releases the cell, so the first
    // pointer's click still counts.
    bandana.OnPointerClick(second);
    EXPECT_FALSE(Worn("head_bandana"));
    bandana.OnPointerClick(first);
    EXPECT_TRUE(Worn("head_bandana"));
    EXPECT_EQ(bandana.pointerId, 0);
}

} // namespace
} // namespace pombel
