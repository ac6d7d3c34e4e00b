// The game's first screen in a real window under a virtual display: the
// menu over its arena, with its five main buttons and both currency
// counters drawn where the menu's data puts them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/store/KeyValueStore.h"
#include "game/common/SavedKeys.h"
#include "game/menus/MainMenuView.h"
#include "game/menus/MenuLayout.h"
#include "tests/app/screenshot/ScreenshotPicture.h"
#include "tests/app/screenshot/ScreenshotSavedGame.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VirtualDisplay.h"

namespace pombel {
namespace {

namespace fs = std::filesystem;

using Picture = test::ScreenshotPicture;
using test::Near;

bool Gold(const unsigned char* p) {
    return p[0] > 200 && p[1] > 140 && p[2] < 110;
}

// A main button's face, at its left edge halfway up (clear of its icon and
// label).
void ExpectButtonFace(const Picture& picture, const MenuButtonDef& button, float x, glm::vec4 face,
                      const MainMenuDef& def) {
    const float faceHeight = button.size.y - button.lip;
    const float middleFromBottom = def.rowBottom + button.lip + faceHeight * 0.5f;
    const float left = x - button.size.x * 0.5f + button.radius * 0.3f;
    EXPECT_TRUE(Near(picture.At(left, MenuLayout::Height - middleFromBottom), face));
}

TEST(MenuScreenshot, TheFirstScreenShowsTheMainButtonsAndTheCounters) {
    if (!test::VirtualDisplayAvailable()) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path binary = fs::path(POMBEL_BINARY_DIR) / "pombel";
    ASSERT_TRUE(fs::exists(binary)) << "build the pombel target first";
    test::TempFolder folder("pombel-menu-shot");
    const fs::path out = folder / "menu.png";
    ASSERT_TRUE(test::SeedSavedGame(folder / "data", test::ReturningPlayer));
    // Late enough for the fade-in and the entrance to be over.
    const int code =
        test::RunUnderVirtualDisplay({binary.string(), "--screenshot", out.string(), "--after",
                                      "2.5", "--data-dir", (folder / "data").string()});
    ASSERT_EQ(code, 0);
    const Picture picture = Picture::Load(out);
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);

    const MainMenuDef def;
    {
        SCOPED_TRACE("main buttons");
        ExpectButtonFace(picture, def.sideButton, -def.sideButtonX, def.arena.face, def);
        ExpectButtonFace(picture, def.sideButton, -def.innerButtonX, def.wardrobe.face, def);
        ExpectButtonFace(picture, def.playButton, 0.0f, def.playButton.faceColor, def);
        ExpectButtonFace(picture, def.sideButton, def.innerButtonX, def.battlePass.face, def);
        ExpectButtonFace(picture, def.sideButton, def.sideButtonX, def.shop.face, def);
    }
    {
        SCOPED_TRACE("currency counters");
        const CurrencyDef counters;
        const float middle = counters.top + counters.pillSize.y * 0.5f;
        const float left = counters.left - MenuLayout::Width * 0.5f;
        for (int pill = 0; pill < 2; ++pill) {
            const float pillLeft =
                left + static_cast<float>(pill) * (counters.pillSize.x + counters.gap);
            // The coin or the crown, gold, at the pill's left end.
            EXPECT_TRUE(Gold(picture.At(pillLeft + counters.pillSize.y * 0.5f, middle)))
                << "pill " << pill;
            // The amount: white letters on the dark pill.
            int white = 0, dark = 0;
            for (float x = pillLeft + counters.pillSize.y; x < pillLeft + counters.pillSize.x - 30;
                 x += 2.0f) {
                for (float y = middle - 30; y < middle + 30; y += 2.0f) {
                    const unsigned char* p = picture.At(x, y);
                    white += p[0] > 220 && p[1] > 220 && p[2] > 220;
                    dark += p[0] < 90 && p[1] < 90 && p[2] < 140;
                }
            }
            EXPECT_GT(white, 10) << "pill " << pill;
            EXPECT_GT(dark, 200) << "pill " << pill;
        }
    }
}

} // namespace
} // namespace pombel
