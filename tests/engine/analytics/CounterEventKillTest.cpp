// A counter in the store and the event that reports it, on one writer, with
// the process killed at every point where SQLite writes or syncs: no
// acknowledged write is lost, nothing lands out of order, and no event is
// lost or doubled.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "engine/analytics/EventQueue.h"
#include "engine/store/SqliteStore.h"
#include "tests/support/KillPointVfs.h"
#include "tests/support/TempFolder.h"

namespace pombel {
namespace {

namespace fs = std::filesystem;

constexpr int Rounds = 3;
constexpr const char* Counter = "GamesCount";
constexpr const char* EventName = "fb_game_start";

// One launch of the data folder: the store and the queue on one writer that
// holds writes until released, as the app has them.
struct Launch {
    explicit Launch(const fs::path& folder)
        : writer(std::make_shared<DurableWriter>(DurableWriterDef{.holdUntilReleased = true})) {
        opened = store.Open(SqliteStoreDef{.path = folder / "store.db", .writer = writer}) ==
                 SqliteStore::OpenResult::Opened;
        EventQueueDef def;
        def.path = folder / EventQueue::DefaultFileName;
        def.writer = writer;
        opened = queue.Create(def) && opened;
    }
    std::shared_ptr<DurableWriter> writer;
    SqliteStore store;
    EventQueue queue;
    bool opened = false;
};

// Acknowledged rounds are counted in a plain file, which a kill keeps.
void Acknowledge(const fs::path& file) {
    const int handle = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (handle < 0) return;
    [[maybe_unused]] const ssize_t written = ::write(handle, "+", 1);
    ::close(handle);
}

TEST(CounterAndEvent, AKillAnywhereKeepsEveryAcknowledgedRoundAndEachCountHasItsEvent) {
    test::TempFolder folder;
    const fs::path data = folder / "data";
    const fs::path acknowledged = folder / "acknowledged";

    const uint64_t points = test::ForEachKillPoint(
        [&] {
            std::error_code ignored;
            fs::remove_all(data, ignored);
            fs::remove(acknowledged, ignored);
            fs::create_directories(data);
            Launch launch(data);
            if (!launch.opened) return;
            for (int round = 1; round <= Rounds; ++round) {
                const int count = launch.store.AddInt(Counter, 1);
                launch.queue.Append("app_events", EventName, {{"count", count}}, round);
                if (!launch.queue.Flush()) return;
                Acknowledge(acknowledged);
            }
        },
        [&](uint64_t point) {
            const auto acked = static_cast<int>(test::ReadBytes(acknowledged).size());
            Launch again(data);
            ASSERT_TRUE(again.opened) << "point " << point;
            ASSERT_TRUE(again.queue.Flush());
            EXPECT_TRUE(again.store.MovedAsidePath().empty()) << "point " << point;
            EXPECT_TRUE(again.queue.MovedAsidePath().empty()) << "point " << point;
            const int count = again.store.GetInt(Counter);
            EXPECT_GE(count, acked) << "point " << point;
            const std::vector<StoredEvent> events = again.queue.All();
            ASSERT_EQ(static_cast<int>(events.size()), count) << "point " << point;
            for (int i = 0; i < count; ++i) {
                EXPECT_EQ(events[i].name, EventName);
                EXPECT_EQ(events[i].parameters["count"], i + 1) << "point " << point;
            }
        });
    // A launch touches the disk at many points; none may be skipped.
    EXPECT_GT(points, static_cast<uint64_t>(Rounds) * 3);
}

} // namespace
} // namespace pombel
