// The demo's PLAY button, pressed through the headless window as a headless
// run would: the face sinks while held, and the click sounds.
#include <gtest/gtest.h>

#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/platform/NullWindow.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/uirender/UiBridges.h"
#include "scenes/DemoScene.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

// Runs the demo scene with no display. The scene has to be registered before it is loaded by name,
// and one step runs before a test looks at it. The window is declared before the world and so is
// destroyed after it, as the world's Platform was given that window.
struct DemoWorld {
    DemoWorld() {
        world.AddSystem<Platform>(window);
        InstallUiBridges(world);
        RegisterDemoScene(world.Scenes());
        world.Scenes().Load(DemoSceneName);
        Step();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Polling comes before the world's step, so a press made by the test is there for the
            // frame that follows.
            window.PollEvents();
            world.Step(test::FrameStep);
        }
    }
    RectTransform& Find(const char* name) {
        SceneObject* object = world.Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->GetComponent<RectTransform>();
    }
    // Counts only entries of the play history whose clip is the panel's click sound, so other
    // sounds do not disturb the result. The cast needs the world to be running on the null audio
    // backend.
    size_t Clicks() {
        auto& backend = static_cast<NullAudioBackend&>(Audio(world).Backend());
        return static_cast<size_t>(
            std::count_if(backend.History().begin(), backend.History().end(),
                          [](const auto& played) { return played.clip == DemoPanel.clickSound; }));
    }

    NullWindow window;
    World world;
};

TEST(DemoPanel, PlayButtonSinksWhileHeldAndClicksWithASound) {
    // Stands before the world so that errors logged while the scene loads are counted too.
    LogCapture log;
    DemoWorld demo;
    RectTransform& face = demo.Find(DemoPlayFaceName);
    ASSERT_FLOAT_EQ(face.AnchoredPosition().y, DemoPanel.buttonLip);
    // Taken at rest, since the face moves down by buttonLip once pressed; the release reuses this
    // same point.
    const glm::vec2 centre = face.ScreenRect().Centre();

    demo.window.PressPointer(1, centre);
    demo.Step();
    EXPECT_FLOAT_EQ(face.AnchoredPosition().y, 0.0f);
    EXPECT_LT(face.ScreenRect().Centre().y, centre.y);
    // Holding alone is silent: the sound comes with the release.
    EXPECT_EQ(demo.Clicks(), 0u);

    demo.window.ReleasePointer(1, centre);
    demo.Step();
    EXPECT_FLOAT_EQ(face.AnchoredPosition().y, DemoPanel.buttonLip);
    EXPECT_EQ(demo.Clicks(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(DemoPanel, APressOffTheButtonPlaysNothing) {
    DemoWorld demo;
    const UiRect panel = demo.Find(DemoPanelName).ScreenRect();
    // On the panel, above the button: caught by the panel, not a click.
    const glm::vec2 onPanel{panel.Centre().x, panel.Max().y - 20.0f};
    // Without this check a point that missed the UI altogether would also give no clicks, and the
    // test would prove nothing about the panel.
    EXPECT_TRUE(UiSystem::Of(demo.world).Raycast(onPanel).overUi);
    demo.window.PressPointer(1, onPanel);
    demo.Step();
    demo.window.ReleasePointer(1, onPanel);
    demo.Step();
    EXPECT_EQ(demo.Clicks(), 0u);
}

} // namespace
} // namespace pombel
