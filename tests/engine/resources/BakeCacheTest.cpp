/*
 * Stores payloads in a bake cache inside a temporary folder and reads them back, checking that
 * they return under the name, version and key they were written with and are refused otherwise.
 * Each test builds its own folder and cache, so nothing carries over between them. A refused read
 * or write gives a false result, and a LogCapture made just before the calls of interest shows how
 * loudly: silence for a stale entry, info for damage or an unusable folder, error for an illegal
 * name.
 */
#include "engine/resources/BakeCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/LogCapture.h"
#include "tests/support/BakeDamage.h"
#include "tests/support/TempFolder.h"

namespace pombel {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t Version = 3;
constexpr uint64_t Key = 0x1234'5678'9abc'def0ull;
const std::vector<uint8_t> Payload = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

TEST(BakeCache, KeepsAPayloadUnderItsVersionAndKeyOnly) {
    test::TempFolder folder;
    const BakeCache cache(folder / "cache");
    ASSERT_TRUE(cache.Write("clip-a", Version, Key, Payload));

    // A second cache object on the same folder does the read, so a payload kept just inside the
    // writing object would not pass.
    const auto entry = BakeCache(folder / "cache").Read("clip-a", Version, Key);
    ASSERT_TRUE(entry);
    EXPECT_EQ(std::vector<uint8_t>(entry->Payload().begin(), entry->Payload().end()), Payload);
    EXPECT_FALSE(cache.Read("clip-a", Version + 1, Key));
    EXPECT_FALSE(cache.Read("clip-a", Version, Key + 1));
    EXPECT_FALSE(cache.Read("clip-b", Version, Key));
    // Only the entry itself: the temporary file was renamed into place.
    EXPECT_EQ(test::BakeFiles(folder / "cache"), std::vector<fs::path>{cache.EntryPath("clip-a")});
    // Counts whatever lies in the folder, so a leftover file of any name would make this 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "cache"), fs::directory_iterator()), 1);
}

TEST(BakeCache, AnEmptyPayloadIsAnEntryToo) {
    test::TempFolder folder;
    const BakeCache cache(folder.Path());
    ASSERT_TRUE(cache.Write("empty", Version, Key, {}));
    const auto entry = cache.Read("empty", Version, Key);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->Payload().empty());
}

class DamagedBakeEntry : public ::testing::TestWithParam<test::BakeDamage> {};

TEST_P(DamagedBakeEntry, IsNeverTrustedAndCanBeWrittenAgain) {
    test::TempFolder folder;
    const BakeCache cache(folder.Path());
    ASSERT_TRUE(cache.Write("font-x", Version, Key, Payload));
    // The damage comes after a good write, and the read below uses the same version and key, so a
    // refusal can come from the damage alone.
    GetParam().apply(cache.EntryPath("font-x"));

    LogCapture log;
    EXPECT_FALSE(cache.Read("font-x", Version, Key));
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
    // Writes straight over the damaged file; the caller need not delete it first.
    ASSERT_TRUE(cache.Write("font-x", Version, Key, Payload));
    EXPECT_TRUE(cache.Read("font-x", Version, Key));
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedBakeEntry, ::testing::ValuesIn(test::BakeDamages()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BakeCache, ADamagedEntryIsReportedAsInfoAStaleOneIsNot) {
    test::TempFolder folder;
    const BakeCache cache(folder.Path());
    cache.Write("clip-a", Version, Key, Payload);
    LogCapture log;
    // Asks for version 4 where 3 is stored. The log must still be empty afterwards, so the info
    // line checked further down can come from the damaged read alone.
    EXPECT_FALSE(cache.Read("clip-a", Version + 1, Key));
    EXPECT_TRUE(log.Entries().empty());
    test::BakeDamages().front().apply(cache.EntryPath("clip-a"));
    EXPECT_FALSE(cache.Read("clip-a", Version, Key));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Info, "clip-a is damaged"));
}

TEST(BakeCache, AnUnwritableFolderIsOneInfoLineAndNoFailure) {
    test::TempFolder folder;
    // A regular file cannot have children, so making the cache folder below it fails even for a
    // user whom permissions would not stop.
    const fs::path blocker = folder.Write("file", "x");
    const BakeCache cache(blocker / "cache"); // a file stands where a folder should go
    LogCapture log;
    EXPECT_FALSE(cache.Write("clip-a", Version, Key, Payload));
    EXPECT_FALSE(BakeCache(cache).Write("clip-b", Version, Key, Payload)) << "copies share it";
    EXPECT_FALSE(cache.Read("clip-a", Version, Key));
    // Two failed writes and one failed read add up to a single info line, so the copy made after
    // the first failure must know that it was already reported.
    EXPECT_EQ(log.Count(LogLevel::Info), 1u);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Info, (blocker / "cache").string()));
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}

TEST(BakeCache, WithoutAFolderItKeepsNothingQuietly) {
    const BakeCache none;
    LogCapture log;
    EXPECT_FALSE(none.IsEnabled());
    EXPECT_FALSE(none.Write("clip-a", Version, Key, Payload));
    EXPECT_FALSE(none.Read("clip-a", Version, Key));
    EXPECT_TRUE(log.Entries().empty());
}

TEST(BakeCache, EntryNamesNeverReachOutsideTheFolder) {
    test::TempFolder folder;
    const BakeCache cache(folder / "cache");
    LogCapture log;
    EXPECT_FALSE(cache.Write("../escape", Version, Key, Payload));
    EXPECT_FALSE(cache.Write("", Version, Key, Payload));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    // Joined to the cache folder, "../escape" plus the extension would land here, one level above
    // it.
    EXPECT_FALSE(fs::exists(folder / "escape.bake"));

    // Outside text (a clip name, a font path) is hashed into the name.
    const std::string name = BakeCache::EntryName("sfx", "../../etc/passwd");
    // With a start position of 0, rfind can match at the very beginning and nowhere else, which
    // makes this a prefix check.
    EXPECT_EQ(name.rfind("sfx-", 0), 0u);
    EXPECT_EQ(name.find('/'), std::string::npos);
    // The two texts differ in their last letter alone, and that has to be enough for separate
    // entries.
    EXPECT_NE(name, BakeCache::EntryName("sfx", "../../etc/passwe"));
    EXPECT_TRUE(cache.Write(name, Version, Key, Payload));
    EXPECT_TRUE(fs::exists(folder / "cache" / (name + BakeCache::FileExtension)));
}

} // namespace
} // namespace pombel
