// One game per data folder: while a game holds the folder a second one
// quits, and the maintenance dumps still read what the running game saved.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/analytics/EventQueue.h"
#include "engine/store/DataFolderLock.h"
#include "engine/store/SqliteStore.h"
#include "tests/support/TempFolder.h"

namespace pombel {
namespace {

// The data folder as a running game holds it: locked, the store and the
// event queue open on one writer.
class RunningGame {
public:
    explicit RunningGame(const std::filesystem::path& folder) {
        std::string problem;
        locked = lock.Acquire(folder, problem) == DataFolderLock::Result::Locked;
        auto writer = std::make_shared<DurableWriter>();
        store.Open(SqliteStoreDef{.path = folder / "store.db", .writer = writer});
        EventQueueDef def;
        def.path = folder / EventQueue::DefaultFileName;
        def.writer = writer;
        queue.Create(def);
    }
    DataFolderLock lock;
    SqliteStore store;
    EventQueue queue;
    bool locked = false;
};

TEST(DataFolder, ASecondGameQuitsWhileTheFirstHoldsTheFolder) {
    test::TempFolder data;
    RunningGame game(data.Path());
    ASSERT_TRUE(game.locked);
    game.store.SetInt("GamesCount", 4);
    ASSERT_TRUE(game.store.Flush());

    int exitCode = 0;
    test::RunGame("--headless --frames 5 --data-dir " + data.Path().string(), exitCode);
    EXPECT_NE(exitCode, 0);
    const auto store = nlohmann::json::parse(
        test::RunGame("--dump-store --data-dir " + data.Path().string(), exitCode));
    ASSERT_EQ(exitCode, 0);
    // The second game neither seeded nor counted anything.
    EXPECT_EQ(store, nlohmann::json::parse(R"({"GamesCount": {"type": "int", "value": 4}})"));

    game.lock.Release();
    test::RunGame("--headless --frames 5 --data-dir " + data.Path().string(), exitCode);
    EXPECT_EQ(exitCode, 0);
}

TEST(DataFolder, TheDumpsReadWhatARunningGameSaved) {
    test::TempFolder data;
    RunningGame game(data.Path());
    ASSERT_TRUE(game.locked);
    game.store.SetString("PlayerName", "Pombel0042");
    game.queue.Append("app_events", "fb_app_launch", {{"fb_content_id", "AppLaunch 2"}}, 1);
    ASSERT_TRUE(game.queue.Flush());
    ASSERT_TRUE(game.store.Flush());

    int exitCode = -1;
    const auto store = nlohmann::json::parse(
        test::RunGame("--dump-store --data-dir " + data.Path().string(), exitCode));
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(store["PlayerName"]["value"], "Pombel0042");
    const std::string events =
        test::RunGame("--dump-events --data-dir " + data.Path().string(), exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_NE(events.find("\"name\":\"fb_app_launch\""), std::string::npos) << events;

    // The game goes on writing after the reads.
    game.store.SetInt("Gutos", 5);
    EXPECT_TRUE(game.store.Flush());
}

} // namespace
} // namespace pombel
