// The renderer's copy of a font atlas follows the atlas: new glyphs are
// uploaded again, a grown atlas gets a texture of its new size.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Text.h"
#include "engine/uirender/UiFontTexture.h"
#include "engine/uirender/UiRenderBridge.h"
#include "tests/engine/uirender/UiRenderTestSupport.h"

namespace pombel {
namespace {

void WriteBlock(FontAtlas& atlas, glm::ivec2 size, uint8_t value) {
    const auto place = atlas.Allocate(size.x, size.y);
    ASSERT_TRUE(place.has_value());
    const std::vector<uint8_t> block(static_cast<size_t>(size.x) * size.y, value);
    atlas.Write(*place, size.x, size.y, block.data(), size.x);
}

TEST(UiFontTexture, UploadsAgainWhenGlyphsAreAddedAndRemakesItWhenTheAtlasGrows) {
    FontAtlas atlas(32, 16, 128);
    UiFontTexture mirror;
    const std::shared_ptr<Texture> first = mirror.Sync(atlas);
    EXPECT_EQ(first->Size(), glm::ivec2(32, 16));
    EXPECT_EQ(first->Format(), TextureFormat::R8);
    EXPECT_EQ(mirror.Uploads(), 1u);

    WriteBlock(atlas, {8, 8}, 200);
    const uint64_t version = first->Version();
    EXPECT_EQ(mirror.Sync(atlas), first);
    EXPECT_GT(first->Version(), version);
    EXPECT_EQ(first->Pixels(), atlas.Pixels());
    EXPECT_EQ(mirror.Uploads(), 2u);
    mirror.Sync(atlas); // nothing changed: nothing copied
    EXPECT_EQ(mirror.Uploads(), 2u);

    const uint64_t sizeRevision = atlas.SizeRevision();
    WriteBlock(atlas, {30, 30}, 90); // does not fit 16 rows: the atlas grows
    ASSERT_GT(atlas.SizeRevision(), sizeRevision);
    const std::shared_ptr<Texture> grown = mirror.Sync(atlas);
    EXPECT_NE(grown, first);
    EXPECT_EQ(grown->Size(), glm::ivec2(atlas.Width(), atlas.Height()));
    EXPECT_EQ(grown->Pixels(), atlas.Pixels()); // rows unflipped: row 0 stays at v = 0
    EXPECT_EQ(mirror.Uploads(), 3u);
}

// Through the interface: a text needing more glyphs than a small atlas holds
// is drawn from the grown atlas in the same frame.
TEST(UiFontTexture, TextBatchesUseTheAtlasAsItIsAfterGrowing) {
    FontSettings small;
    small.atlasWidth = 128;
    small.atlasHeight = 128;
    small.maxAtlasHeight = 2048;
    small.prebakeAscii = false;
    const auto font = Font::Load(test::GameFont()->Path(), small);
    ASSERT_TRUE(font->IsValid());
    test::DeviceWorld w;
    RectTransform& rect =
        RectTransform::Create(w.world, "Label", w.Canvas(), {.sizeDelta = {1000, 200}});
    Text& text = rect.Object().AddComponent<Text>(TextDef{.text = "A", .font = font});
    w.Step();
    const UiRenderBridge& bridge = *w.world.GetSystem<UiRenderBridge>();
    ASSERT_NE(bridge.FontTexture(*font), nullptr);
    const int heightBefore = font->Atlas().Height();
    EXPECT_EQ(bridge.FontTexture(*font)->Get()->Size(), glm::ivec2(128, heightBefore));

    text.SetText("The quick brown fox jumps over the lazy dog 0123456789");
    w.Step();
    ASSERT_GT(font->Atlas().Height(), heightBefore);
    const auto& batches = Graphics::Of(w.world).OverlayBatches();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].texture, bridge.FontTexture(*font)->Get());
    EXPECT_EQ(batches[0].texture->Size(), glm::ivec2(128, font->Atlas().Height()));
    EXPECT_EQ(batches[0].texture->Pixels(), font->Atlas().Pixels());
}

} // namespace
} // namespace pombel
