/*
 * Checks that a SceneSettings component in an additively loaded scene makes its own scene the
 * active one and applies its settings to what the earlier scene built: the fighters' shadows and
 * the main camera's background.
 */
#include "game/arena/SceneSettings.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/fighters/Character.h"
#include "tests/game/arena/ArenaTestScene.h"

namespace pombel {
namespace {

class SceneSettingsTest : public test::ArenaScene {};

TEST_F(SceneSettingsTest, BeforeItsFirstFrameTheArenaTakesOverSceneShadowsAndBackground) {
    World& world = GetWorld();
    SceneManager& scenes = world.Scenes();
    scenes.Register("Round", [this](Scene& scene) {
        SceneObject& camera = scene.CreateObject("Main Camera");
        camera.SetTag(Camera::MainCameraTag);
        camera.AddComponent<Camera>();
        MakeFighter({});
        MakeFighter({3, 0, 0});
    });
    scenes.Register("Arena", [](Scene& scene) {
        // The values are set while the scene is being built, before the first frame, which is when
        // they are expected to be applied.
        SceneSettings& settings = scene.CreateObject("SceneSettings").AddComponent<SceneSettings>();
        settings.characterShadowsActive = false;
        settings.cameraClearFlags = CameraClearFlags::SolidColor;
        settings.cameraClearColor = {0.1f, 0.2f, 0.3f, 1.0f};
    });
    scenes.Load("Round");
    scenes.Load("Arena", LoadMode::Additive);
    // Loading additively leaves the first scene active, so the change seen after one frame is the
    // work of the settings.
    ASSERT_EQ(scenes.ActiveScene()->Name(), "Round");

    Play(1.0f / 60.0f);
    EXPECT_EQ(scenes.ActiveScene()->Name(), "Arena");
    const auto fighters = world.FindObjectsOfType<Character>();
    // Guards the loop below, which would pass without checking anything if no fighter were found.
    ASSERT_EQ(fighters.size(), 2u);
    for (Character* fighter : fighters)
        EXPECT_FALSE(fighter->shadowGameobject->ActiveSelf());
    Camera* camera = Camera::Main(world);
    EXPECT_EQ(camera->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(camera->backgroundColor, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
}

} // namespace
} // namespace pombel
