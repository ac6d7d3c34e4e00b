/*
 * Checks which widget receives a pointer's enter, exit, down, up and click events. Scripted
 * pointers feed the UI system, which finds the topmost hit widget and passes the event to the
 * nearest handler at or above it. EventLog components append lines such as "A:down:1", made of
 * widget, event and pointer id, to a shared list that the tests compare with the expected
 * sequence. Later tests add widget groups, disabled or hidden widgets, rotation and tree changes,
 * each of which alters what a pointer can hit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/WidgetGroup.h"
#include "tests/support/UiTestSupport.h"

namespace pombel {
namespace {

using test::EventLog;
using test::UiWorld;
using Lines = std::vector<std::string>;

// Two buttons side by side: A at x = -200, B at x = +200 (canvas units).
class PointerRouting : public ::testing::Test {
protected:
    PointerRouting() {
        a.Object().AddComponent<EventLog>(log);
        b.Object().AddComponent<EventLog>(log);
    }
    // Only the press, release and click lines.
    Lines Presses() const {
        Lines out;
        for (const std::string& line : log) {
            // This also drops the ":enter-held" lines, since they contain ":enter".
            if (line.find(":enter") == std::string::npos &&
                line.find(":exit") == std::string::npos) {
                out.push_back(line);
            }
        }
        return out;
    }

    // Members are built in this order and destroyed in reverse. The log comes before the world
    // whose components write to it, and the world before the boxes created in it.
    Lines log;
    UiWorld w;
    RectTransform& a = w.Box("A", {-200, 0}, {200, 200});
    RectTransform& b = w.Box("B", {200, 0}, {200, 200});
    const glm::vec2 onA = UiWorld::Pixel({-200, 0});
    const glm::vec2 onB = UiWorld::Pixel({200, 0});
    // Well above both buttons, whose upper edges are at y = 100, yet still inside the window.
    const glm::vec2 nowhere = UiWorld::Pixel({0, 600});
};

TEST_F(PointerRouting, PressAndReleaseOnTheSameWidgetClicks) {
    w.pointers.Down(1, onA);
    // The button reaches 100 units to each side of its centre, so 30 to the right stays on it.
    w.pointers.Move(1, onA + glm::vec2(30, 0)); // still on A
    w.pointers.Up(1, onA + glm::vec2(30, 0));
    EXPECT_EQ(Presses(), (Lines{"A:down:1", "A:up:1", "A:click:1"}));
}

TEST_F(PointerRouting, ReleasingElsewhereGivesUpToThePressedWidgetButNoClick) {
    w.pointers.Down(1, onA);
    w.pointers.Move(1, onB);
    w.pointers.Up(1, onB);
    // The up goes to the widget that took the press, not to the one under the pointer, so B gets
    // neither an up nor a click.
    EXPECT_EQ(Presses(), (Lines{"A:down:1", "A:up:1"}));
}

TEST_F(PointerRouting, ATapWithinOneFrameClicks) {
    UiFrameInput input;
    // Press and release arrive together in one frame's input, set directly instead of through
    // w.pointers. The single step that follows must deliver down, up and click in that order.
    input.pointers.push_back({7, onB, true, true, false});
    w.ui.SetFrameInput(input);
    w.world.Step(1.0f / 60.0f);
    EXPECT_EQ(Presses(), (Lines{"B:down:7", "B:up:7", "B:click:7"}));
}

TEST_F(PointerRouting, ASecondPointerHasItsOwnPressAndCannotCompleteTheFirsts) {
    w.pointers.Down(1, onA);
    w.pointers.Down(2, onB); // a second finger while the first holds
    w.pointers.Move(2, onA); // slides onto A ...
    w.pointers.Up(2, onA);   // ... and lifts there: it pressed B, so no click on A
    w.pointers.Up(1, onA);   // the first finger completes its own click
    // Presses are kept per pointer id. B gets the up of pointer 2 although it lifted over A, and
    // A's press by pointer 1 survives that release.
    EXPECT_EQ(Presses(), (Lines{"A:down:1", "B:down:2", "B:up:2", "A:up:1", "A:click:1"}));
}

// The first release must not end the second pointer's press: each up is followed at once by its
// own click.
TEST_F(PointerRouting, TwoPointersOnOneWidgetEachClickWithTheirIds) {
    w.pointers.Down(1, onA);
    w.pointers.Down(2, onA);
    w.pointers.Up(1, onA);
    w.pointers.Up(2, onA);
    EXPECT_EQ(Presses(),
              (Lines{"A:down:1", "A:down:2", "A:up:1", "A:click:1", "A:up:2", "A:click:2"}));
}

TEST_F(PointerRouting, EnterFiresWhileDraggingAcrossWidgets) {
    w.pointers.Move(1, nowhere); // a mouse, not pressed
    w.pointers.Move(1, onA);
    w.pointers.Move(1, nowhere);
    // The press starts on empty space, so no widget owns it. Widgets crossed afterwards still get
    // their enter events, now marked as held.
    w.pointers.Down(1, nowhere);
    w.pointers.Move(1, onA);
    w.pointers.Move(1, onB);
    // With no pressed widget, this release adds no up and no click.
    w.pointers.Up(1, onB);
    // Hovering reports the pointer as not held; dragging reports it held.
    EXPECT_EQ(log,
              (Lines{"A:enter:1", "A:exit:1", "A:enter-held:1", "A:exit:1", "B:enter-held:1"}));
}

TEST_F(PointerRouting, APointerThatGoesAwayExitsAndCancelsItsPress) {
    w.pointers.Down(3, onA);
    w.pointers.Leave(3);
    // Leaving sends the exit first and then an up that ends the press, without a click. The widget
    // therefore isn't left believing it is still held down.
    EXPECT_EQ(log, (Lines{"A:enter:3", "A:down:3", "A:exit:3", "A:up:3"}));
    w.pointers.Down(3, onB); // the id is fresh again
    w.pointers.Up(3, onB);
    EXPECT_EQ(Presses().back(), "B:click:3");
}

TEST_F(PointerRouting, TheTopmostWidgetWinsAndEventsBubbleToTheFirstHandler) {
    // A cover over A drawn after it, and an icon (no handler) inside B.
    RectTransform& cover = w.Box("Cover", {-200, 0}, {100, 100});
    // The cover sits in the middle of A, so a tap at A's centre hits both and the drawing order
    // decides.
    cover.Object().AddComponent<EventLog>(log);
    // The icon covers B's centre and is hit first, but without a handler of its own it passes the
    // events up to its parent B.
    w.Box("Icon", {0, 0}, {50, 50}, &b);
    w.pointers.Tap(1, onA);
    w.pointers.Tap(1, onB);
    EXPECT_EQ(Presses(), (Lines{"Cover:down:1", "Cover:up:1", "Cover:click:1", "B:down:1", "B:up:1",
                                "B:click:1"}));
    // Moving the cover beneath A gives A the pointer.
    cover.GetTransform().SetAsFirstSibling();
    // Cleared so that the first press line below comes from the new tap.
    log.clear();
    w.pointers.Tap(1, onA);
    EXPECT_EQ(Presses().front(), "A:down:1");
}

TEST_F(PointerRouting, ClickNeedsTheSameHandlerAtTheRelease) {
    // Down on the icon bubbles to B; releasing over B itself is the same widget.
    w.Box("Icon", {-50, 0}, {50, 50}, &b);
    // The icon spans 25 to 75 units left of B's centre. The release at 60 to the right is off the
    // icon but still within B, so press and release hit different objects that share one handler.
    w.pointers.Down(1, onB + glm::vec2(-50, 0));
    w.pointers.Move(1, onB + glm::vec2(60, 0));
    w.pointers.Up(1, onB + glm::vec2(60, 0));
    EXPECT_EQ(Presses(), (Lines{"B:down:1", "B:up:1", "B:click:1"}));
}

struct GroupCase {
    const char* name;
    bool outerInteractable;
    bool innerInteractable;
    bool innerIgnoresParents;
    // The expected result, both for the click and for what the button itself reports as
    // interactable.
    bool clicked;
};

void PrintTo(const GroupCase& group, std::ostream* out) {
    *out << group.name;
}

class GroupBlocking : public ::testing::TestWithParam<GroupCase> {};

// A widget is interactable only if every group from it upwards allows it, and a group that ignores
// its parents ends that walk. With the outer group off and the inner one on, the button is
// blocked; once the inner group ignores its parents, it works again.
TEST_P(GroupBlocking, InteractableCombinesDownTheHierarchy) {
    const GroupCase& c = GetParam();
    Lines log;
    UiWorld w;
    RectTransform& screen = w.Box("Screen", {0, 0}, {800, 800});
    screen.Object().AddComponent<WidgetGroup>(WidgetGroupDef{.interactable = c.outerInteractable});
    RectTransform& panel = w.Box("Panel", {0, 0}, {400, 400}, &screen);
    panel.Object().AddComponent<WidgetGroup>(WidgetGroupDef{
        .interactable = c.innerInteractable, .ignoreParentGroups = c.innerIgnoresParents});
    RectTransform& button = w.Box("Button", {0, 0}, {100, 100}, &panel);
    // The log sits on the same object as the button, so it shows whether any event arrived at all,
    // including a mere enter.
    button.Object().AddComponent<EventLog>(log);
    Button& widget = button.Object().AddComponent<Button>();
    int clicks = 0;
    widget.OnClick().AddListener([&] { ++clicks; });

    w.pointers.Tap(1, UiWorld::Pixel({0, 0}));
    EXPECT_EQ(clicks, c.clicked ? 1 : 0) << c.name;
    EXPECT_EQ(widget.IsInteractable(), c.clicked) << c.name;
    // A blocked screen swallows the pointer: nothing beneath gets it either.
    EXPECT_EQ(log.empty(), !c.clicked) << c.name;
}

// The last two fields are the ignore flag and the expected click. The second and fourth rows
// differ only in that flag.
INSTANTIATE_TEST_SUITE_P(Nested, GroupBlocking,
                         ::testing::Values(GroupCase{"BothOn", true, true, false, true},
                                           GroupCase{"OuterOff", false, true, false, false},
                                           GroupCase{"InnerOff", true, false, false, false},
                                           GroupCase{"InnerIgnoresTheOuter", false, true, true,
                                                     true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PointerBlocking, ABlockedOverlaySwallowsButASeeThroughOneLetsPointersPass) {
    Lines log;
    UiWorld w;
    RectTransform& behind = w.Box("Behind", {0, 0}, {300, 300});
    behind.Object().AddComponent<EventLog>(log);
    // Covers the whole canvas and is created after the other box, so it is on top everywhere.
    RectTransform& overlay = w.Box("Overlay", {0, 0}, {1080, 1920});
    WidgetGroup& group =
        overlay.Object().AddComponent<WidgetGroup>(WidgetGroupDef{.interactable = false});

    w.pointers.Tap(1, UiWorld::Pixel({0, 0}));
    // Not even an enter reaches the box behind: a non-interactable group still takes the hit, and
    // so the pointer still counts as being over the UI.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(w.ui.IsPointerOverUi(1));

    // This takes the overlay out of the hit test altogether. The pointer now enters the box behind
    // for the first time, hence the enter line before the press.
    group.SetBlocksRaycasts(false);
    w.pointers.Tap(1, UiWorld::Pixel({0, 0}));
    EXPECT_EQ(log, (Lines{"Behind:enter:1", "Behind:down:1", "Behind:up:1", "Behind:click:1"}));
}

TEST(PointerBlocking, AButtonSwitchedOffIgnoresClicksAndHiddenWidgetsAreNotHit) {
    UiWorld w;
    RectTransform& rect = w.Box("Button", {0, 0}, {200, 200});
    Button& button = rect.Object().AddComponent<Button>();
    int clicks = 0;
    button.OnClick().AddListener([&] { ++clicks; });
    // Switches off the button itself, without any group involved.
    button.SetInteractable(false);
    w.pointers.Tap(1, UiWorld::Pixel({0, 0}));
    EXPECT_EQ(clicks, 0);
    button.SetInteractable(true);
    w.pointers.Tap(1, UiWorld::Pixel({0, 0}));
    EXPECT_EQ(clicks, 1);

    // The Image is what the pointer hits, so with its raycast target off the tap finds nothing,
    // though the button is visible and interactable.
    rect.Object().GetComponent<Image>()->SetRaycastTarget(false);
    w.pointers.Tap(1, UiWorld::Pixel({0, 0}));
    // Restored before the object is hidden, so that the next tap tests the inactive state alone.
    rect.Object().GetComponent<Image>()->SetRaycastTarget(true);
    rect.Object().SetActive(false);
    w.pointers.Tap(1, UiWorld::Pixel({0, 0}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(w.ui.Raycast(UiWorld::Pixel({0, 0})).object, nullptr);
}

TEST(PointerBlocking, HitTestFollowsRotation) {
    UiWorld w;
    RectTransform& bar = w.Box("Bar", {0, 0}, {400, 40});
    // Unturned, the bar reaches only 20 units above its centre, so a point 150 up misses it. After
    // a quarter turn it reaches 200 up but only 20 sideways, and the two results swap.
    EXPECT_EQ(w.ui.Raycast(UiWorld::Pixel({0, 150})).object, nullptr);
    bar.SetLocalRotationZ(90.0f);
    EXPECT_EQ(w.ui.Raycast(UiWorld::Pixel({0, 150})).object, &bar.Object());
    EXPECT_EQ(w.ui.Raycast(UiWorld::Pixel({150, 0})).object, nullptr);
}

// The tree changes between two taps, with frames without any pointer in
// between: the second tap must see the tree as it is now.
struct ChangeBetweenTaps {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; they work
    // only on the widget passed in.
    void (*change)(RectTransform& a);
    glm::vec2 tapAt; // canvas units
    // Empty when the second tap must not click anything.
    Lines expected;
};

class TreeChangesBetweenTaps : public ::testing::TestWithParam<ChangeBetweenTaps> {};

TEST_P(TreeChangesBetweenTaps, TheSecondTapRoutesByTheNewLayout) {
    Lines log;
    UiWorld w;
    RectTransform& a = w.Box("A", {-200, 0}, {200, 200});
    a.Object().AddComponent<EventLog>(log);
    // Routes one tap through the old layout first, so that anything remembered from it would show
    // up in the second tap.
    w.pointers.Tap(1, UiWorld::Pixel({-200, 0}));
    for (int frame = 0; frame < 3; ++frame)
        w.pointers.Step();
    GetParam().change(a);
    for (int frame = 0; frame < 3; ++frame)
        w.pointers.Step();
    log.clear();
    // A different id from the first tap, so the "2" in an expected line can only come from this
    // one.
    w.pointers.Tap(2, UiWorld::Pixel(GetParam().tapAt));
    Lines clicks;
    for (const std::string& line : log) {
        if (line.find(":click") != std::string::npos) clicks.push_back(line);
    }
    EXPECT_EQ(clicks, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    PointerRouting, TreeChangesBetweenTaps,
    ::testing::Values(ChangeBetweenTaps{"Moved",
                                        [](RectTransform& a) {
                                            a.SetAnchoredPosition({300, 300});
                                        },
                                        {300, 300},
                                        {"A:click:2"}},
                      ChangeBetweenTaps{"MovedAway",
                                        [](RectTransform& a) {
                                            // The same move as in the case before, but the tap
                                            // goes to the old place, where nothing may answer any
                                            // more.
                                            a.SetAnchoredPosition({300, 300});
                                        },
                                        {-200, 0},
                                        {}},
                      ChangeBetweenTaps{"Hidden",
                                        [](RectTransform& a) { a.Object().SetActive(false); },
                                        {-200, 0},
                                        {}},
                      ChangeBetweenTaps{"Grown",
                                        [](RectTransform& a) {
                                            // Around its centre at x = -200 the box now spans -600
                                            // to 200, so 150 is inside. Before the change its
                                            // right edge was at -100.
                                            a.SetSizeDelta({800, 200});
                                        },
                                        {150, 0},
                                        {"A:click:2"}}),
    [](const ::testing::TestParamInfo<ChangeBetweenTaps>& info) { return info.param.name; });

} // namespace
} // namespace pombel
