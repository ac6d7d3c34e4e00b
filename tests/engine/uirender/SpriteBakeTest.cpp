// Painted pictures through the bake cache: a warm start reads back exactly
// what a cold one painted, a damaged or stale entry is painted again, and
// a frame's pictures are made together.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/render/Texture.h"
#include "engine/resources/BakeCache.h"
#include "engine/resources/BakeKey.h"
#include "engine/resources/ProgramBuild.h"
#include "engine/uirender/SpriteBake.h"
#include "engine/uirender/SpritePainter.h"
#include "engine/uirender/SpriteRegistry.h"
#include "tests/support/BakeDamage.h"
#include "tests/support/TempFolder.h"

namespace pombel {
namespace {

namespace fs = std::filesystem;

// Each test points a BakeCache at a temporary folder of its own and hands SpriteBake a painter
// that counts its calls. The count tells a picture read from the folder from one painted again,
// and the number of files there tells what was kept. The pixels are then compared as well, since a
// right count alone would not show that the right picture came back. The last test takes the same
// path through SpriteRegistry, where pictures are offered by name first and made later by Prepare.
constexpr uint64_t Inputs = 7;
const SpriteStyle Outlined{
    .fill = {0.9f, 0.6f, 0.1f, 1.0f}, .outline = {0.2f, 0.1f, 0.0f, 1.0f}, .outlineWidth = 5.5f};

// A painter that counts its calls; Nearest and Repeat so they must come back too.
struct CountingPainter {
    // Atomic because Prepare may call a painter from a worker thread while the test owns the
    // counter.
    std::atomic<int> calls{0};
    std::thread::id paintedOn;
    glm::ivec2 size{300, 140};
    std::shared_ptr<Texture> operator()() {
        ++calls;
        paintedOn = std::this_thread::get_id();
        auto picture = SpritePainter::RoundedRect(size, 37.0f, Outlined);
        picture->filter = TextureFilter::Nearest;
        picture->wrap = TextureWrap::Repeat;
        return picture;
    }
    // The callable points back at this object rather than copying it, so calls through every
    // callable add to the one count. The painter must therefore outlive any call made through it.
    SpriteBake::Painter Painter() {
        return [this] { return (*this)(); };
    }
};

void ExpectSamePicture(const Texture& a, const Texture& b) {
    EXPECT_EQ(a.Size(), b.Size());
    EXPECT_EQ(a.Format(), b.Format());
    EXPECT_EQ(a.filter, b.filter);
    EXPECT_EQ(a.wrap, b.wrap);
    // Compared inside EXPECT_TRUE so that a mismatch prints one short message and not both pixel
    // buffers.
    EXPECT_TRUE(a.Pixels() == b.Pixels()) << "pixels differ";
}

TEST(SpriteBake, AWarmStartReadsBackTheColdStartsPictureBitForBit) {
    ASSERT_TRUE(ProgramBuild::Id()) << "the test program carries no build id";
    test::TempFolder folder;
    const BakeCache cache(folder.Path());
    CountingPainter painter;
    const auto cold = SpriteBake::ReadOrPaint(cache, "panel", Inputs, painter.Painter());
    // The file must exist before the second call, otherwise that call would have nothing to read.
    ASSERT_EQ(test::BakeFiles(folder.Path()).size(), 1u);

    const auto warm = SpriteBake::ReadOrPaint(cache, "panel", Inputs, painter.Painter());
    EXPECT_EQ(painter.calls, 1) << "the warm start painted";
    ASSERT_TRUE(cold && warm);
    // Two separate textures: the warm one was built from the file, so the comparison below does
    // not compare a picture with itself.
    EXPECT_NE(cold, warm);
    ExpectSamePicture(*cold, *warm);
}

TEST(SpriteBake, OtherInputsOrAnotherNamePaintAgain) {
    test::TempFolder folder;
    const BakeCache cache(folder.Path());
    CountingPainter painter;
    SpriteBake::ReadOrPaint(cache, "panel", Inputs, painter.Painter());
    SpriteBake::ReadOrPaint(cache, "panel", Inputs + 1, painter.Painter());
    EXPECT_EQ(painter.calls, 2) << "a picture of other inputs was trusted";
    SpriteBake::ReadOrPaint(cache, "other panel", Inputs + 1, painter.Painter());
    EXPECT_EQ(painter.calls, 3);
    // Three paintings leave two files: inputs 8 replaced inputs 7 under "panel", and "other panel"
    // added its own.
    EXPECT_EQ(test::BakeFiles(folder.Path()).size(), 2u) << "one entry per name";
    EXPECT_NE(SpriteBake::Key("panel", Inputs), SpriteBake::Key("panel", Inputs + 1));
    EXPECT_NE(SpriteBake::Key("panel", Inputs), SpriteBake::Key("other panel", Inputs));
}

TEST(SpriteBake, APainterThatStatesNoInputsIsNeverKept) {
    test::TempFolder folder;
    const BakeCache cache(folder.Path());
    CountingPainter painter;
    // Without inputs there is nothing to tell a stale picture by, so both calls paint and no file
    // is written.
    SpriteBake::ReadOrPaint(cache, "panel", std::nullopt, painter.Painter());
    SpriteBake::ReadOrPaint(cache, "panel", std::nullopt, painter.Painter());
    EXPECT_EQ(painter.calls, 2);
    EXPECT_TRUE(test::BakeFiles(folder.Path()).empty());
}

TEST(SpriteBake, AnUnwritableCacheStillGivesThePicture) {
    test::TempFolder folder;
    // The cache's folder would have to lie inside a regular file, which cannot be created whatever
    // rights the test runs with.
    const BakeCache cache(folder.Write("file", "x") / "cache");
    CountingPainter painter;
    LogCapture log;
    const auto picture = SpriteBake::ReadOrPaint(cache, "panel", Inputs, painter.Painter());
    ASSERT_NE(picture, nullptr);
    // Calling the painter directly gives a fresh picture to compare with.
    ExpectSamePicture(*picture, *painter());
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Info, "cannot write to"));
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}

class DamagedSpriteEntry : public ::testing::TestWithParam<test::BakeDamage> {};

TEST_P(DamagedSpriteEntry, IsPaintedAgainAndRewritten) {
    test::TempFolder folder;
    const BakeCache cache(folder.Path());
    CountingPainter painter;
    const auto clean = SpriteBake::ReadOrPaint(cache, "panel", Inputs, painter.Painter());
    const std::vector<fs::path> files = test::BakeFiles(folder.Path());
    ASSERT_EQ(files.size(), 1u);
    // Taken before the damage, so that the rewritten file can be compared with it byte for byte.
    const std::string cleanBytes = test::ReadBytes(files[0]);
    GetParam().apply(files[0]);

    const auto rebuilt = SpriteBake::ReadOrPaint(cache, "panel", Inputs, painter.Painter());
    // One call for the cold start and one after the damage.
    EXPECT_EQ(painter.calls, 2) << "a damaged entry was trusted";
    ExpectSamePicture(*clean, *rebuilt);
    EXPECT_TRUE(test::ReadBytes(files[0]) == cleanBytes) << "the entry was not rewritten";
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedSpriteEntry, ::testing::ValuesIn(test::BakeDamages()),
                         [](const auto& info) { return std::string(info.param.name); });

// An entry whose checksum holds but whose picture does not add up (written by
// a faulty baker) is painted again rather than shown wrong.
TEST(SpriteBake, AnEntryWhosePictureDoesNotAddUpIsPaintedAgain) {
    test::TempFolder folder;
    const BakeCache cache(folder.Path());
    const uint64_t key = *SpriteBake::Key("panel", Inputs);
    const uint8_t tooShort[] = {4, 0, 0, 0, 4, 0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 7};
    // Stored through the cache itself under the matching name, version and key, so only the
    // content is left as a reason to refuse it.
    ASSERT_TRUE(cache.Write(BakeCache::EntryName(SpriteBake::EntryKind, "panel"),
                            SpriteBake::BakeVersion, key, tooShort));
    // Read alone never paints: it answers null, and ReadOrPaint below turns that into a painting.
    EXPECT_EQ(SpriteBake::Read(cache, "panel", key), nullptr);
    CountingPainter painter;
    const auto picture = SpriteBake::ReadOrPaint(cache, "panel", Inputs, painter.Painter());
    EXPECT_EQ(painter.calls, 1);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Size(), painter.size);
}

TEST(SpriteRegistryPrepare, MakesAFramesPicturesOnceEachAndKeepsTheKeyedOnes) {
    test::TempFolder folder;
    const BakeCache cache(folder.Path());
    CountingPainter keyed, unkeyed;
    // A name already offered is refused, so these names must not be used by another test in the
    // same program.
    ASSERT_TRUE(SpriteRegistry::AddPainted("test/prepare/keyed", Inputs, keyed.Painter()));
    ASSERT_TRUE(SpriteRegistry::AddPainted("test/prepare/unkeyed", unkeyed.Painter()));
    // One name comes twice and one was never offered: the repeat must not paint again, and the
    // unknown name must not disturb the others.
    const std::vector<std::string_view> frame = {"test/prepare/keyed", "test/prepare/unkeyed",
                                                 "test/prepare/keyed", "test/prepare/unknown"};
    SpriteRegistry::Prepare(frame, cache);
    SpriteRegistry::Prepare(frame, cache); // the next frame: nothing left to make
    EXPECT_EQ(keyed.calls, 1);
    EXPECT_EQ(unkeyed.calls, 1);
    // Only the painter without inputs is held to the calling thread; the keyed one may run
    // elsewhere, so its thread is not checked.
    EXPECT_EQ(unkeyed.paintedOn, std::this_thread::get_id())
        << "a painter that promised nothing ran on a worker";
    EXPECT_EQ(test::BakeFiles(folder.Path()).size(), 1u) << "only the keyed picture is kept";

    const auto picture = SpriteRegistry::Find("test/prepare/keyed");
    ASSERT_NE(picture, nullptr);
    // This direct call raises the keyed count to 2, so it has to come after the count was checked.
    ExpectSamePicture(*picture, *keyed());
    EXPECT_EQ(SpriteRegistry::Find("test/prepare/unknown"), nullptr);
    // Reads the file without the registry, showing that Prepare stored the picture under its
    // registry name and the key of its inputs.
    const auto kept = SpriteBake::Read(cache, "test/prepare/keyed",
                                       *SpriteBake::Key("test/prepare/keyed", Inputs));
    ASSERT_NE(kept, nullptr);
    ExpectSamePicture(*picture, *kept);
}

} // namespace
} // namespace pombel
