// The screens' transitions as data: the fan of a row of buttons, where a
// sequence leaves its parts and when it lands.
#include "game/menus/ScreenSequence.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/LogCapture.h"
#include "game/menus/ScreenMotions.h"
#include "game/menus/ScreenWidgets.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiTestSupport.h"

namespace pombel {
namespace {

const ScreenMove& ButtonsMove(const ScreenSequence& sequence) {
    for (const ScreenMove& move : sequence.Moves()) {
        if (move.part == ScreenPart::Buttons) return move;
    }
    throw std::logic_error("no row of buttons");
}

std::vector<float> Durations(const ScreenMove& move) {
    std::vector<float> out;
    for (int i = 0; i < 5; ++i)
        out.push_back(ScreenSequence::FanDuration(move, i));
    return out;
}

std::vector<float> Delays(const ScreenMove& move) {
    std::vector<float> out;
    for (int i = 0; i < 5; ++i)
        out.push_back(ScreenSequence::FanDelay(move, i));
    return out;
}

void ExpectNear(const std::vector<float>& got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-6f) << "button " << i;
}

TEST(ScreenSequence, FiveButtonsRiseWithTheMiddleOneLastAndLeaveFromTheMiddle) {
    ExpectNear(Durations(ButtonsMove(ScreenMotions::MainMenu().in)),
               {0.6f, 0.7f, 0.8f, 0.7f, 0.6f});
    ExpectNear(Delays(ButtonsMove(ScreenMotions::MainMenu().in)), {0, 0, 0, 0, 0});
    ExpectNear(Durations(ButtonsMove(ScreenMotions::MainMenu().out)),
               {0.6f, 0.6f, 0.6f, 0.6f, 0.6f});
    ExpectNear(Delays(ButtonsMove(ScreenMotions::MainMenu().out)),
               {0.1f, 0.05f, 0.0f, 0.05f, 0.1f});
    ExpectNear(Delays(ButtonsMove(ScreenMotions::Wardrobe().open)), {0.8f, 0.8f, 0.8f, 0.8f, 0.8f});
}

class ScreenSequencePlay : public ::testing::Test {
protected:
    ScreenSequencePlay() {
        widgets.levelBarRectTransform = &ui.Box("Level Bar", {0, 0}, {100, 50});
        widgets.settingsButtonRectTransform = &ui.Box("Settings", {0, 0}, {50, 50});
        for (int i = 0; i < 5; ++i)
            widgets.buttonRectTransforms.push_back(&ui.Box("Button", {0, 0}, {50, 50}));
    }
    test::UiWorld ui;
    ScreenWidgets widgets;
};

// The entrance: everything from where the exit leaves it; the level bar
// lands after its 0.3 s delay and 0.6 s, and only then does it call back.
TEST_F(ScreenSequencePlay, StartsWherePlacedAndLandsOnceWithItsLandingPart) {
    const MainMenuMotion& motion = ScreenMotions::MainMenu();
    motion.out.Place(widgets);
    EXPECT_EQ(widgets.levelBarRectTransform->AnchoredPosition().x, -1080.0f);
    EXPECT_EQ(widgets.settingsButtonRectTransform->AnchoredPosition().x, 1080.0f);
    for (const Ref<RectTransform>& button : widgets.buttonRectTransforms)
        EXPECT_EQ(button->AnchoredPosition().y, -960.0f);

    int landed = 0;
    motion.entrance.Play(widgets, [&] { ++landed; });
    test::StepSeconds(ui.world, 0.85f);
    EXPECT_EQ(landed, 0);
    test::StepSeconds(ui.world, 0.1f);
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(widgets.levelBarRectTransform->AnchoredPosition().x, 0.0f);
    test::StepSeconds(ui.world, 1.0f);
    EXPECT_EQ(landed, 1);
    for (const Ref<RectTransform>& button : widgets.buttonRectTransforms)
        EXPECT_EQ(button->AnchoredPosition().y, 0.0f);
    EXPECT_EQ(widgets.settingsButtonRectTransform->AnchoredPosition().x, -36.0f);
}

// A screen built without the part its sequence lands on must not stay half
// open: it settles at once, with an error.
TEST_F(ScreenSequencePlay, ASequenceWithoutItsLandingPartSettlesAtOnce) {
    LogCapture log;
    int landed = 0;
    ScreenMotions::Levels().open.Play(widgets, [&] { ++landed; });
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

} // namespace
} // namespace pombel
