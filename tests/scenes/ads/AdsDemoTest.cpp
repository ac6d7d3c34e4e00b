#include "scenes/AdsDemoScene.h"

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/platform/NullWindow.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "game/game_state/GameManager.h"
#include "game/services/AdsManager.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

class AdsDemoTest : public test::GameFixture {
protected:
    void Frame() {
        window.PollEvents();
        GetWorld().Step(test::FrameStep);
    }
    NullWindow window;
};

// Headless, as the autoplay runs it: the video is ready at once, R watches
// it to the end on the next frames and the real game state is credited.
TEST_F(AdsDemoTest, RunsHeadlessAndAVideoWatchedOnRCreditsTheGameState) {
    GetWorld().AddSystem<Platform>(window);
    GetWorld().Scenes().Register(AdsDemoSceneName, BuildAdsDemoScene);
    LogCapture log;
    ASSERT_TRUE(GetWorld().Scenes().Load(AdsDemoSceneName));
    Frame();
    ASSERT_TRUE(AdsManager::Instance(GetWorld())->IsRewardedReady());
    const int before = GameManager::Gutos(GetWorld());

    window.PressKey(Key::R);
    Frame();
    window.ReleaseKey(Key::R);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(GameManager::Gutos(GetWorld()), before + AdsDemoData{}.gainedGutos);
    EXPECT_EQ(GetWorld().time.timeScale, 1.0f);
    EXPECT_EQ(GetWorld().Find("Status")->GetComponent<Text>()->GetText(),
              "Video ready   Gutos " + std::to_string(before + AdsDemoData{}.gainedGutos));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

} // namespace
} // namespace pombel
