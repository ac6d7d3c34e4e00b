// The interface takes its pointers, window size and typed text from the
// platform: a scripted null window presses real buttons.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/uirender/UiInputBridge.h"
#include "tests/engine/uirender/UiRenderTestSupport.h"

namespace pombel {
namespace {

using test::DeviceWorld;

constexpr glm::vec2 ButtonSize{200.0f, 100.0f};
// The middle of the default 1080 by 1920 window, where the button lies. Tests with another window
// size need their own point.
constexpr glm::vec2 WindowCentre{540.0f, 960.0f};

struct ButtonWorld : DeviceWorld {
    explicit ButtonWorld(glm::ivec2 windowSize = {1080, 1920}) : DeviceWorld(windowSize) {
        RectTransform& rect =
            RectTransform::Create(world, "Button", Canvas(), {.sizeDelta = ButtonSize});
        rect.Object().AddComponent<Image>();
        // Clicks are counted apart from the press log, so a test can check that both agree.
        rect.Object().AddComponent<Button>().OnClick().AddListener([this] { ++clicks; });
        rect.Object().AddComponent<test::PressLog>(log);
        Step(); // lay out once, as a scene's first frame would
    }
    std::vector<std::string> log;
    int clicks = 0;
};

struct PressCase {
    const char* what;
    int pointer;
    glm::vec2 releaseAt;
    bool sameFrame; // press and release scripted between the same two frames
    std::vector<std::string> expected;
};

class PressThroughWindow : public ::testing::TestWithParam<PressCase> {};

TEST_P(PressThroughWindow, ReachesTheButtonWithThePointerId) {
    const PressCase& c = GetParam();
    ButtonWorld w;
    // The window only queues the press; it reaches the button in the next Step. Without a Step in
    // between, press and release arrive in one frame and must still give a down followed by a
    // click.
    w.window.PressPointer(c.pointer, WindowCentre);
    if (!c.sameFrame) w.Step();
    w.window.ReleasePointer(c.pointer, c.releaseAt);
    // The second frame has no new input, so an event delivered twice would show up as an extra log
    // entry.
    w.Step(2);
    EXPECT_EQ(w.log, c.expected);
    // The expected number is taken from the expected log, so a release off the button, which lists
    // no click, requires zero.
    EXPECT_EQ(w.clicks, std::count(c.expected.begin(), c.expected.end(),
                                   "click:" + std::to_string(c.pointer)));
}

// The button covers x from 440 to 640 and y from 910 to 1010, so a release at (100, 100) is off it
// and leaves only the down.
INSTANTIATE_TEST_SUITE_P(
    Bridge, PressThroughWindow,
    ::testing::Values(PressCase{"mouse", 1, WindowCentre, false, {"down:1", "click:1"}},
                      PressCase{"finger", 3, WindowCentre, false, {"down:3", "click:3"}},
                      PressCase{
                          "tap within one frame", 2, WindowCentre, true, {"down:2", "click:2"}},
                      PressCase{"released off the button", 1, {100.0f, 100.0f}, false, {"down:1"}}),
    [](const auto& info) {
        std::string name = info.param.what;
        // Test names may hold only letters, digits and underscores, so the spaces in the
        // descriptions have to go.
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(UiInputBridge, RunsBeforeTheInterface) {
    DeviceWorld w;
    w.Canvas();
    ASSERT_NE(w.world.GetSystem<UiInputBridge>(), nullptr);
    // A lower order updates earlier, so the interface handles input in the same frame in which the
    // bridge collects it.
    EXPECT_LT(UiInputBridge::UpdateOrder, UiSystem::Of(w.world).Order());
}

TEST(UiInputBridge, ScreenSizeFollowsTheWindowFramebuffer) {
    ButtonWorld w({720, 1280});
    EXPECT_EQ(UiSystem::Of(w.world).ScreenSize(), glm::vec2(720.0f, 1280.0f));
    // Scaled with the screen: the button is still at the window's centre.
    w.window.PressPointer(1, {360.0f, 640.0f});
    w.window.ReleasePointer(1, {360.0f, 640.0f});
    w.Step();
    EXPECT_EQ(w.clicks, 1);

    // The new size is not seen until the next Step, when it is read from the window again.
    w.window.SetFramebufferSize({1280, 720});
    w.Step();
    EXPECT_EQ(UiSystem::Of(w.world).ScreenSize(), glm::vec2(1280.0f, 720.0f));
}

TEST(UiInputBridge, TypedTextBackspaceAndEnterReachTheFocusedField) {
    DeviceWorld w;
    RectTransform& rect =
        RectTransform::Create(w.world, "Name", w.Canvas(), {.sizeDelta = {600.0f, 100.0f}});
    Text& text = rect.Object().AddComponent<Text>(TextDef{.font = test::GameFont()});
    InputField& field = rect.Object().AddComponent<InputField>();
    field.SetTextComponent(&text);
    std::vector<std::string> submitted;
    field.OnSubmit().AddListener([&](const std::string& s) { submitted.push_back(s); });
    w.Step();
    // Focus is given from code here; without it the field would ignore the typed text.
    field.Focus();

    w.window.TypeText("Hé!");
    w.Step();
    w.window.PressKey(Key::Backspace);
    w.Step();
    // Released so that Backspace is no longer held when the next characters are typed.
    w.window.ReleaseKey(Key::Backspace);
    // Typed and sent in one frame: the text goes in before the edit ends.
    w.window.TypeText("?");
    w.window.PressKey(Key::Enter);
    w.Step();
    // "Hé!" loses its last character to Backspace and gains the question mark, and Enter submits
    // that text exactly once.
    EXPECT_EQ(field.GetText(), "Hé?");
    EXPECT_EQ(submitted, std::vector<std::string>{"Hé?"});
}

} // namespace
} // namespace pombel
