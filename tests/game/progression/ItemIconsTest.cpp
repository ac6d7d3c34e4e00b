/*
 * Checks that an item's icon is made on request, kept under a sprite name and leaves no objects
 * behind. The fixture registers the prefabs, loads the catalogue and steps one frame, so later
 * object counts start from a settled world. A request adds one pending snapshot, and the model
 * built for it is gone after the next step.
 */
#include "game/progression/ItemIcons.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/IconSnapshots.h"
#include "engine/render/Texture.h"
#include "engine/uirender/SpriteRegistry.h"
#include "game/progression/ResourceManager.h"
#include "scenes/prefabs/PrefabCatalog.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

class ItemIconsTest : public ::testing::Test {
protected:
    ItemIconsTest() {
        RegisterPrefabs(world);
        catalogue = &world.CreateObject("ResourceManager").AddComponent<ResourceManager>();
        world.Step(test::FrameStep);
    }
    // GetItem gives null for an unknown id, so the id must be one the catalogue holds.
    const Item& ItemOf(const char* id) { return *catalogue->GetItem(id); }

    World world;
    const ResourceManager* catalogue = nullptr;
};

TEST_F(ItemIconsTest, AnIconIsDrawnOnceAndKeptUnderItsPictureName) {
    // Counted before the request, so that a model left behind would show as a higher number.
    const size_t objects = world.Objects().size();
    const auto icon = ItemIcons::IconFor(world, ItemOf("weapon_knight_sword"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Size(), glm::ivec2(ItemIcons::IconSize));
    EXPECT_EQ(IconSnapshots::Of(world).PendingCount(), 1u);
    EXPECT_EQ(ItemIcons::IconFor(world, ItemOf("weapon_knight_sword")), icon);
    EXPECT_EQ(IconSnapshots::Of(world).PendingCount(), 1u); // not drawn again
    EXPECT_EQ(SpriteRegistry::Find(ItemIcons::SpriteName("weapon_knight_sword")), icon);
    // The model it was drawn from is gone after the frame.
    world.Step(test::FrameStep);
    EXPECT_EQ(world.Objects().size(), objects);
}

TEST_F(ItemIconsTest, EveryItemOfTheCatalogueHasSomethingToShow) {
    for (const Item& item : catalogue->allItems)
        EXPECT_NE(ItemIcons::IconFor(world, item), nullptr) << item.id;
    world.Step(test::FrameStep);
}

TEST_F(ItemIconsTest, WhereNothingIsDrawnNoModelIsBuilt) {
    // Must come before the request: IconFor then returns null at once, with no model built and
    // nothing queued.
    IconSnapshots::Of(world).SetEnabled(false);
    const size_t objects = world.Objects().size();
    EXPECT_EQ(ItemIcons::IconFor(world, ItemOf("head_default")), nullptr);
    EXPECT_EQ(world.Objects().size(), objects);
    EXPECT_EQ(IconSnapshots::Of(world).PendingCount(), 0u);
}

} // namespace
} // namespace pombel
