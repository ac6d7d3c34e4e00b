/*
 * Runs a fighter body from the middle towards the fence of each arena along five headings, and
 * checks that it stops inside the radius given in that arena's data. A second test hands the fence
 * builder a side count it must refuse. The prefabs and arena scenes have to be registered before
 * the scene load and the instantiation that use them.
 */
#include "scenes/arena/ArenaFence.h"

#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/PrefabRegistry.h"
#include "game/common/TemplateIds.h"
#include "scenes/arena/ArenaCatalog.h"
#include "scenes/arena/ArenaDef.h"
#include "scenes/arena/ArenaLoader.h"
#include "scenes/arena/ArenaScenes.h"
#include "scenes/prefabs/PrefabCatalog.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

// A fighter's body running straight out from the middle, whichever way,
// stops at the arena's fence.
class ArenaFence : public ::testing::TestWithParam<const char*> {};

TEST_P(ArenaFence, StopsAFighterRunningOutOfTheArena) {
    World world(3);
    RegisterPrefabs(world);
    RegisterArenaScenes(world.Scenes());
    world.Scenes().Load(GetParam());
    const ArenaFenceDef fence = ArenaLoader::Load(world, GetParam())->fence;
    for (const float degrees : {0.0f, 50.0f, 135.0f, 200.0f, 290.0f}) {
        // Zero degrees points along +z and 90 would point along +x, so the vector has length 1 on
        // the ground plane.
        const glm::vec3 out{std::sin(glm::radians(degrees)), 0.0f, std::cos(glm::radians(degrees))};
        const Ref<SceneObject> body = Prefabs(world).Instantiate(
            world, PrefabId::FighterBody, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        Rigidbody* rb = body->GetComponent<Rigidbody>();
        for (int frame = 0; frame < 240; ++frame) {
            // Set again before each step, so a contact that slows the body does not end the push
            // against the fence.
            rb->velocity = out * 6.0f;
            test::StepFrames(world, 1);
        }
        const float reached = glm::length(body->GetTransform().Position());
        // Without this lower bound a body that never moved would pass the check below.
        EXPECT_GT(reached, fence.radius - 1.0f) << degrees << " degrees: it ran";
        EXPECT_LT(reached, fence.radius) << degrees << " degrees";
        body->Destroy();
    }
}

INSTANTIATE_TEST_SUITE_P(Arenas, ArenaFence, ::testing::ValuesIn(ArenaNames),
                         [](const auto& info) { return std::string(info.param); });

TEST(ArenaFenceData, OutOfRangeNumbersBuildTheDefaultFenceWithAnError) {
    World world;
    Scene& scene = world.Scenes().SceneForNewObjects();
    LogCapture log;
    BuildArenaFence(scene, ArenaFenceDef{.sides = 100000}, "Forest");
    // One error for the refused definition, then one box collider for each default side.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(world.FindObjectsOfType<BoxCollider>().size(),
              static_cast<size_t>(ArenaFenceDef{}.sides));
}

} // namespace
} // namespace pombel
