/*
 * Checks the event bus that each world owns: who receives an event, what stays registered and
 * which warnings are logged. A component subscribes under an event name, and firing sends that
 * name as a message to the component's object, where matching handlers run. Delivery is read from
 * a counter in the listener. Each LogCapture is created after the setup calls, so it sees just the
 * lines logged by the calls under test.
 */
#include "game/game_state/NotificationManager.h"

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

// Handles GameEnd alone; the tests use the name Other for bookkeeping and do not fire it.
class GameEndListener : public Component {
public:
    int received = 0;
    GameEndListener() {
        HandleMessage("GameEnd", [this](const std::any&) { ++received; });
    }
};

class EventBusTest : public ::testing::Test {
protected:
    World world;
    // Declared after the world because members are initialised in order and the bus is taken from
    // it.
    NotificationManager& bus = NotificationManager::Of(world);
};

TEST_F(EventBusTest, DoubleSubscriptionDeliversOnceToEveryHandlerOnTheObject) {
    SceneObject& player = world.CreateObject("Player");
    auto& subscriber = player.AddComponent<GameEndListener>();
    auto& sibling = player.AddComponent<GameEndListener>(); // not subscribed itself
    bus.Subscribe(subscriber, "GameEnd");
    // The repeated subscription is dropped; otherwise both counters would reach 2.
    bus.Subscribe(subscriber, "GameEnd");
    bus.FireEvent("GameEnd");
    EXPECT_EQ(subscriber.received, 1);
    EXPECT_EQ(sibling.received, 1);
}

TEST_F(EventBusTest, EmptyRegisteredEventFiresSilently) {
    auto& c = world.CreateObject("A").AddComponent<GameEndListener>();
    bus.Subscribe(c, "GameEnd");
    // This empties the subscriber list but keeps the name, so firing it is not treated as an
    // unknown event.
    bus.Unsubscribe(c, "GameEnd");
    LogCapture log;
    bus.FireEvent("GameEnd");
    EXPECT_EQ(c.received, 0);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(bus.IsRegistered("GameEnd"));
}

TEST_F(EventBusTest, WarningsUseTheirExactTexts) {
    auto& c = world.CreateObject("Player").AddComponent<GameEndListener>();
    bus.Subscribe(c, "GameEnd");
    bus.RemoveEvent("GameEnd");
    LogCapture log;
    bus.FireEvent("GameEnd");
    bus.RemoveEvent("GameEnd");
    bus.Subscribe(c, "Other");
    // The first Unsubscribe succeeds silently and the second warns, which with the failed fire and
    // removal makes three warnings.
    bus.Unsubscribe(c, "Other");
    bus.Unsubscribe(c, "Other");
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
    bus.Subscribe(gone, "GameEnd");
    bus.Subscribe(kept, "GameEnd");
    gone.Object().Destroy();
    // The step lets the destruction take effect, so the bus then holds an entry whose component no
    // longer exists.
    world.Step(test::FrameStep);
    bus.FireEvent("GameEnd"); // must not touch the freed object
    EXPECT_EQ(kept.received, 1);
}

TEST_F(EventBusTest, UnsubscribeFromAllKeepsEventsRegistered) {
    auto& c = world.CreateObject("A").AddComponent<GameEndListener>();
    bus.Subscribe(c, "GameEnd");
    bus.Subscribe(c, "Other");
    bus.UnsubscribeFromAllEvents(c);
    EXPECT_TRUE(bus.IsRegistered("GameEnd"));
    EXPECT_EQ(bus.SubscriberCount("GameEnd"), 0u);
    EXPECT_EQ(bus.SubscriberCount("Other"), 0u);
}

// A fresh world is a fresh game: nothing registered in one run is seen in the next.
TEST(EventBusWorlds, EachWorldKeepsItsOwnTable) {
    World first;
    auto& c = first.CreateObject("A").AddComponent<GameEndListener>();
    NotificationManager::Of(first).Subscribe(c, "GameEnd");
    World second;
    EXPECT_TRUE(NotificationManager::Of(first).IsRegistered("GameEnd"));
    // A table shared between worlds would already know the name here.
    EXPECT_FALSE(NotificationManager::Of(second).IsRegistered("GameEnd"));
}

} // namespace
} // namespace pombel
