#include "game/game_state/RoundTimer.h"

#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMaterial.h"
#include "game/game_state/GameManager.h"
#include "game/game_state/RoundParticipant.h"
#include "game/round_ui/InGameUIManager.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiTestSupport.h"

namespace pombel {
namespace {

// Notes "<name>" in a shared log when the round ends for it.
class EndProbe : public Component, public RoundEndReceiver {
public:
    EndProbe(std::vector<std::string>& log, RoundEndStep step, std::string name)
        : log(log), step(step), name(std::move(name)) {}
    RoundEndStep EndStep() const override { return step; }
    void OnRoundEnd() override {
        log.push_back(name + (GameManager::GameStarted(GetWorld()) ? ":running" : ":ended"));
    }

private:
    std::vector<std::string>& log;
    RoundEndStep step;
    std::string name;
};

// The smallest round: a canvas with the timer display and an idle overlay.
class RoundTimerTest : public test::GameFixture {
protected:
    RoundTimerTest() {
        SceneObject& state = GetWorld().CreateObject("GameState");
        state.AddComponent<GameManager>();
        SceneObject& root = GetWorld().CreateObject("Overlay");
        root.AddComponent<Canvas>();
        RectTransform& canvas = root.AddComponent<RectTransform>();
        RectTransform& display = RectTransform::Create(GetWorld(), "Timer", canvas);
        timer = &display.Object().AddComponent<RoundTimer>();
        timer->timerRect = display;
        timer->timerText = display.Object().AddComponent<Text>(TextDef{.font = test::TestFont()});
        material = timer->timerText->GetMaterial();
        material->SetFloat(RoundTimer::OutlineProperty, 0.5f);
    }
    ~RoundTimerTest() override { material->SetFloat(RoundTimer::OutlineProperty, 0.0f); }

    std::string Shown() const { return timer->timerText->GetText(); }
    float Outline() const { return material->GetFloat(RoundTimer::OutlineProperty); }
    bool Throbbing() const { return Tweens(*world).ActiveCount() > 0; }

    RoundTimer* timer = nullptr;
    std::shared_ptr<UiMaterial> material;
};

TEST(RoundTimerFormat, CeilingWithTwoDigits) {
    const std::pair<float, const char*> cases[] = {
        {59.2f, "00:60"}, {60.0f, "00:60"}, {10.4f, "00:11"}, {10.0f, "00:10"}, {9.99f, "00:10"},
        {9.0f, "00:09"},  {0.01f, "00:01"}, {0.0f, "00:00"},  {-0.5f, "00:00"}, {100.0f, "00:100"},
    };
    for (const auto& [seconds, shown] : cases)
        EXPECT_EQ(RoundTimer::FormatTime(seconds), shown) << seconds;
}

TEST_F(RoundTimerTest, DoesNothingBeforeItStarts) {
    timer->timeLeft = -3.0f;
    test::StepFrames(GetWorld(), 10);
    EXPECT_EQ(Shown(), "");
    EXPECT_FALSE(Throbbing());
    EXPECT_TRUE(Ref<RoundTimer>(timer));
}

TEST_F(RoundTimerTest, StartingClearsTheOutlineAndCountsDown) {
    timer->roundTime = 30.0f;
    timer->StartTimer();
    EXPECT_EQ(Outline(), 0.0f);
    test::StepFrames(GetWorld(), 90);
    EXPECT_NEAR(timer->timeLeft, 28.5f, 1e-3f);
    EXPECT_EQ(Shown(), "00:29");
}

TEST_F(RoundTimerTest, EmphasisStartsAtTenSecondsExactly) {
    const std::pair<float, bool> cases[] = {{10.4f, false}, {10.0f, true}, {9.99f, true}};
    for (const auto& [left, emphasised] : cases) {
        timer->didAnimate = false;
        Tweens(GetWorld()).KillAll();
        material->SetFloat(RoundTimer::OutlineProperty, 0.0f);
        timer->timerStarted = true;
        timer->timeLeft = left;
        GetWorld().Step(0.0f); // a frame of no time: the display shows exactly `left`
        EXPECT_EQ(timer->didAnimate, emphasised) << left;
        EXPECT_EQ(Outline(), emphasised ? RoundTimer::EmphasisOutline : 0.0f) << left;
        EXPECT_EQ(Throbbing(), emphasised) << left;
    }
}

TEST_F(RoundTimerTest, EmphasisThrobsBetweenRestAndScaleForever) {
    timer->roundTime = 5.0f;
    timer->StartTimer();
    GetWorld().Step(0.0f);
    Transform& display = timer->timerRect->GetTransform();
    test::StepSeconds(GetWorld(), 0.5f);
    EXPECT_NEAR(display.LocalScale().y, RoundTimer::EmphasisScale, 1e-3f);
    test::StepSeconds(GetWorld(), 0.5f);
    EXPECT_NEAR(display.LocalScale().y, 1.0f, 1e-3f);
}

TEST_F(RoundTimerTest, RoundEndsOnceInTheFixedOrder) {
    std::vector<std::string> log;
    // Created against the order of the steps: the step decides, not creation.
    GetWorld().CreateObject("Body").AddComponent<EndProbe>(log, RoundEndStep::PlayerBody, "body");
    GetWorld()
        .CreateObject("Character")
        .AddComponent<EndProbe>(log, RoundEndStep::PlayerCharacter, "character");
    GetWorld().CreateObject("Input").AddComponent<EndProbe>(log, RoundEndStep::PlayerInput,
                                                            "input");
    GetWorld().CreateObject("Bot1").AddComponent<EndProbe>(log, RoundEndStep::Bot, "bot1");
    GetWorld().CreateObject("Bot2").AddComponent<EndProbe>(log, RoundEndStep::Bot, "bot2");
    GameManager::Instance(GetWorld())->GameStart();

    Ref<RoundTimer> ref(timer);
    timer->roundTime = 1.0f;
    timer->StartTimer();
    int frames = 0;
    while (Shown() != "00:00" && frames++ < 120)
        GetWorld().Step(test::FrameStep);
    EXPECT_TRUE(log.empty()); // the display shows 00:00 for one frame first
    GetWorld().Step(test::FrameStep);
    EXPECT_EQ(log, (std::vector<std::string>{"bot1:ended", "bot2:ended", "input:ended",
                                             "character:ended", "body:ended"}));
    EXPECT_FALSE(ref);
    test::StepFrames(GetWorld(), 30);
    EXPECT_EQ(log.size(), 5u);
}

TEST_F(RoundTimerTest, NoRoundTimeEndsAtTheFirstTickWithTheEmphasis) {
    std::vector<std::string> log;
    GetWorld().CreateObject("Bot").AddComponent<EndProbe>(log, RoundEndStep::Bot, "bot");
    timer->roundTime = 0.0f;
    timer->StartTimer();
    GetWorld().Step(test::FrameStep);
    EXPECT_EQ(log.size(), 1u);
    // The timer is gone now; its emphasis started in that same tick.
    EXPECT_EQ(Outline(), RoundTimer::EmphasisOutline);
    EXPECT_TRUE(Throbbing());
}

} // namespace
} // namespace pombel
