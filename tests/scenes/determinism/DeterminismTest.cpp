#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/World.h"
#include "scenes/SceneCatalog.h"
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

// Golden hashes of fixed-seed runs. Two runs in one process agreeing cannot
// catch drift between commits or compilers; these can. Change a value only
// on purpose, in a commit that says what changed the run and why.
constexpr uint64_t GoldenArenaDemo600 = 0x7b6eb83c5ec414c3ULL;
constexpr uint64_t GoldenRound400 = 0xec6328375f525140ULL;

std::string Hex(uint64_t value) {
    char text[19];
    std::snprintf(text, sizeof(text), "0x%016llx", static_cast<unsigned long long>(value));
    return text;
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
    EXPECT_EQ(first, GoldenArenaDemo600) << "the arena demo now hashes to " << Hex(first);
}

class RoundDeterminism : public test::GameFixture {};

TEST_F(RoundDeterminism, RoundSceneRunsTheSameEveryTime) {
    std::vector<uint64_t> hashes;
    for (int run = 0; run < 2; ++run) {
        // Both runs a first launch: a kept save skips the seeding's draw and
        // shifts every later one (the bots' looks and names, the spawner's
        // places).
        GetStore().DeleteAll();
        Relaunch();
        RegisterScenes(GetWorld().Scenes()); // the round adds its arena's play scene
        GetWorld().Scenes().Load(MainSceneName);
        test::StepFrames(GetWorld(), 400); // countdown done, round running
        hashes.push_back(HashWorld(GetWorld()));
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_EQ(hashes[0], GoldenRound400) << "the round scene now hashes to " << Hex(hashes[0]);
}

} // namespace
} // namespace pombel
