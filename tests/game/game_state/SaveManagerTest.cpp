// A first launch killed at every point where SQLite writes or syncs: the
// next launch always ends with the complete seeded and migrated store.
#include "game/game_state/SaveManager.h"

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "tests/support/KillPointVfs.h"
#include "tests/support/TempFolder.h"

namespace pombel {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t Seed = 7;

// What a launch does to the saved game before its first frame.
void LaunchOn(KeyValueStore& store) {
    Random random(Seed);
    SaveManager::SeedFirstLaunch(store, random);
    SaveManager::Migrate(store);
}

TEST(FirstLaunch, AKillAtAnyPointLeavesAStoreTheNextLaunchCompletes) {
    MemoryStore reference;
    LaunchOn(reference);
    ASSERT_EQ(reference.GetInt("GameVersion"), SaveManager::CurrentVersion);

    test::TempFolder folder;
    const fs::path file = folder / "data" / "store.db";
    const uint64_t points = test::ForEachKillPoint(
        [&] {
            std::error_code ignored;
            fs::remove_all(file.parent_path(), ignored);
            SqliteStore store;
            if (store.Open(file) != SqliteStore::OpenResult::Opened) return;
            LaunchOn(store);
            store.Close();
        },
        [&](uint64_t point) {
            SqliteStore store;
            ASSERT_EQ(store.Open(file), SqliteStore::OpenResult::Opened) << "point " << point;
            LaunchOn(store);
            EXPECT_EQ(store.Entries(), reference.Entries()) << "point " << point;
            store.Close();
            ASSERT_EQ(store.Open(file), SqliteStore::OpenResult::Opened);
            EXPECT_EQ(store.Entries(), reference.Entries())
                << "after the relaunch, point " << point;
        });
    EXPECT_GT(points, 10u);
}

} // namespace
} // namespace pombel
