// The built-in pictures and sized rounded rectangles have the shapes their
// names promise.
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/render/Texture.h"
#include "engine/uirender/SpritePainter.h"
#include "engine/uirender/SpriteRegistry.h"

namespace pombel {
namespace {

// Alpha at x from the left, y from the top (the first row).
int AlphaAt(const Texture& t, int x, int y) {
    return t.Pixels()[(static_cast<size_t>(y) * t.Size().x + x) * 4 + 3];
}

struct ShapeCase {
    std::string_view name;
    glm::ivec2 inside;  // pixel that must be opaque
    glm::ivec2 outside; // pixel that must be clear
};

class BuiltinSprite : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(BuiltinSprite, IsWhiteWhereTheShapeIsAndClearAroundIt) {
    const ShapeCase& c = GetParam();
    const auto picture = SpriteRegistry::Find(c.name);
    ASSERT_NE(picture, nullptr);
    const int s = SpriteRegistry::BuiltinSize;
    EXPECT_EQ(picture->Size(), glm::ivec2(s));
    EXPECT_EQ(picture->Format(), TextureFormat::RGBA8);
    EXPECT_EQ(AlphaAt(*picture, c.inside.x, c.inside.y), 255);
    EXPECT_EQ(AlphaAt(*picture, c.outside.x, c.outside.y), 0);
}

constexpr int S = SpriteRegistry::BuiltinSize;
INSTANTIATE_TEST_SUITE_P(
    Sprites, BuiltinSprite,
    ::testing::Values(ShapeCase{SpriteRegistry::Circle, {S / 2, S / 2}, {2, 2}},
                      ShapeCase{SpriteRegistry::RoundedRectangle, {S / 2, 3}, {1, 1}},
                      // A star's tip is at the top centre; between two tips is clear.
                      ShapeCase{SpriteRegistry::Star, {S / 2, S / 8}, {S / 5, S / 5}},
                      // The index finger points up; the top-right corner is clear.
                      ShapeCase{SpriteRegistry::PointerHand, {S * 2 / 5, S / 4}, {S - 4, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpriteRegistry, PointerHandIsWhiteInsideADarkOutline) {
    const auto hand = SpriteRegistry::Find(SpriteRegistry::PointerHand);
    ASSERT_NE(hand, nullptr);
    int white = 0, dark = 0;
    const auto& p = hand->Pixels();
    for (size_t i = 0; i < p.size(); i += 4) {
        if (p[i + 3] < 255) continue;
        if (p[i] > 240 && p[i + 1] > 240 && p[i + 2] > 240) ++white;
        if (p[i] < 60 && p[i + 1] < 60 && p[i + 2] < 70) ++dark;
    }
    EXPECT_GT(white, S * S / 10);
    EXPECT_GT(dark, S * 2);
}

TEST(SpriteRegistry, RoundedRectOfASizeIsMadeOnceWithRoundCornersAndStraightEdges) {
    const std::string name = SpriteRegistry::RoundedRect({300, 100}, 40);
    EXPECT_EQ(SpriteRegistry::RoundedRect({300, 100}, 40), name);
    const auto panel = SpriteRegistry::Find(name);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(SpriteRegistry::Find(SpriteRegistry::RoundedRect({300, 100}, 40)), panel);
    EXPECT_EQ(panel->Size(), glm::ivec2(300, 100));
    EXPECT_EQ(AlphaAt(*panel, 2, 2), 0);      // cut by the round corner
    EXPECT_EQ(AlphaAt(*panel, 150, 50), 255); // the middle
    EXPECT_GT(AlphaAt(*panel, 0, 50), 100);   // the straight left edge reaches the border
    EXPECT_EQ(AlphaAt(*panel, 150, 1), 255);  // as does the top one
    EXPECT_NE(SpriteRegistry::RoundedRect({300, 100}, 20), name);
}

TEST(SpriteRegistry, RefusesANamelessOrEmptySprite) {
    LogCapture log;
    EXPECT_FALSE(SpriteRegistry::Register("", Texture::Create({1, 1}, TextureFormat::RGBA8)));
    EXPECT_FALSE(SpriteRegistry::Register("nothing", nullptr));
    EXPECT_EQ(SpriteRegistry::Find("nothing"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

// Pictures offered with a painter are painted at their first Find, once; a
// second offer under the same name keeps the first.
TEST(SpriteRegistry, PaintedSpriteIsPaintedAtItsFirstUseOnlyAndKeepsTheFirstOffer) {
    int painted = 0;
    auto painter = [&painted] {
        ++painted;
        return Texture::Create({2, 2}, TextureFormat::RGBA8);
    };
    EXPECT_TRUE(SpriteRegistry::AddPainted("test/painted", painter));
    EXPECT_FALSE(SpriteRegistry::AddPainted("test/painted", [] {
        return Texture::Create({4, 4}, TextureFormat::RGBA8);
    }));
    EXPECT_EQ(painted, 0);
    const auto first = SpriteRegistry::Find("test/painted");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Size(), glm::ivec2(2, 2));
    EXPECT_EQ(SpriteRegistry::Find("test/painted"), first);
    EXPECT_EQ(painted, 1);
    LogCapture log;
    EXPECT_FALSE(SpriteRegistry::AddPainted("", painter));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

} // namespace
} // namespace pombel
