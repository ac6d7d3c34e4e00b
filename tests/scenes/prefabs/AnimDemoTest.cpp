/*
 * Loads the animation demo scene without a display and checks from outside that it moves. The test
 * picks out the running fighter by the state of its animator, lets three seconds pass, then
 * compares positions, agent speeds and the captured log.
 */
#include "scenes/prefabs/AnimDemo.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

TEST(AnimDemo, RunsHeadlessWithTheFighterCirclingAndMonstersWalking) {
    World world;
    world.Scenes().Register("AnimDemo", BuildAnimDemoScene);
    // Opened before Load, so complaints made while the scene is being built count too.
    LogCapture log;
    world.Scenes().Load("AnimDemo");
    SceneObject* runner = nullptr;
    // The runner is the one-handed fighter whose layer 1 has no weight and who isn't stunned. Its
    // animator sits on the model, while the parent object is what travels.
    for (Animator* a : world.FindObjectsOfType<Animator>()) {
        if (a->Controller() && a->Controller()->name == "Fighter1H" &&
            a->GetLayerWeight(1) == 0.0f && !a->GetBool("Stunned"))
            runner = &a->GetTransform().Parent()->Object();
    }
    ASSERT_NE(runner, nullptr);
    const glm::vec3 start = runner->GetTransform().Position();
    test::StepSeconds(world, 3.0f);
    const glm::vec3 now = runner->GetTransform().Position();
    EXPECT_GT(glm::distance(start, now), 1.0f) << "it runs";
    // Height is left out: the distance from the origin on the ground must be 4, give or take 0.6.
    EXPECT_NEAR(glm::length(glm::vec2(now.x, now.z)), 4.0f, 0.6f) << "round the middle";
    int walking = 0;
    for (NavAgent* agent : world.FindObjectsOfType<NavAgent>())
        walking += glm::length(agent->Velocity()) > 0.1f ? 1 : 0;
    EXPECT_GT(walking, 3);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

} // namespace
} // namespace pombel
