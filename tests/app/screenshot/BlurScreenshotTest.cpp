// The blurred backdrop as the window shows it: a frosted menu panel lets the
// arena through without its detail, and the round's close-up ends on a
// blurred, frozen arena under the game's title.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <glm/vec2.hpp>

#include "game/menus/MainMenuView.h"
#include "game/menus/MenuLayout.h"
#include "tests/app/screenshot/ScreenshotSavedGame.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VirtualDisplay.h"

namespace pombel {
namespace {

namespace fs = std::filesystem;

// A screen shot, RGB; places in canvas units (x from the middle, y down
// from the top) so the checks read like the menu's data.
class Shot {
public:
    explicit Shot(const fs::path& file) {
        int channels = 0;
        if (unsigned char* data = stbi_load(file.c_str(), &width, &height, &channels, 3)) {
            rgb.assign(data, data + static_cast<size_t>(width) * height * 3);
            stbi_image_free(data);
        }
    }
    bool IsValid() const { return !rgb.empty(); }
    glm::ivec2 Pixel(glm::vec2 canvas) const {
        const float scale = static_cast<float>(width) / MenuLayout::Width;
        return {width / 2 + static_cast<int>(canvas.x * scale), static_cast<int>(canvas.y * scale)};
    }
    int Channel(int x, int y, int k) const {
        return rgb[(static_cast<size_t>(y) * width + x) * 3 + static_cast<size_t>(k)];
    }
    // Mean of how far each channel stands out of its four neighbours' mean
    // (a Laplacian): edges and texture count, smooth gradients do not. What
    // a blur takes away.
    double Detail(glm::vec2 from, glm::vec2 to) const {
        const glm::ivec2 a = Pixel(from), b = Pixel(to);
        double sum = 0.0;
        int count = 0;
        for (int y = a.y; y < b.y; ++y) {
            for (int x = a.x; x < b.x; ++x) {
                for (int k = 0; k < 3; ++k, ++count) {
                    const int around = Channel(x - 1, y, k) + Channel(x + 1, y, k) +
                                       Channel(x, y - 1, k) + Channel(x, y + 1, k);
                    sum += std::abs(4 * Channel(x, y, k) - around) / 4.0;
                }
            }
        }
        return count ? sum / count : 0.0;
    }
    double Mean(glm::vec2 from, glm::vec2 to, int k) const {
        const glm::ivec2 a = Pixel(from), b = Pixel(to);
        double sum = 0.0;
        int count = 0;
        for (int y = a.y; y < b.y; ++y) {
            for (int x = a.x; x < b.x; ++x, ++count)
                sum += Channel(x, y, k);
        }
        return count ? sum / count : 0.0;
    }
    int width = 0, height = 0;

private:
    std::vector<unsigned char> rgb;
};

// The game's window under a virtual display; false when it could not run.
bool TakeShot(const std::vector<std::string>& arguments, const fs::path& out,
              const test::TempFolder& folder) {
    const fs::path binary = fs::path(POMBEL_BINARY_DIR) / "pombel";
    std::vector<std::string> command{
        binary.string(),           "--screenshot", out.string(), "--seed", "7", "--data-dir",
        (folder / "data").string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return test::RunUnderVirtualDisplay(command) == 0;
}

// Most of a sharp arena's detail goes under the blur.
constexpr double BlurredShare = 0.25;
// The sharp arena beside the panel or above the title measures 1.7 to 2.2
// (trees, grass, fighters, the interface); a blurred one stays under 0.3.
constexpr double SharpDetail = 1.0;
// Green that only the arena behind brings into the dark plate.
constexpr double BackdropGreen = 10.0;

TEST(BlurScreenshot, AMenuPanelShowsTheArenaBehindItBlurred) {
    if (!test::VirtualDisplayAvailable()) GTEST_SKIP() << "xvfb-run is not installed";
    test::TempFolder folder("pombel-blur-shot");
    const fs::path out = folder / "menu.png";
    ASSERT_TRUE(test::SeedSavedGame(folder / "data", test::ReturningPlayer));
    ASSERT_TRUE(TakeShot({"--after", "2.5"}, out, folder));
    const Shot shot(out);
    ASSERT_TRUE(shot.IsValid());

    // The name plate, beside its text and clear of its round ends; and the
    // same rows left of the plate, over the trees.
    const MainMenuDef def;
    const float half = def.nameSize.x * 0.5f, cap = def.nameSize.y * 0.5f;
    const float top = def.nameTop + def.nameSize.y * 0.2f;
    const float bottom = def.nameTop + def.nameSize.y * 0.8f;
    const glm::vec2 underFrom{-half + cap, top}, underTo{-half + cap + 60.0f, bottom};
    const glm::vec2 besideFrom{-MenuLayout::Width * 0.5f + 10.0f, top},
        besideTo{-half - 20.0f, bottom};
    const double under = shot.Detail(underFrom, underTo);
    const double beside = shot.Detail(besideFrom, besideTo);
    ASSERT_GT(beside, SharpDetail) << "nothing sharp beside the plate to compare with";
    EXPECT_LT(under, beside * BlurredShare) << "under " << under << ", beside " << beside;
    // The plate is not simply opaque: the green arena shows through it.
    EXPECT_GT(shot.Mean(underFrom, underTo, 1), def.nameColor.g * 255.0 + BackdropGreen);
}

// The close-up's title, gold, in its letters.
bool Gold(const Shot& shot, int x, int y) {
    return shot.Channel(x, y, 0) > 200 && shot.Channel(x, y, 1) > 160 &&
           shot.Channel(x, y, 2) < 120;
}

TEST(BlurScreenshot, TheCloseUpEndsOnTheBlurredArenaUnderTheTitle) {
    if (!test::VirtualDisplayAvailable()) GTEST_SKIP() << "xvfb-run is not installed";
    test::TempFolder folder("pombel-close-up-shot");
    const fs::path before = folder / "round.png", after = folder / "close-up.png";
    ASSERT_TRUE(TakeShot({"--scene", "Main", "--after", "2.5"}, before, folder));
    // A at 1 s; the sequence is over 7 s later.
    ASSERT_TRUE(TakeShot({"--scene", "Main", "--close-up", "1", "--after", "8.5"}, after, folder));
    const Shot round(before), closeUp(after);
    ASSERT_TRUE(round.IsValid());
    ASSERT_TRUE(closeUp.IsValid());

    // Above the title: the arena (and the round's interface) before the key,
    // then only its frosted picture.
    const glm::vec2 from{-MenuLayout::Width * 0.5f + 10.0f, 60.0f},
        to{MenuLayout::Width * 0.5f - 10.0f, 480.0f};
    const double sharp = round.Detail(from, to), frosted = closeUp.Detail(from, to);
    ASSERT_GT(sharp, SharpDetail);
    EXPECT_LT(frosted, sharp * BlurredShare) << "round " << sharp << ", close-up " << frosted;

    // The title across the middle of the screen.
    const glm::ivec2 a = closeUp.Pixel({-400.0f, 560.0f}), b = closeUp.Pixel({400.0f, 840.0f});
    int gold = 0;
    for (int y = a.y; y < b.y; ++y) {
        for (int x = a.x; x < b.x; ++x)
            gold += Gold(closeUp, x, y);
    }
    EXPECT_GT(gold, (b.x - a.x) * (b.y - a.y) / 10) << "the title's letters";
}

} // namespace
} // namespace pombel
