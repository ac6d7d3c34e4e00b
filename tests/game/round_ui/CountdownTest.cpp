/*
 * Runs the loaded round scene frame by frame through its count from five to one and checks the
 * numbers' text and motion, the moment and order of the round's start, and the round's end. Time
 * counts from the scene load in the fixture's constructor: 60 steps make a second, so the round
 * begins at step 300. What happens inside a step is caught by probes and by audio and store
 * callbacks; the rest is read from the overlay between steps.
 */
#include "game/round_ui/InGameUIManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/platform/NullWindow.h"
#include "engine/platform/Platform.h"
#include "engine/tween/TweenEase.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/game_state/GameManager.h"
#include "game/game_state/RoundParticipant.h"
#include "game/game_state/RoundTimer.h"
#include "scenes/round/MainScene.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

// Logs its own start as name, frame and game state, for example "bot@300:started", so one string
// shows both when the call came and whether the game already counted as started. The log belongs
// to the test and is shared by its probes.
class StartProbe : public Component, public RoundStartReceiver {
public:
    StartProbe(std::vector<std::string>& log, RoundStartStep step, std::string name)
        : log(log), step(step), name(std::move(name)) {}
    RoundStartStep StartStep() const override { return step; }
    void OnRoundStart() override {
        log.push_back(name + "@" + std::to_string(GetTime().frameCount) +
                      (GameManager::GameStarted(GetWorld()) ? ":started" : ":waiting"));
    }

private:
    std::vector<std::string>& log;
    RoundStartStep step;
    std::string name;
};

// The real round scene, headless, on a 720 x 1280 window.
class CountdownTest : public test::GameFixture {
protected:
    // The platform and the scene's registration must be in place before the load, and the overlay
    // is looked up once the scene is there. The width of 720 is also the x where the waiting
    // widgets are expected.
    CountdownTest() {
        window.SetFramebufferSize({720, 1280});
        GetWorld().AddSystem<Platform>(window);
        RegisterMainScene(GetWorld().Scenes());
        GetWorld().Scenes().Load(MainSceneName);
        overlay = InGameUIManager::Instance(GetWorld());
    }
    std::string Number() const {
        return overlay->startCountdownGameobject->ActiveSelf()
                   ? overlay->startCountdownTMP->GetText()
                   : "";
    }

    NullWindow window;
    InGameUIManager* overlay = nullptr;
};

TEST_F(CountdownTest, ShowsFiveToOneForASecondEach) {
    ASSERT_NE(overlay, nullptr);
    std::vector<std::pair<std::string, int>> shown; // number, frames on screen
    // The 100 frames past the last number would expose a count that runs on, as a longer run or an
    // extra entry.
    for (int frame = 0; frame < 400; ++frame) {
        const std::string n = Number();
        if (!n.empty()) {
            // A changed text opens a new run, so a number that came back after another one would
            // make an extra entry. Blank frames are skipped and do not close a run.
            if (shown.empty() || shown.back().first != n) shown.push_back({n, 0});
            ++shown.back().second;
        }
        // Stepping after the sample makes the state right after loading the first of the 60 frames
        // of "5".
        GetWorld().Step(test::FrameStep);
    }
    const std::vector<std::pair<std::string, int>> expected{
        {"5", 60}, {"4", 60}, {"3", 60}, {"2", 60}, {"1", 60}};
    EXPECT_EQ(shown, expected);
}

TEST_F(CountdownTest, RoundStartsOnceFiveSecondsAfterTheOverlayAppears) {
    std::vector<std::string> log;
    GetWorld().CreateObject("Bot").AddComponent<StartProbe>(log, RoundStartStep::Fighter, "bot");
    GetWorld().CreateObject("Input").AddComponent<StartProbe>(log, RoundStartStep::PlayerInput,
                                                              "input");
    // One step short of 300, the start must not have touched the game state, the timer or the
    // receivers.
    test::StepFrames(GetWorld(), 299);
    EXPECT_FALSE(GameManager::GameStarted(GetWorld()));
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(overlay->timer->timerStarted);
    GetWorld().Step(test::FrameStep);
    EXPECT_TRUE(GameManager::GameStarted(GetWorld()));
    EXPECT_TRUE(overlay->timer->timerStarted);
    EXPECT_EQ(log, (std::vector<std::string>{"input@300:started", "bot@300:started"}));
    // More frames would show a second start, as further log entries or a higher saved count.
    test::StepFrames(GetWorld(), 200);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(GetStore().GetInt("GamesCount"), 1);
}

// One record of every call of the round's start as it happens, each with
// what had happened before it: the timer starts, then "Go", then the game
// state, then the player's input, then the fighters.
TEST_F(CountdownTest, RoundStartRunsInItsFixedOrder) {
    std::vector<std::string> calls;
    // Evaluated at the moment of the recorded call, so the text tells which of the two flags were
    // already set: "Go: timer" means the timer ran while the game had not started.
    const auto state = [&] {
        return std::string(overlay->timer->timerStarted ? " timer" : "") +
               (GameManager::GameStarted(GetWorld()) ? " started" : "");
    };
    auto& audio = static_cast<NullAudioBackend&>(Audio(GetWorld()).Backend());
    audio.onStart = [&](const NullAudioBackend::Played& p) {
        if (p.clip == "Go") calls.push_back("Go:" + state());
    };
    // The write of "GamesCount" serves as the mark of the game's start; the expected entry has
    // both flags set by then.
    onStoreWrite = [&](std::string_view key) {
        if (key == "GamesCount") calls.push_back("GameStart:" + state());
    };
    struct Probe : Component, RoundStartReceiver {
        Probe(std::vector<std::string>& calls, RoundStartStep step, std::string name,
              std::function<std::string()> state)
            : calls(calls), step(step), name(std::move(name)), state(std::move(state)) {}
        RoundStartStep StartStep() const override { return step; }
        void OnRoundStart() override { calls.push_back(name + ":" + state()); }
        std::vector<std::string>& calls;
        RoundStartStep step;
        std::string name;
        std::function<std::string()> state;
    };
    // Created against the order of the steps: the step decides.
    GetWorld().CreateObject("Bot").AddComponent<Probe>(calls, RoundStartStep::Fighter, "Fighter",
                                                       state);
    GetWorld().CreateObject("Input").AddComponent<Probe>(calls, RoundStartStep::PlayerInput,
                                                         "PlayerInput", state);
    test::StepSeconds(GetWorld(), 5.5f);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"Go: timer", "GameStart: timer started",
                                        "PlayerInput: timer started", "Fighter: timer started"}));
}

// Each number pops in stretched with an overshoot (out-back), then spins once
// and shrinks away slowly at first (in-quint): the shape of the curves, not
// only that something moved.
TEST_F(CountdownTest, NumbersPopInThenSpinAway) {
    struct Moment {
        float seconds; // into the number's second
        glm::vec3 scale;
        float spinDegrees;
    };
    // The pop fills the number's first half second and the spin the other half, so 0.25 s is half
    // of the pop, 0.75 s half of the spin, and 0.95 s is 0.45 / 0.5 = 0.9 of it. In-quint is a
    // fifth power: 0.5 gives about 0.031, or 11 degrees, and 0.9 about 0.59, or 213 degrees.
    const float pop = EaseValue(Ease::OutBack, 0.5f);  // above 1: the overshoot
    const float spin = EaseValue(Ease::InQuint, 0.5f); // barely started
    const float spinLate = EaseValue(Ease::InQuint, 0.9f);
    const Moment moments[] = {
        {0.25f, glm::vec3(1.0f, 1.2f, 1.0f) * pop, 0.0f},
        {0.5f, {1.0f, 1.2f, 1.0f}, 0.0f},
        {0.75f, glm::vec3(1.0f, 1.2f, 1.0f) * (1.0f - spin), 360.0f * spin},
        {0.95f, glm::vec3(1.0f, 1.2f, 1.0f) * (1.0f - spinLate), 360.0f * spinLate},
    };
    ASSERT_GT(pop, 1.0f);
    Transform& number = overlay->startCountdownRectTransform->GetTransform();
    float elapsed = 0.0f;
    for (const Moment& m : moments) {
        // The world keeps its time between moments, so just the difference is stepped.
        test::StepSeconds(GetWorld(), m.seconds - elapsed);
        elapsed = m.seconds;
        const glm::vec3 scale = number.LocalScale();
        EXPECT_NEAR(scale.x, m.scale.x, 2e-3f) << m.seconds;
        EXPECT_NEAR(scale.y, m.scale.y, 2e-3f) << m.seconds;
        const float z = glm::degrees(glm::roll(number.LocalRotation()));
        // The roll read back lies within half a turn either way, so 213 degrees is folded to about
        // -147 before comparing.
        const float expected = std::remainder(m.spinDegrees, 360.0f);
        // Folding the difference too keeps 179.9 and -179.9 degrees 0.2 apart instead of nearly a
        // full turn.
        EXPECT_NEAR(std::remainder(z - expected, 360.0f), 0.0f, 0.5f) << m.seconds;
    }
}

TEST_F(CountdownTest, WidgetsWaitOffScreenUntilTheRoundBegins) {
    EXPECT_FALSE(overlay->leaderboardGameobject->ActiveSelf());
    EXPECT_FLOAT_EQ(overlay->leaderboardRectTransform->AnchoredPosition().x, 720.0f);
    EXPECT_FLOAT_EQ(overlay->comboRectTransform->AnchoredPosition().x, 720.0f);
    EXPECT_FALSE(overlay->timerGameobject->ActiveSelf());
    EXPECT_TRUE(overlay->tutorialGameobject->ActiveSelf());
    EXPECT_FALSE(overlay->results.endCanvasGameobject->ActiveSelf());
    EXPECT_EQ(overlay->fadeImage->Color(), glm::vec4(0, 0, 0, 1));

    test::StepSeconds(GetWorld(), 0.6f);
    EXPECT_FALSE(overlay->fadeImage->Object().ActiveSelf()); // faded in

    // 0.6 s are already spent, so 4.4 s reach the start at 5 s and 0.7 s are left for the slides.
    test::StepSeconds(GetWorld(), 4.4f + 0.7f); // round began and the slides finished
    EXPECT_TRUE(overlay->leaderboardGameobject->ActiveSelf());
    EXPECT_FLOAT_EQ(overlay->leaderboardRectTransform->AnchoredPosition().x,
                    InGameUIManager::LeaderboardShownX);
    EXPECT_FLOAT_EQ(overlay->comboRectTransform->AnchoredPosition().x,
                    InGameUIManager::ComboShownX);
    EXPECT_TRUE(overlay->timerGameobject->ActiveSelf());
    EXPECT_FALSE(overlay->tutorialGameobject->ActiveSelf());
    EXPECT_FALSE(overlay->startCountdownGameobject->ActiveSelf());
}

TEST_F(CountdownTest, GoSoundsWhenTheRoundBegins) {
    auto& played = static_cast<NullAudioBackend&>(Audio(GetWorld()).Backend());
    test::StepFrames(GetWorld(), 299);
    const auto goPlays = [&] {
        int count = 0;
        for (const auto& p : played.History())
            count += p.clip == "Go";
        return count;
    };
    EXPECT_EQ(goPlays(), 0);
    test::StepFrames(GetWorld(), 2);
    EXPECT_EQ(goPlays(), 1);
}

TEST_F(CountdownTest, WholeRoundEndsWithTheResultsShown) {
    // Five seconds of countdown and 60 of play stop right at the limit, where the round still
    // counts as running; the three extra frames cover the step in which the timer runs out.
    test::StepSeconds(GetWorld(), 5.0f + 60.0f);
    EXPECT_FALSE(overlay->RoundEnded());
    test::StepFrames(GetWorld(), 3);
    EXPECT_TRUE(overlay->RoundEnded());
    EXPECT_FALSE(GameManager::GameStarted(GetWorld()));
    EXPECT_TRUE(overlay->results.endCanvasGameobject->ActiveSelf());
}

} // namespace
} // namespace pombel
