// The font's pre-baked atlas through the bake cache, and font files that
// cannot be read.
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

#include "engine/core/LogCapture.h"
#include "engine/resources/BakeCache.h"
#include "engine/ui/Font.h"
#include "tests/support/BakeDamage.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiTestSupport.h"

namespace pombel {
namespace {

namespace fs = std::filesystem;

// A second, different font for the test that swaps files; that test is skipped where this one is
// not installed.
const fs::path DejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

fs::path GameFontPath() {
    return test::TestFont()->Path();
}

// Compares exactly, without a tolerance, because both fonts come from the same input and must
// agree bit for bit. The code point is printed as a number to identify the glyph.
void ExpectSameGlyph(const FontGlyph& a, const FontGlyph& b, char32_t c) {
    EXPECT_EQ(a.glyphIndex, b.glyphIndex) << static_cast<uint32_t>(c);
    EXPECT_EQ(a.advance, b.advance) << static_cast<uint32_t>(c);
    EXPECT_EQ(a.bearing, b.bearing) << static_cast<uint32_t>(c);
    EXPECT_EQ(a.size, b.size) << static_cast<uint32_t>(c);
    EXPECT_EQ(a.atlasPlace, b.atlasPlace) << static_cast<uint32_t>(c);
    EXPECT_EQ(a.inAtlas, b.inAtlas) << static_cast<uint32_t>(c);
}

// The same atlas byte for byte and the same printable ASCII glyphs.
void ExpectSameFont(Font& a, Font& b) {
    // A failed ASSERT leaves this helper but not the calling test; here it keeps the code below
    // from dereferencing missing glyphs of an invalid font.
    ASSERT_TRUE(a.IsValid() && b.IsValid());
    EXPECT_EQ(a.Atlas().Width(), b.Atlas().Width());
    EXPECT_EQ(a.Atlas().Height(), b.Atlas().Height());
    // Wrapped in EXPECT_TRUE so that a mismatch does not print both pixel buffers.
    EXPECT_TRUE(a.Atlas().Pixels() == b.Atlas().Pixels()) << "atlas pixels differ";
    for (char32_t c = U' '; c <= U'~'; ++c)
        ExpectSameGlyph(*a.GetGlyph(c), *b.GetGlyph(c), c);
}

TEST(FontBake, AColdAndAWarmStartGiveTheSameAtlasAndGlyphs) {
    test::TempFolder folder;
    const BakeCache cache(folder / "cache");
    const auto cold = Font::Load(GameFontPath(), {}, cache);
    // The cold load must have left exactly one entry, or the second load would have nothing to
    // read.
    ASSERT_EQ(test::BakeFiles(folder / "cache").size(), 1u);

    // Capture starts after the cold load, so the message can come from the warm one alone. Without
    // that check, a second full bake would pass the comparisons too.
    LogCapture log;
    const auto warm = Font::Load(GameFontPath(), {}, cache);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Info, "read from the bake cache"));
    ExpectSameFont(*cold, *warm);
    // A glyph baked later packs where it would have: the packer came back too.
    ExpectSameGlyph(*cold->GetGlyph(U'Ā'), *warm->GetGlyph(U'Ā'), U'Ā');
    // Compared again because asking for the new glyph has added its pixels to both atlases.
    EXPECT_TRUE(cold->Atlas().Pixels() == warm->Atlas().Pixels());
}

TEST(FontBake, BakingOnThreadsGivesTheAtlasOfBakingGlyphByGlyph) {
    FontSettings onDemand;
    // Nothing is baked at load, so the loop below bakes one glyph per request, in code order. The
    // threaded bake must give the same places and pixels however its threads are scheduled.
    onDemand.prebakeAscii = false;
    const auto oneByOne = Font::Load(GameFontPath(), onDemand);
    for (char32_t c = U' '; c <= U'~'; ++c)
        oneByOne->GetGlyph(c);
    const auto threaded = Font::Load(GameFontPath());
    ExpectSameFont(*oneByOne, *threaded);
}

class DamagedFontEntry : public ::testing::TestWithParam<test::BakeDamage> {};

TEST_P(DamagedFontEntry, IsBakedAgainAndRewritten) {
    test::TempFolder folder;
    const BakeCache cache(folder.Path());
    const auto clean = Font::Load(GameFontPath(), {}, cache);
    const std::vector<fs::path> files = test::BakeFiles(folder.Path());
    ASSERT_EQ(files.size(), 1u);
    // Taken before the damage, as the reference for the rewritten entry.
    const std::string cleanBytes = test::ReadBytes(files[0]);
    GetParam().apply(files[0]);

    LogCapture log;
    const auto rebuilt = Font::Load(GameFontPath(), {}, cache);
    // Damage must be noticed before the entry is used; equal glyphs alone would not show whether
    // it had been read.
    EXPECT_FALSE(log.ContainsSubstring(LogLevel::Info, "read from the bake cache"));
    ExpectSameFont(*clean, *rebuilt);
    // Byte equality also requires baking to be repeatable: the same font and settings must give
    // the same file.
    EXPECT_TRUE(test::ReadBytes(files[0]) == cleanBytes) << "the entry was not rewritten";
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedFontEntry, ::testing::ValuesIn(test::BakeDamages()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FontBake, AnotherFontFileAtTheSamePathIsBakedAgain) {
    // Existence is tested first, since asking whether a missing file is equivalent can throw.
    if (!fs::exists(DejaVuBold) || fs::equivalent(DejaVuBold, GameFontPath()))
        GTEST_SKIP() << "needs two different fonts";
    test::TempFolder folder;
    const BakeCache cache(folder / "cache");
    const fs::path copy = folder / "Game.ttf";
    fs::copy_file(GameFontPath(), copy);
    // Loaded just to fill the cache with the first font's entry; the result is dropped.
    Font::Load(copy, {}, cache);
    fs::copy_file(DejaVuBold, copy, fs::copy_options::overwrite_existing);

    const auto reloaded = Font::Load(copy, {}, cache);
    const auto direct = Font::Load(DejaVuBold);
    // The path is unchanged, so a cache that looked at the path alone would return the first font
    // here.
    ExpectSameFont(*reloaded, *direct);
    EXPECT_EQ(test::BakeFiles(folder / "cache").size(), 1u) << "one entry per font path";
}

TEST(FontBake, AnUnwritableCacheFolderStillGivesTheFont) {
    test::TempFolder folder;
    // The cache folder is placed beneath a regular file, where no directory can be created,
    // whatever rights the test runs with.
    const BakeCache cache(folder.Write("file", "x") / "cache");
    LogCapture log;
    const auto font = Font::Load(GameFontPath(), {}, cache);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Info, "cannot write to"));
    // A cache that cannot be written costs time and not correctness, so it is reported as
    // information and nothing louder.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
    ExpectSameFont(*font, *test::TestFont());
}

struct UnreadableFont {
    const char* name;
    // Receives the test's temporary folder so that a case can create its file there; lambdas
    // without captures convert to this plain function pointer.
    fs::path (*make)(const test::TempFolder& folder);
};

// Each path fails differently: a folder is not a file, /dev/zero never reaches an end, and opening
// a pipe for reading normally blocks until a writer appears. A loader that just opened and read to
// the end could hang on the last two.
const UnreadableFont UnreadableFonts[] = {
    {"Folder", [](const test::TempFolder& f) { return f.Path(); }},
    {"Device", [](const test::TempFolder&) { return fs::path("/dev/zero"); }},
    {"PipeWithoutWriter",
     [](const test::TempFolder& f) {
         const fs::path pipe = f / "font.ttf";
         mkfifo(pipe.c_str(), 0600);
         return pipe;
     }},
    // A regular file whose first read fails: an ifstream would throw here.
    {"ReadError", [](const test::TempFolder&) { return fs::path("/proc/self/mem"); }},
};

class UnreadableFontPath : public ::testing::TestWithParam<UnreadableFont> {};

TEST_P(UnreadableFontPath, IsOneErrorNamingThePathAndNoFont) {
    test::TempFolder folder;
    const fs::path path = GetParam().make(folder);
    LogCapture log;
    std::shared_ptr<Font> font;
    // The font is declared outside because the macro wraps its statement in a block of its own,
    // and it is needed afterwards.
    ASSERT_NO_THROW(font = Font::Load(path));
    // Failure is told by an invalid font object, not a null pointer, and asking that object for a
    // glyph gives null.
    EXPECT_FALSE(font->IsValid());
    EXPECT_EQ(font->GetGlyph(U'A'), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, path.string()));
}

INSTANTIATE_TEST_SUITE_P(Paths, UnreadableFontPath, ::testing::ValuesIn(UnreadableFonts),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace pombel
