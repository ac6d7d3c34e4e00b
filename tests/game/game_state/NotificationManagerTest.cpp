#include "game/game_state/NotificationManager.h"

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

class GameEndListener : public Component {
public:
    int received = 0;
    GameEndListener() {
        HandleMessage("GameEnd", [this](const std::any&) { ++received; });
    }
};

class EventBusTest : public ::testing::Test {
protected:
    void SetUp() override { NotificationManager::ClearEvents(); }
    void TearDown() override { NotificationManager::ClearEvents(); }
    World world;
};

TEST_F(EventBusTest, DoubleSubscriptionDeliversOnceToEveryHandlerOnTheObject) {
    SceneObject& player = world.CreateObject("Player");
    auto& subscriber = player.AddComponent<GameEndListener>();
    auto& sibling = player.AddComponent<GameEndListener>(); // not subscribed itself
    NotificationManager::Subscribe(subscriber, "GameEnd");
    NotificationManager::Subscribe(subscriber, "GameEnd");
    NotificationManager::FireEvent("GameEnd");
    EXPECT_EQ(subscriber.received, 1);
    EXPECT_EQ(sibling.received, 1);
}

TEST_F(EventBusTest, EmptyRegisteredEventFiresSilently) {
    auto& c = world.CreateObject("A").AddComponent<GameEndListener>();
    NotificationManager::Subscribe(c, "GameEnd");
    NotificationManager::Unsubscribe(c, "GameEnd");
    LogCapture log;
    NotificationManager::FireEvent("GameEnd");
    EXPECT_EQ(c.received, 0);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(NotificationManager::IsRegistered("GameEnd"));
}

TEST_F(EventBusTest, WarningsUseTheirExactTexts) {
    auto& c = world.CreateObject("Player").AddComponent<GameEndListener>();
    NotificationManager::Subscribe(c, "GameEnd");
    NotificationManager::RemoveEvent("GameEnd");
    LogCapture log;
    NotificationManager::FireEvent("GameEnd");
    NotificationManager::RemoveEvent("GameEnd");
    NotificationManager::Subscribe(c, "Other");
    NotificationManager::Unsubscribe(c, "Other");
    NotificationManager::Unsubscribe(c, "Other");
    EXPECT_TRUE(log.Contains(
        LogLevel::Warning, "Unable to fire GameEnd event. The event has not been registered yet."));
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning,
                     "Unable to remove GameEnd event. The event has not been registered yet."));
    EXPECT_TRUE(log.Contains(
        LogLevel::Warning,
        "The Player (GameEndListener) object has not been subscribed to Other event."));
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
}

TEST_F(EventBusTest, SubscriberDestroyedWithoutUnsubscribingIsSkipped) {
    auto& gone = world.CreateObject("Gone").AddComponent<GameEndListener>();
    auto& kept = world.CreateObject("Kept").AddComponent<GameEndListener>();
    NotificationManager::Subscribe(gone, "GameEnd");
    NotificationManager::Subscribe(kept, "GameEnd");
    gone.Object().Destroy();
    world.Step(test::FrameStep);
    NotificationManager::FireEvent("GameEnd"); // must not touch the freed object
    EXPECT_EQ(kept.received, 1);
}

TEST_F(EventBusTest, UnsubscribeFromAllKeepsEventsRegistered) {
    auto& c = world.CreateObject("A").AddComponent<GameEndListener>();
    NotificationManager::Subscribe(c, "GameEnd");
    NotificationManager::Subscribe(c, "Other");
    NotificationManager::UnsubscribeFromAllEvents(c);
    EXPECT_TRUE(NotificationManager::IsRegistered("GameEnd"));
    EXPECT_EQ(NotificationManager::SubscriberCount("GameEnd"), 0u);
    EXPECT_EQ(NotificationManager::SubscriberCount("Other"), 0u);
}

} // namespace
} // namespace pombel
