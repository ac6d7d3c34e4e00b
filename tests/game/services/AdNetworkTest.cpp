// The ad network's hand-over to the main loop, and which network a run gets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/uirender/UiBridges.h"
#include "game/services/AdNetwork.h"
#include "game/services/HouseAdProvider.h"
#include "game/services/ScriptedAdProvider.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

// A network whose events come from a thread of its own, as an SDK's may.
class ThreadedProvider : public AdProvider {
public:
    // Ids count up from 1, so two ads made in the same test are told apart by the order they were
    // created in.
    AdId Create(AdFormat, const std::string&) override { return next++; }
    void Load(AdId) override {}
    bool IsLoaded(AdId) const override { return false; }
    void Show(AdId) override {}
    // The list is copied into the thread's lambda, and the join keeps the caller waiting until
    // each event has been raised. The tests can therefore look at the result straight afterwards,
    // with no race over what has been raised so far.
    void RaiseFromAnotherThread(std::vector<std::pair<AdId, AdEventType>> events) {
        std::thread network([this, events] {
            for (const auto& [ad, type] : events)
                Raise(ad, type, "from the network");
            // Raised last and from the same thread, so the start-up callback has to go through the
            // same hand-over as the ad events.
            RaiseInitialized();
        });
        network.join();
    }
    using AdProvider::Raise;

protected:
    void StartNetwork() override {}
    void Forget(AdId) override {}

private:
    AdId next = 1;
};

// The three vectors run in parallel: entry i of each describes the same event, which lets a failed
// thread or frame check name the event it belongs to.
struct Recorded {
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    std::vector<bool> inFrame;
};

// The handlers hold references to the record and the world but a copy of the ad's name, because
// they run in a later frame, when a temporary string passed here is gone.
AdEvents Recording(Recorded& into, World& world, const std::string& ad) {
    auto note = [&into, &world, ad](const std::string& what) {
        into.events.push_back(ad + " " + what);
        into.threads.push_back(std::this_thread::get_id());
        into.inFrame.push_back(world.InFrame());
    };
    return {.loaded = [note] { note("loaded"); },
            .failedToLoad = [note](const std::string& detail) { note("failed: " + detail); },
            .opened = [note] { note("opened"); },
            .earnedReward = [note] { note("earned"); },
            .closed = [note] { note("closed"); }};
}

TEST(AdNetwork, EventsFromAnyThreadReachTheHandlersOnTheMainLoopInOrder) {
    World world;
    auto made = std::make_unique<ThreadedProvider>();
    // Taken before the move below empties the pointer; the object itself stays where it is, so the
    // test can go on raising events on it.
    ThreadedProvider& network = *made;
    AdNetwork::Install(world, std::move(made));
    Recorded got;
    bool initialised = false;
    network.Initialize([&] { initialised = true; });
    const AdId first = network.Create(AdFormat::Rewarded, "unit");
    const AdId second = network.Create(AdFormat::Interstitial, "unit");
    network.Subscribe(first, Recording(got, world, "first"));
    network.Subscribe(second, Recording(got, world, "second"));

    network.RaiseFromAnotherThread({{first, AdEventType::Loaded},
                                    {second, AdEventType::FailedToLoad},
                                    {first, AdEventType::Opened},
                                    {first, AdEventType::EarnedReward},
                                    {first, AdEventType::Closed}});
    // The network's thread has already been joined, so a handler run directly on it would have
    // left its entry by now.
    EXPECT_TRUE(got.events.empty()) << "nothing runs on the network's thread";
    EXPECT_FALSE(initialised);

    // One step has to deliver all five events, in the order raised across both ads, and the
    // initialised callback too.
    world.Step(test::FrameStep);
    const std::vector<std::string> expected = {"first loaded", "second failed: from the network",
                                               "first opened", "first earned", "first closed"};
    EXPECT_EQ(got.events, expected);
    EXPECT_TRUE(initialised);
    for (size_t i = 0; i < got.threads.size(); ++i) {
        EXPECT_EQ(got.threads[i], std::this_thread::get_id()) << got.events[i];
        EXPECT_TRUE(got.inFrame[i]) << got.events[i] << " ran outside the frame";
    }
}

TEST(AdNetwork, AReleasedAdHearsNothingMoreAndAHandlersNewEventsWaitAFrame) {
    World world;
    auto made = std::make_unique<ThreadedProvider>();
    ThreadedProvider& network = *made;
    AdNetwork::Install(world, std::move(made));
    Recorded got;
    const AdId gone = network.Create(AdFormat::Interstitial, "unit");
    const AdId kept = network.Create(AdFormat::Interstitial, "unit");
    AdEvents keptEvents = Recording(got, world, "kept");
    // Its close handler lets go of its own ad and raises for the other, as a
    // close that requests the next ad does.
    keptEvents.closed = [&, note = keptEvents.closed] {
        // The recording handler was copied into this lambda before closed was replaced, so the
        // close is still noted.
        note();
        // The ad is released while its own handler is running, and the Loaded raised for it two
        // lines down must then reach nobody.
        network.Release(kept);
        network.Raise(gone, AdEventType::Loaded);
        network.Raise(kept, AdEventType::Loaded);
    };
    network.Subscribe(gone, Recording(got, world, "gone"));
    network.Subscribe(kept, keptEvents);
    // This event is already waiting when its ad is released on the next line; the release has to
    // silence it as well, not just later ones.
    network.Raise(gone, AdEventType::Loaded);
    network.Release(gone);
    network.Raise(kept, AdEventType::Closed);

    world.Step(test::FrameStep);
    EXPECT_EQ(got.events, std::vector<std::string>{"kept closed"});
    // Events raised inside a handler wait for the next frame, so only this second step could show
    // that the two Loaded events raised by the close were really dropped.
    world.Step(test::FrameStep);
    EXPECT_EQ(got.events, std::vector<std::string>{"kept closed"}) << "both were released";
}

// House ads where the interface is drawn; elsewhere ads that complete at once.
TEST(AdNetwork, ARunThatDrawsGetsHouseAdsAndOneThatDrawsNothingInstantOnes) {
    // The flag passed on is whether the run draws. A dynamic_cast on a pointer gives null for any
    // other provider type, so each check pins the exact kind chosen.
    World headless;
    InstallUiBridges(headless, false);
    EXPECT_NE(dynamic_cast<ScriptedAdProvider*>(&AdNetwork::Of(headless).Provider()), nullptr);

    World windowed;
    InstallUiBridges(windowed, true);
    EXPECT_NE(dynamic_cast<HouseAdProvider*>(&AdNetwork::Of(windowed).Provider()), nullptr);
}

} // namespace
} // namespace pombel
