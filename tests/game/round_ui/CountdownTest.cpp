#include "game/round_ui/InGameUIManager.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/platform/NullWindow.h"
#include "engine/platform/Platform.h"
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
    for (int frame = 0; frame < 400; ++frame) {
        const std::string n = Number();
        if (!n.empty()) {
            if (shown.empty() || shown.back().first != n) shown.push_back({n, 0});
            ++shown.back().second;
        }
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
    test::StepFrames(GetWorld(), 299);
    EXPECT_FALSE(GameManager::GameStarted(GetWorld()));
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(overlay->timer->timerStarted);
    GetWorld().Step(test::FrameStep);
    EXPECT_TRUE(GameManager::GameStarted(GetWorld()));
    EXPECT_TRUE(overlay->timer->timerStarted);
    EXPECT_EQ(log, (std::vector<std::string>{"input@300:started", "bot@300:started"}));
    test::StepFrames(GetWorld(), 200);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(GetStore().GetInt("GamesCount"), 1);
}

TEST_F(CountdownTest, WidgetsWaitOffScreenUntilTheRoundBegins) {
    EXPECT_FALSE(overlay->leaderboardGameobject->ActiveSelf());
    EXPECT_FLOAT_EQ(overlay->leaderboardRectTransform->AnchoredPosition().x, 720.0f);
    EXPECT_FLOAT_EQ(overlay->comboRectTransform->AnchoredPosition().x, 720.0f);
    EXPECT_FALSE(overlay->timerGameobject->ActiveSelf());
    EXPECT_TRUE(overlay->tutorialGameobject->ActiveSelf());
    EXPECT_FALSE(overlay->resultsPanel->ActiveSelf());
    EXPECT_EQ(overlay->fadeImage->Colour(), glm::vec4(0, 0, 0, 1));

    test::StepSeconds(GetWorld(), 0.6f);
    EXPECT_FALSE(overlay->fadeImage->Object().ActiveSelf()); // faded in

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
    test::StepSeconds(GetWorld(), 5.0f + 60.0f);
    EXPECT_FALSE(overlay->RoundEnded());
    test::StepFrames(GetWorld(), 3);
    EXPECT_TRUE(overlay->RoundEnded());
    EXPECT_FALSE(GameManager::GameStarted(GetWorld()));
    EXPECT_TRUE(overlay->resultsPanel->ActiveSelf());
}

} // namespace
} // namespace pombel
