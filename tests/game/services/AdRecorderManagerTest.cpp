// The close-up recorder driven by key A in a small world: the slow motion,
// the camera, the depth of field, the fades and the title, on real time.
#include "game/services/AdRecorderManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/NullWindow.h"
#include "engine/platform/Platform.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/Volume.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMaterial.h"
#include "engine/ui/WidgetGroup.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiTestSupport.h"

namespace pombel {
namespace {

// Builds a small canvas, a close-up camera and a recorder wired to them, then presses A through a
// windowless platform and samples the values the recorder animates. The constructor gives the
// recorder its references and starting values; PressA runs the frame that sees the key, and StepTo
// then advances to chosen moments counted from that press. Checks compare each sample with a point
// on an easing curve or a resting value. The elapsed count belongs to the fixture, so a test that
// presses twice must reset it itself.
constexpr float Tolerance = 0.02f;
constexpr glm::vec4 Gold{1.0f, 0.8f, 0.2f, 1.0f};

struct CloseUpScene : ::testing::Test {
    // Declared before the world because the platform system is built on it: members are destroyed
    // in reverse order, so the window outlives the world.
    NullWindow window;
    World world;
    AdRecorderManager* recorder = nullptr;
    DepthOfField* dof = nullptr;
    SceneObject* hud = nullptr;
    Text* counter = nullptr;
    Text* title = nullptr;
    SceneObject* closeUp = nullptr;
    SceneObject* target = nullptr;

    CloseUpScene() {
        world.AddSystem<Platform>(window);
        // The scope stays open until the constructor returns, so every recorder field below is
        // assigned before it closes.
        World::BuildScope build(world);
        SceneObject& root = world.CreateObject("Canvas");
        root.AddComponent<Canvas>();
        RectTransform& canvas = root.AddComponent<RectTransform>();
        RectTransform& hudRect = RectTransform::Create(world, "Hud", canvas);
        hud = &hudRect.Object();
        RectTransform& counterRect = RectTransform::Create(world, "Counter", canvas);
        counter = &counterRect.Object().AddComponent<Text>(TextDef{.font = test::TestFont()});
        RectTransform& titleRect = RectTransform::Create(world, "Title", canvas);
        title = &titleRect.Object().AddComponent<Text>(
            TextDef{.font = test::TestFont(), .color = Gold});
        RectTransform& overlay = RectTransform::Create(world, "Overlay", canvas);

        target = &world.CreateObject("Player");
        closeUp = &world.CreateObject("CloseUp");
        VirtualCamera& camera = closeUp->AddComponent<VirtualCamera>();
        camera.follow = *target;
        camera.lookAt = *target;
        Volume& volume = closeUp->AddComponent<Volume>();
        dof = &volume.profile->Add<DepthOfField>();
        dof->settings.focusDistance = 3.0f;
        closeUp->SetActive(false);

        recorder = &world.CreateObject("Recorder").AddComponent<AdRecorderManager>();
        recorder->closeUpCameraGameobject = *closeUp;
        recorder->closeUpCamera = camera;
        recorder->volume = volume;
        recorder->gameplayGameobject = *hud;
        recorder->gameplayCanvasGroup = hud->AddComponent<WidgetGroup>();
        recorder->coinCounterMaterial = UiMaterial::Create("Coins", UiShaders::SdfText);
        recorder->counterTMPs = {*counter};
        recorder->uiBlurMaterial = UiMaterial::Create("Frost", UiShaders::FrostedBlur);
        // Starts away from zero so that the test of the idle state can tell a cleared frost from
        // one that was never touched.
        recorder->uiBlurMaterial->SetFloat(UiMaterial::FrostIntensity, 0.7f);
        recorder->pombelTMP = *title;
        recorder->canvasGroup = overlay.Object().AddComponent<WidgetGroup>();
    }

    void PressA() {
        // Press and release are both queued before the single step, so one frame takes in the
        // whole tap. That frame is not added to elapsed, which makes it time zero for StepTo.
        window.PressKey(Key::A);
        window.ReleaseKey(Key::A);
        Step(1);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Events are polled before the world steps, so a key queued by the test is seen in the
            // same frame.
            window.PollEvents();
            world.Step(test::FrameStep);
        }
    }
    // Frames until `seconds` of real time after the press.
    void StepTo(float seconds) {
        // Stops at the last whole frame that does not pass the target. The small slack keeps
        // rounding in the running sum from dropping a frame that should land exactly on it.
        // Targets are absolute, so a target already passed runs no frames.
        while (elapsed + test::FrameStep <= seconds + 1e-4f) {
            Step(1);
            elapsed += test::FrameStep;
        }
    }
    float Frost() const { return recorder->uiBlurMaterial->GetFloat(UiMaterial::FrostIntensity); }
    float Overlay() const { return recorder->canvasGroup->Alpha(); }
    float CoinAlpha() const {
        return recorder->coinCounterMaterial->GetColor("_Color", glm::vec4(1)).a;
    }
    float elapsed = 0.0f;
};

TEST_F(CloseUpScene, BeforeTheKeyTheTitleAndItsOverlayAreHiddenAndNothingIsFrosted) {
    Step(10);
    EXPECT_EQ(Frost(), 0.0f);
    EXPECT_EQ(Overlay(), 0.0f);
    EXPECT_EQ(title->Color(), glm::vec4(Gold.r, Gold.g, Gold.b, 0.0f));
    EXPECT_EQ(world.time.timeScale, 1.0f);
    EXPECT_FALSE(closeUp->ActiveSelf());
}

// In-quad from a to b over d seconds, at t.
float InQuad(float a, float b, float d, float t) {
    // Clamping holds the curve at a before the start and at b after the end.
    const float k = std::clamp(t / d, 0.0f, 1.0f);
    // Halfway through the 3 s slow motion k is 0.5, so the time scale is 0.1 + 0.9 * 0.25 = 0.325
    // and the aperture is 32 - 27 * 0.25 = 25.25.
    return a + (b - a) * k * k;
}

TEST_F(CloseUpScene, TheSequenceRunsOnRealTimeWhileTheGameSlows) {
    PressA();
    EXPECT_NEAR(world.time.timeScale, 0.1f, Tolerance);
    EXPECT_TRUE(closeUp->ActiveSelf());
    EXPECT_NEAR(dof->settings.aperture, 32.0f, 0.5f);

    // -1: moving at that moment, not checked there. Fades without a named
    // easing are out-quad.
    struct Checkpoint {
        float at;
        // The fade column is compared with three values at once: the gameplay group, the counter
        // text and the coin material must go out together.
        float timeScale, aperture, fade, focus, title, frost, overlay;
    };
    // Out-quad at its midpoint: 1 - (1 - 0.5) * (1 - 0.5) = 0.75. The title is sampled there at
    // 4.5 s.
    const float outQuadHalf = 0.75f;
    // Times must ascend, because StepTo cannot go back. The rows show the order of the stages:
    // slow motion and interface fade, then focus, title, frost and finally the overlay.
    const Checkpoint checkpoints[] = {
        {1.5f, InQuad(0.1f, 1, 3, 1.5f), InQuad(32, 5, 3, 1.5f), -1, 3.0f, 0, 0, 0},
        {2.05f, InQuad(0.1f, 1, 3, 2.05f), InQuad(32, 5, 3, 2.05f), 0, 3.0f, 0, 0, 0},
        {3.9f, 1.0f, 5.0f, 0, -1, 0, 0, 0},
        {4.5f, 1.0f, 5.0f, 0, -1, outQuadHalf, 0, 0},
        {5.2f, 1.0f, 5.0f, 0, 0.1f, 1, -1, 0},
        {6.2f, 1.0f, 5.0f, 0, 0.1f, 1, 1, -1},
        {7.2f, 1.0f, 5.0f, 0, 0.1f, 1, 1, 1},
    };
    for (const Checkpoint& c : checkpoints) {
        StepTo(c.at);
        SCOPED_TRACE("at " + std::to_string(c.at) + " s");
        const auto check = [](float actual, float expected, float tolerance) {
            // No real expectation in the table is below zero, so a negative number can serve as
            // the skip mark.
            if (expected >= 0) {
                EXPECT_NEAR(actual, expected, tolerance);
            }
        };
        check(world.time.timeScale, c.timeScale, Tolerance);
        check(dof->settings.aperture, c.aperture, 0.3f);
        check(recorder->gameplayCanvasGroup->Alpha(), c.fade, Tolerance);
        check(counter->Alpha(), c.fade, Tolerance);
        check(CoinAlpha(), c.fade, Tolerance);
        check(dof->settings.focusDistance, c.focus, Tolerance);
        // Looser than the other alphas because the title is sampled in mid-fade, where a frame's
        // offset shows in the value.
        check(title->Alpha(), c.title, 0.04f);
        check(Frost(), c.frost, Tolerance);
        check(Overlay(), c.overlay, Tolerance);
    }
    // The interface went when its fade ended; the camera stopped following.
    EXPECT_FALSE(hud->ActiveSelf());
    EXPECT_FALSE(recorder->closeUpCamera->follow);
    EXPECT_FALSE(recorder->closeUpCamera->lookAt);
    EXPECT_EQ(glm::vec3(title->Color()), glm::vec3(Gold));
}

TEST_F(CloseUpScene, TheFollowUpWaitsForTheApertureAndStopsTheCamera) {
    PressA();
    // The two samples bracket the aperture's landing at 3 s: just before it the camera still
    // follows and the focus is untouched, just after it both have changed.
    StepTo(2.9f);
    EXPECT_TRUE(recorder->closeUpCamera->follow);
    EXPECT_NEAR(dof->settings.focusDistance, 3.0f, 1e-4f);
    StepTo(3.1f);
    EXPECT_FALSE(recorder->closeUpCamera->follow);
    EXPECT_LT(dof->settings.focusDistance, 3.0f);
}

TEST_F(CloseUpScene, ASecondPressRestartsTheSlowMotionAndTheAperture) {
    PressA();
    StepTo(2.0f);
    ASSERT_GT(world.time.timeScale, 0.4f);
    PressA();
    // PressA leaves the count alone. At about 2 s it would make StepTo(1.5f) below run no frames.
    elapsed = 0.0f;
    EXPECT_NEAR(world.time.timeScale, 0.1f, Tolerance);
    EXPECT_NEAR(dof->settings.aperture, 32.0f, 0.5f);
    // The first press's aperture would have landed at 3 s; this one's lands 3 s after it.
    StepTo(1.5f);
    EXPECT_NEAR(dof->settings.aperture, InQuad(32, 5, 3, 1.5f), 0.3f);
    // This is about 3.5 s after the first press, so a follow-up left over from that press would
    // already have released the camera.
    EXPECT_TRUE(recorder->closeUpCamera->follow);
    StepTo(3.1f);
    EXPECT_NEAR(dof->settings.aperture, 5.0f, Tolerance);
    EXPECT_FALSE(recorder->closeUpCamera->follow);
}

} // namespace
} // namespace pombel
