#include "game/game_state/RoundTimer.h"

#include <gtest/gtest.h>

#include "engine/tween/TweenEase.h"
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
        const InGameUIManager* overlay = InGameUIManager::Instance(GetWorld());
        log.push_back(name + (GameManager::GameStarted(GetWorld()) ? ":running" : ":ended") +
                      (overlay && overlay->RoundEnded() ? "+results" : ""));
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

// Out-quad there and back, without end: a linear curve or a finite loop
// shows at these moments.
TEST_F(RoundTimerTest, EmphasisThrobsBetweenRestAndScaleForever) {
    timer->roundTime = 500.0f;
    timer->StartTimer();
    timer->timeLeft = 10.0f;
    GetWorld().Step(0.0f);     // the emphasis starts
    timer->timeLeft = 1000.0f; // and the round goes on long enough to watch it
    Transform& display = timer->timerRect->GetTransform();
    const float quarter =
        1.0f + (RoundTimer::EmphasisScale - 1.0f) * EaseValue(Ease::OutQuad, 0.5f);
    const std::pair<float, float> moments[] = {
        {0.25f, quarter},                  // rising fast, then slowing
        {0.5f, RoundTimer::EmphasisScale}, // the top
        {0.75f, quarter},                  // on the way back
        {1.0f, 1.0f},                      // rest
        {100.25f, quarter},                // still going long after
    };
    float elapsed = 0.0f;
    for (const auto& [at, scale] : moments) {
        test::StepSeconds(GetWorld(), at - elapsed);
        elapsed = at;
        EXPECT_NEAR(display.LocalScale().y, scale, 2e-3f) << at;
        EXPECT_NEAR(display.LocalScale().x, scale, 2e-3f) << at;
    }
}

TEST_F(RoundTimerTest, RoundEndsOnceInTheFixedOrder) {
    std::vector<std::string> log;
    // Before the overlay in the same step: it sees the game state already
    // ended and the overlay not yet; the steps after see both.
    GetWorld().CreateObject("Early").AddComponent<EndProbe>(log, RoundEndStep::Overlay, "early");
    GetWorld().CreateObject("RoundOverlay").AddComponent<InGameUIManager>();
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
    EXPECT_EQ(log, (std::vector<std::string>{"early:ended", "bot1:ended+results",
                                             "bot2:ended+results", "input:ended+results",
                                             "character:ended+results", "body:ended+results"}));
    EXPECT_FALSE(ref);
    test::StepFrames(GetWorld(), 30);
    EXPECT_EQ(log.size(), 6u);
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
