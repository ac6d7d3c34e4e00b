// The wardrobe and the battle pass in a real window under a virtual display,
// each opened by the menu on a saved game of a returning player: the cells
// drawn where the screens' data puts them, in the order and colors the
// saved game calls for, and the display model dressed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <glm/vec4.hpp>

#include "engine/store/KeyValueStore.h"
#include "game/common/SavedKeys.h"
#include "game/menus/BattlePassView.h"
#include "game/menus/MenuLayout.h"
#include "game/menus/WardrobeView.h"
#include "scenes/menu/MenuDisplayModel.h"
#include "scenes/menu/MenuScene.h"
#include "tests/app/screenshot/ScreenshotPicture.h"
#include "tests/app/screenshot/ScreenshotSavedGame.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VirtualDisplay.h"

namespace pombel {
namespace {

namespace fs = std::filesystem;

using test::Near;
using Picture = test::ScreenshotPicture;

// Where the wardrobe's grid rests (its motion leaves it 10 below its place).
constexpr float WardrobeListRestDrop = 10.0f;
// Late enough for the entrance and the screen's own opening to be over.
constexpr const char* ShotAfterSeconds = "3.5";

// Opens `scene` on the saved game `edit` makes and returns its screenshot.
Picture Shoot(const test::TempFolder& folder, const std::string& scene,
              const std::function<void(KeyValueStore&)>& edit) {
    const fs::path binary = fs::path(POMBEL_BINARY_DIR) / "pombel";
    const fs::path data = folder / "data";
    const fs::path out = folder / "screen.png";
    EXPECT_TRUE(test::SeedSavedGame(data, [&edit](KeyValueStore& store) {
        test::ReturningPlayer(store);
        edit(store);
    }));
    const int code = test::RunUnderVirtualDisplay({binary.string(), "--scene", scene,
                                                   "--screenshot", out.string(), "--after",
                                                   ShotAfterSeconds, "--data-dir", data.string()});
    EXPECT_EQ(code, 0);
    return Picture::Load(out);
}

// Pixels of a canvas box (x from the middle, y from the top) that `match`.
template <typename Match>
int Count(const Picture& picture, float left, float top, float right, float bottom, Match match) {
    int count = 0;
    const float step = 1.0f / picture.Scale(); // one pixel
    for (float y = top; y < bottom; y += step) {
        for (float x = left; x < right; x += step)
            count += match(picture.At(x, y));
    }
    return count;
}

bool Gold(const unsigned char* p) {
    return p[0] > 200 && p[1] > 150 && p[2] < 110;
}

bool White(const unsigned char* p) {
    return p[0] > 215 && p[1] > 215 && p[2] > 215;
}

TEST(MenuScreensScreenshot, TheWardrobeDrawsItsCellsInOrderAndTheDressedModel) {
    if (!test::VirtualDisplayAvailable()) GTEST_SKIP() << "xvfb-run is not installed";
    test::TempFolder folder("pombel-wardrobe-shot");
    const Picture picture = Shoot(folder, MenuWardrobeSceneName, [](KeyValueStore& store) {
        store.SetString(SavedKeys::UnlockedBattlePassItems, test::CollectedUpTo(1));
        // Unlocked out of order: Default, Common, Uncommon, Legendary.
        store.SetString(SavedKeys::UnlockedGear,
                        "weapon_default,head_default,chest_default,legs_default,feet_default,"
                        "weapon_pitchfork,weapon_bronze_axe,weapon_frost_twins,head_sun_crown");
        store.SetString(SavedKeys::CurrentGear, "weapon_frost_twins,head_sun_crown,chest_default,"
                                                "legs_default,feet_default");
    });
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);

    const WardrobeDef def;
    const WardrobeCellDef& cell = def.cell;
    const float listTop =
        MenuLayout::Height - def.listBottom + WardrobeListRestDrop - def.listSize.y;
    const float firstLeft = -def.listSize.x * 0.5f + def.listPadding;
    const float top = listTop + def.listPadding;
    const float pitch = cell.size.x + def.cellSpacing.x;
    // The weapon tab: slot first, then rarity from the highest, Default on top.
    const glm::vec4 frames[] = {cell.rarityColors[5], cell.rarityColors[4], cell.rarityColors[1],
                                cell.rarityColors[0]};
    const int worn = 1; // the frost twins
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("cell " + std::to_string(i));
        const float left = firstLeft + pitch * static_cast<float>(i);
        // The rarity frame, at the cell's left edge halfway down.
        EXPECT_TRUE(
            Near(picture.At(left + cell.frame * 0.5f, top + cell.size.y * 0.5f), frames[i]));
        // The icon: the item drawn over the inner tile.
        const float inset = cell.frame + cell.iconInset;
        const int drawn = Count(picture, left + inset, top + inset, left + cell.size.x - inset,
                                top + cell.size.y - inset,
                                [&](const unsigned char* p) { return !Near(p, cell.tileColor); });
        EXPECT_GT(drawn, 20);
        // ... and not the plain white a missing picture leaves.
        const int blank = Count(picture, left + inset, top + inset, left + cell.size.x - inset,
                                top + cell.size.y - inset, White);
        EXPECT_LT(blank, drawn / 2);
        // The worn mark on the worn item alone: its white check (the badge's
        // green is close to the Uncommon frame's).
        const float markRight = left + cell.size.x + cell.markOffset.x;
        const float markTop = top - cell.markOffset.y;
        const int check = Count(picture, markRight - cell.markSize.x, markTop, markRight,
                                markTop + cell.markSize.y, White);
        if (i == worn)
            EXPECT_GT(check, 20);
        else
            EXPECT_LT(check, 5);
    }
    // The next place in the row holds no cell: the grid's own color.
    EXPECT_TRUE(
        Near(picture.At(firstLeft + pitch * 4.0f + cell.size.x * 0.5f, top + cell.size.y * 0.5f),
             def.listColor));

    // The fighter on its podium between the tabs and the grid: in the
    // player's color, with the worn crown's gold on its head.
    const DisplayModelDef model;
    const float tabsBottom = def.tabsTop + def.tab.size.y;
    const int body = Count(picture, -200.0f, tabsBottom, 200.0f, listTop,
                           [&](const unsigned char* p) { return Near(p, model.tint); });
    EXPECT_GT(body, 300);
    const int crown = Count(picture, -200.0f, tabsBottom, 200.0f, listTop - 300.0f, Gold);
    EXPECT_GT(crown, 30);
}

TEST(MenuScreensScreenshot, TheBattlePassStripShowsReachedAndLockedCellsAndTheSelection) {
    if (!test::VirtualDisplayAvailable()) GTEST_SKIP() << "xvfb-run is not installed";
    test::TempFolder folder("pombel-pass-shot");
    constexpr int level = 6;
    const Picture picture = Shoot(folder, MenuBattlePassSceneName, [](KeyValueStore& store) {
        store.SetInt(SavedKeys::Level, level);
        store.SetString(SavedKeys::UnlockedBattlePassItems, test::CollectedUpTo(level));
    });
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);

    const BattlePassDef def;
    const RewardCellDef& cell = def.cell;
    const float middle = MenuLayout::Height * (1.0f - def.stripRestHeight);
    // The strip opens centred on the first locked cell (index `level`).
    auto cellX = [&](int index) { return cell.spacing * static_cast<float>(index - level); };
    // Inside a face, clear of its icon.
    const float face = -cell.size.x * 0.4f;
    EXPECT_TRUE(Near(picture.At(cellX(level - 1) + face, middle), cell.unlockedColor))
        << "the last reached cell";
    EXPECT_TRUE(Near(picture.At(cellX(level + 1) + face, middle), cell.lockedColor))
        << "a cell still ahead";
    // The selected cell's highlight, between its grown button and ring.
    const float ring = cell.size.x * 0.5f * 1.1f + cell.highlightRim;
    const float above = middle - cell.size.y * 0.3f;
    EXPECT_TRUE(Gold(picture.At(cellX(level) - ring, above))) << "the selected cell's highlight";
    EXPECT_FALSE(Gold(picture.At(cellX(level - 1) - ring, above))) << "another cell's";
    // Lines: gold up to the last unlocked cell, dim after the opening one.
    const float gap = cell.spacing * 0.5f;
    EXPECT_TRUE(Near(picture.At(cellX(level - 2) + gap, middle), cell.lineUnlockedColor));
    EXPECT_TRUE(Near(picture.At(cellX(level + 1) + gap, middle), cell.lineLockedColor));
}

} // namespace
} // namespace pombel
