/*
 * Drives Input through a NullWindow and checks what one frame reports for pointers, keys, axes,
 * typed text and a lost focus. Tests queue presses, moves and releases on the window, or directly
 * on Input, then poll once so that they all land in the same frame, and read the resulting state.
 * Edges such as down and up last for that one frame, while held state carries on until a release.
 * The playback test records pointer events per frame and feeds them to a second device; the last
 * test covers the window's own network, link and quit state.
 */
#include "engine/platform/Input.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/platform/NullWindow.h"

namespace pombel {
namespace {

constexpr int Mouse = Input::MousePointerId;
// Must differ from Mouse, or the two-pointer tests would press the same pointer twice.
constexpr int SecondFinger = 2;

// One frame of the scripted device: whatever was scripted since the last
// frame arrives now.
struct ScriptedDevice : ::testing::Test {
    // The window has to be declared before input, because members are initialised in declaration
    // order and input is bound to an object obtained from it.
    NullWindow window;
    Input& input = window.GetInput();
    void Frame() { window.PollEvents(); }
};

TEST_F(ScriptedDevice, PressAndReleaseBetweenFramesReportBothEdgesInOneFrame) {
    window.PressPointer(Mouse, {10, 20});
    window.ReleasePointer(Mouse, {12, 22});
    Frame();
    EXPECT_TRUE(input.GetPointerDown(Mouse));
    EXPECT_TRUE(input.GetPointerUp(Mouse));
    EXPECT_FALSE(input.GetPointer(Mouse));
    // The release position wins over the press position, and it is still readable in the frame
    // that reports the up edge. One frame later the pointer is gone from the list.
    EXPECT_EQ(input.PointerPosition(Mouse), glm::vec2(12, 22));

    Frame();
    EXPECT_FALSE(input.GetPointerDown(Mouse));
    EXPECT_FALSE(input.GetPointerUp(Mouse));
    EXPECT_TRUE(input.Pointers().empty());
}

TEST_F(ScriptedDevice, HeldPointerReportsDownOnceThenHoldsThenUp) {
    window.PressPointer(Mouse, {100, 100});
    Frame();
    EXPECT_TRUE(input.GetPointerDown(Mouse));
    EXPECT_TRUE(input.GetPointer(Mouse));

    window.Drag(Mouse, {100, 100}, {140, 70}, 4);
    Frame();
    const Pointer* p = input.FindPointer(Mouse);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->down);
    EXPECT_TRUE(p->held);
    EXPECT_EQ(p->position, glm::vec2(140, 70));
    // The delta covers the whole frame, not the last move of the drag: from (100, 100) to (140,
    // 70) gives (40, -30). The press position stays at the start.
    EXPECT_EQ(p->delta, glm::vec2(40, -30));
    EXPECT_EQ(p->pressPosition, glm::vec2(100, 100));

    Frame(); // nothing new: still held, no movement
    EXPECT_TRUE(input.GetPointer(Mouse));
    // A frame without events must reset the delta to zero rather than repeat the last one, or a
    // resting pointer would seem to keep moving.
    EXPECT_EQ(input.FindPointer(Mouse)->delta, glm::vec2(0));

    window.ReleasePointer(Mouse, {140, 70});
    Frame();
    EXPECT_TRUE(input.GetPointerUp(Mouse));
    EXPECT_FALSE(input.GetPointer(Mouse));
}

TEST_F(ScriptedDevice, ReleaseAndPressAgainInOneFrameStaysHeld) {
    window.PressPointer(Mouse, {0, 0});
    Frame();
    window.ReleasePointer(Mouse, {0, 0});
    window.PressPointer(Mouse, {5, 5});
    Frame();
    // All three are true at once: the up edge belongs to the old press, the down edge to the new
    // one, and held reflects the last event. A caller can't treat up as proof that the pointer is
    // no longer held.
    EXPECT_TRUE(input.GetPointerUp(Mouse));
    EXPECT_TRUE(input.GetPointerDown(Mouse));
    EXPECT_TRUE(input.GetPointer(Mouse));
}

TEST_F(ScriptedDevice, PointersKeepTheirOwnIdsAndState) {
    window.PressPointer(Mouse, {10, 10});
    window.PressPointer(SecondFinger, {300, 400});
    Frame();
    ASSERT_EQ(input.PointerCount(), 2);
    EXPECT_EQ(input.Pointers()[0].id, Mouse);
    EXPECT_EQ(input.Pointers()[1].id, SecondFinger);

    window.ReleasePointer(SecondFinger, {310, 400});
    Frame();
    EXPECT_TRUE(input.GetPointer(Mouse));
    EXPECT_FALSE(input.GetPointerUp(Mouse));
    EXPECT_TRUE(input.GetPointerUp(SecondFinger));
    // The count leaves out a pointer released in this frame, although its up edge can still be
    // read by id.
    EXPECT_EQ(input.PointerCount(), 1);
    EXPECT_FALSE(input.GetPointer(Input::NoPointer));
}

TEST_F(ScriptedDevice, MultiTouchOffSeesOnlyTheFirstPointerForTheOthersWholeLife) {
    // Which pointer counts as first follows from the order of the events, so Mouse must be pressed
    // before SecondFinger here, even though both arrive in one frame.
    input.SetMultiTouchEnabled(false);
    window.PressPointer(Mouse, {10, 10});
    window.PressPointer(SecondFinger, {50, 50});
    Frame();
    EXPECT_EQ(input.PointerCount(), 1);
    EXPECT_EQ(input.FindPointer(SecondFinger), nullptr);

    // The first lets go; the second is still down but stays unseen.
    window.ReleasePointer(Mouse, {10, 10});
    window.MovePointer(SecondFinger, {60, 60});
    Frame();
    EXPECT_TRUE(input.GetPointerUp(Mouse));
    EXPECT_FALSE(input.GetPointer(SecondFinger));
    window.ReleasePointer(SecondFinger, {60, 60});
    Frame();
    // An up edge here would have no matching down edge, since the press of this finger was
    // ignored.
    EXPECT_FALSE(input.GetPointerUp(SecondFinger));

    // Once all are up, a new press is seen again.
    window.PressPointer(SecondFinger, {70, 70});
    Frame();
    EXPECT_TRUE(input.GetPointerDown(SecondFinger));
}

TEST_F(ScriptedDevice, KeyEdgesAreExactPerFrame) {
    window.PressKey(Key::F);
    window.ReleaseKey(Key::F);
    window.PressKey(Key::Escape);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::F));
    EXPECT_TRUE(input.GetKeyUp(Key::F));
    // A tap shorter than a frame shows both edges but no held state, so code that polls GetKey
    // alone would miss it. Escape, pressed without a release, shows the down edge and held.
    EXPECT_FALSE(input.GetKey(Key::F));
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
    EXPECT_TRUE(input.GetKey(Key::Escape));

    Frame();
    EXPECT_FALSE(input.GetKeyDown(Key::Escape));
    EXPECT_TRUE(input.GetKey(Key::Escape));
    EXPECT_FALSE(input.GetKeyUp(Key::F));
}

TEST_F(ScriptedDevice, AxesFollowArrowsAndLetters) {
    struct Case {
        std::vector<Key> held;
        float horizontal;
        float vertical;
    };
    // Opposite keys cancel, also across the two key sets: Left with D gives -1 + 1 = 0. In the
    // last row Up and S cancel vertically while Right still gives 1 horizontally.
    const Case cases[] = {
        {{}, 0, 0},
        {{Key::Right}, 1, 0},
        {{Key::A}, -1, 0},
        {{Key::Left, Key::D}, 0, 0},
        {{Key::W}, 0, 1},
        {{Key::Down, Key::Left}, -1, -1},
        {{Key::Up, Key::S, Key::Right}, 1, 0},
    };
    for (const Case& c : cases) {
        for (Key k : c.held)
            window.PressKey(k);
        Frame();
        EXPECT_EQ(input.GetAxis("Horizontal"), c.horizontal);
        EXPECT_EQ(input.GetAxis("Vertical"), c.vertical);
        // Releasing the keys and running a frame keeps one row's keys from adding to the axes of
        // the next.
        for (Key k : c.held)
            window.ReleaseKey(k);
        Frame();
    }
}

TEST_F(ScriptedDevice, UnknownAxisReadsZeroWithOneError) {
    LogCapture log;
    EXPECT_EQ(input.GetAxis("Jump"), 0.0f);
    EXPECT_EQ(input.GetAxis("Jump"), 0.0f);
    // Two reads of the same unknown name log a single error, so a read repeated each frame doesn't
    // flood the log.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(ScriptedDevice, TypedTextLastsOneFrameAndDropsBadInput) {
    LogCapture log;
    window.TypeText("Gé 😀");
    window.TypeText("\xFF");         // not UTF-8
    input.QueueText(0xD800u);        // a lone surrogate is not a character
    input.QueueText(uint32_t{'\b'}); // control keys are keys, not text
    Frame();
    EXPECT_EQ(input.TextTyped(), "Gé 😀");
    // Three inputs are rejected above, yet exactly two warnings are expected. The valid text
    // queued before them survives in full.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    Frame();
    EXPECT_EQ(input.TextTyped(), "");
}

TEST_F(ScriptedDevice, LosingFocusReleasesEverythingHeld) {
    window.PressPointer(Mouse, {1, 1});
    window.PressKey(Key::Q);
    Frame();
    input.QueueReleaseAll();
    Frame();
    EXPECT_TRUE(input.GetPointerUp(Mouse));
    EXPECT_TRUE(input.GetKeyUp(Key::Q));
    EXPECT_FALSE(input.GetKey(Key::Q));
}

// What a recorder hears, played into another device, gives the same
// pointer state frame by frame: multi-touch off, an ignored finger, a lost
// focus and a press in the frame after it.
TEST_F(ScriptedDevice, HeardPointerEventsPlayBackToTheSameState) {
    // Starts with one empty bucket because the listener writes to heard.back(). The loop below
    // adds a new bucket after each frame, so heard[i] holds the events of step i and one empty
    // bucket remains at the end.
    std::vector<std::vector<PointerEvent>> heard(1);
    input.SetPointerEventListener([&heard](const PointerEvent& e) { heard.back().push_back(e); });
    input.SetMultiTouchEnabled(false);
    const auto script = std::vector<std::function<void()>>{
        [&] {
            window.PressPointer(Mouse, {10, 10});
        },
        [&] {
            window.PressPointer(SecondFinger, {50, 50});
            window.Drag(Mouse, {10, 10}, {30, 0}, 2);
        },
        [&] { input.QueueReleaseAll(); },
        [&] {
            window.ReleasePointer(SecondFinger, {50, 50});
            window.PressPointer(Mouse, {5, 6});
        },
        [&] { window.PressKey(Key::Q); }, // keys are no pointer events
    };
    std::vector<std::vector<Pointer>> seen;
    for (const auto& step : script) {
        step();
        Frame();
        // Stores a copy of the list, as the next frame changes the device's own.
        seen.push_back(input.Pointers());
        heard.emplace_back();
    }
    // Two fingers are down at this point, yet the recorder hears one Cancel without a pointer id,
    // which stands for all of them.
    EXPECT_EQ(heard[2], (std::vector<PointerEvent>{
                            {PointerEvent::Phase::Cancel, Input::NoPointer, glm::vec2(0.0f)}}));
    EXPECT_TRUE(heard[4].empty());

    NullWindow other;
    Input& replayed = other.GetInput();
    // The player needs the recorder's multi-touch setting, because that setting decides which
    // pointers the state shows.
    replayed.SetMultiTouchEnabled(false);
    for (size_t frame = 0; frame < script.size(); ++frame) {
        for (const PointerEvent& e : heard[frame])
            replayed.QueuePointerEvent(e);
        other.PollEvents();
        // Stops the test on a size mismatch, since the loop below indexes both lists with the same
        // i.
        ASSERT_EQ(replayed.Pointers().size(), seen[frame].size()) << "frame " << frame;
        for (size_t i = 0; i < seen[frame].size(); ++i) {
            const Pointer& a = replayed.Pointers()[i];
            const Pointer& b = seen[frame][i];
            EXPECT_EQ(std::tie(a.id, a.position, a.pressPosition, a.delta, a.down, a.held, a.up),
                      std::tie(b.id, b.position, b.pressPosition, b.delta, b.down, b.held, b.up))
                << "frame " << frame;
        }
    }

    input.SetPointerEventListener({});
    window.PressPointer(Mouse, {1, 1});
    Frame(); // no listener: nothing heard, nothing fails
    // The last bucket was added after the final step and must still be empty. Clearing the
    // listener also drops its reference to the local vector, which the fixture's input would
    // otherwise outlive.
    EXPECT_TRUE(heard.back().empty());
}

TEST(NullWindow, ReportsScriptedNetworkAndRecordsOnlyWebLinks) {
    LogCapture log;
    NullWindow window;
    EXPECT_EQ(window.Reachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    window.SetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(window.Reachability(), NetworkReachability::NotReachable);

    EXPECT_TRUE(window.OpenLink("https://example.org/feedback"));
    EXPECT_FALSE(window.OpenLink("file:///etc/passwd"));
    EXPECT_EQ(window.OpenedLinks(), std::vector<std::string>{"https://example.org/feedback"});
    // The refused link is reported by one error and left out of the recorded list.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);

    EXPECT_FALSE(window.ShouldClose());
    window.RequestQuit();
    EXPECT_TRUE(window.ShouldClose());
}

} // namespace
} // namespace pombel
