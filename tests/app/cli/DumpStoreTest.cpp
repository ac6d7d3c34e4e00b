/*
 * Checks the store dump against a store written directly through SqliteStore, and that dumping a
 * folder without a save fails and leaves no store behind.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/store/SqliteStore.h"
#include "tests/support/TempFolder.h"

namespace pombel {
namespace {

TEST(DumpStore, PrintsEverySavedKeySortedWithTypeAndValue) {
    test::TempFolder data;
    {
        // The inner block destroys the store before the game is run on the same file. The keys go
        // in unsorted, and the negative number checks that the sign survives the dump.
        SqliteStore store;
        store.Open(data.Path() / "store.db");
        store.SetInt("Gutos", -50);
        store.SetString("PlayerName", "Pombel0007");
        store.SetInt("GameVersion", 1);
    }
    int exitCode = 0;
    const std::string out =
        test::RunGame("--dump-store --data-dir " + data.Path().string(), exitCode);
    ASSERT_EQ(exitCode, 0);
    const auto json = nlohmann::json::parse(out);
    const auto expected = nlohmann::json::parse(R"({
        "GameVersion": {"type": "int", "value": 1},
        "Gutos": {"type": "int", "value": -50},
        "PlayerName": {"type": "text", "value": "Pombel0007"}})");
    EXPECT_EQ(json, expected);
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it)
        keys.push_back(it.key());
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
}

TEST(DumpStore, MissingSaveIsAnErrorAndCreatesNothing) {
    test::TempFolder data;
    // Starts at 0, the value the test rejects, so only a failure reported by the run can pass.
    int exitCode = 0;
    test::RunGame("--dump-store --data-dir " + (data.Path() / "none").string(), exitCode);
    EXPECT_NE(exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "none" / "store.db"));
}

} // namespace
} // namespace pombel
