#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/World.h"
#include "scenes/prefabs/AnimDemo.h"
#include "scenes/round/MainScene.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

// FNV-1a over every object's name and world pose, in creation order.
uint64_t HashWorld(const World& world) {
    uint64_t hash = 1469598103934665603ULL;
    const auto mix = [&hash](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ bytes[i]) * 1099511628211ULL;
    };
    for (const auto& object : world.Objects()) {
        mix(object->Name().data(), object->Name().size());
        const glm::vec3 position = object->GetTransform().Position();
        const glm::quat rotation = object->GetTransform().Rotation();
        mix(&position, sizeof(position));
        mix(&rotation, sizeof(rotation));
    }
    return hash;
}

// Same inputs, same run: everything that moves (physics, navigation,
// animation, tweens, routines) depends only on the seed and the frame step.
uint64_t RunScene(const char* name, void (*build)(Scene&), int frames) {
    World world(7);
    world.Scenes().Register(name, build);
    world.Scenes().Load(name);
    test::StepFrames(world, frames);
    return HashWorld(world);
}

TEST(Determinism, ArenaDemoRunsTheSameEveryTime) {
    const uint64_t first = RunScene(AnimDemoSceneName, BuildAnimDemoScene, 600);
    EXPECT_EQ(RunScene(AnimDemoSceneName, BuildAnimDemoScene, 600), first);
    EXPECT_NE(RunScene(AnimDemoSceneName, BuildAnimDemoScene, 601), first); // things do move
}

class RoundDeterminism : public test::GameFixture {};

TEST_F(RoundDeterminism, RoundSceneRunsTheSameEveryTime) {
    std::vector<uint64_t> hashes;
    for (int run = 0; run < 2; ++run) {
        Relaunch();
        RegisterMainScene(GetWorld().Scenes());
        GetWorld().Scenes().Load(MainSceneName);
        test::StepFrames(GetWorld(), 400); // countdown done, round running
        hashes.push_back(HashWorld(GetWorld()));
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

} // namespace
} // namespace pombel
