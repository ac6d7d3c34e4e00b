/*
 * Loads the real play and backdrop scenes of every arena and steps the world to see that they hold
 * up while running. The play scenes are judged by their navigation mesh and spawn list, the
 * backdrops by their moving camera and monsters. Further tests combine an arena with the round or
 * a menu, to check the camera count, the active scene and what an unload leaves. The last one
 * compares the arena names with the music data.
 */
#include "scenes/arena/ArenaScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/LogCapture.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/render/Camera.h"
#include "engine/settings/ConfigService.h"
#include "game/arena/ArenaSpawnList.h"
#include "game/common/SavedKeys.h"
#include "game/game_state/SaveManager.h"
#include "scenes/SceneCatalog.h"
#include "scenes/arena/ArenaCatalog.h"
#include "scenes/arena/ArenaLoader.h"
#include "scenes/arena/BackdropCamera.h"
#include "scenes/prefabs/PrefabCatalog.h"
#include "scenes/round/MainScene.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

// Every arena has the round island of radius about 11: this much of it is
// walkable once the edge and the props are kept clear of.
constexpr float WalkableAreaMin = 200.0f;
// A full disc of radius 11 covers about 380, so a mesh from which nothing was cut would exceed
// this limit.
constexpr float WalkableAreaMax = 300.0f;
// A power of two, so adding it up in floats stays exact and the sampling loops do reach 12.
constexpr float SampleStep = 0.25f;

std::string ArenaCaseName(const ::testing::TestParamInfo<const char*>& info) {
    return info.param;
}

// The walkable area, by sampling the mesh on a fine grid.
float WalkableArea(const NavMesh& mesh) {
    // Each hit stands for a square of 0.25 by 0.25, or 0.0625. The lower limit of 200 therefore
    // needs more than 3200 hits among the 97 by 97 samples.
    int on = 0;
    for (float x = -12.0f; x <= 12.0f; x += SampleStep) {
        for (float z = -12.0f; z <= 12.0f; z += SampleStep)
            on += mesh.IsOnMesh({x, 0.0f, z}) ? 1 : 0;
    }
    return static_cast<float>(on) * SampleStep * SampleStep;
}

// Counts the tagged cameras, because Camera::Main hands back a single one and could not reveal a
// second.
int MainCameras(World& world) {
    int count = 0;
    for (Camera* camera : world.FindObjectsOfType<Camera>())
        count += camera->Object().CompareTag(Camera::MainCameraTag) ? 1 : 0;
    return count;
}

class EachArena : public ::testing::TestWithParam<const char*> {
protected:
    // GoogleTest makes a new fixture for each test, so every test starts with its own world. Both
    // registrations must come before a test loads a scene by name.
    EachArena() {
        RegisterPrefabs(world);
        RegisterArenaScenes(world.Scenes());
    }
    World world{7};
};

TEST_P(EachArena, PlaySceneBuildsCleanWithAWalkableMeshOfTheRoundIslandsSize) {
    LogCapture log;
    ASSERT_TRUE(world.Scenes().Load(GetParam()));
    // Stepping after the load lets errors from the first frames reach the log capture too.
    test::StepFrames(world, 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    ASSERT_TRUE(Navigation(world).HasMesh());
    const float area = WalkableArea(Navigation(world).Mesh());
    EXPECT_GT(area, WalkableAreaMin);
    EXPECT_LT(area, WalkableAreaMax);
    EXPECT_EQ(world.FindObjectsOfType<Camera>().size(), 0u) << "the round base brings the camera";
}

TEST_P(EachArena, EveryObstacleIsCutOutOfTheMesh) {
    world.Scenes().Load(GetParam());
    const NavMesh& mesh = Navigation(world).Mesh();
    const auto& obstacles = mesh.Definition().obstacles;
    EXPECT_GE(obstacles.size(), 10u) << "an arena with things to run round";
    for (const NavObstacle& o : obstacles) {
        // Tested at ground height, since an obstacle's own center can lie above the ground.
        EXPECT_FALSE(mesh.IsOnMesh({o.center.x, 0.0f, o.center.z}))
            << "inside the prop at " << o.center.x << ", " << o.center.z;
    }
}

TEST_P(EachArena, PlaySceneHandsTheRoundItsCommittedSpawnList) {
    world.Scenes().Load(GetParam());
    const ArenaSpawnList* list = ArenaSpawnList::Of(world);
    ASSERT_NE(list, nullptr);
    // The expected list is read through the loader again, so editing an arena's spawn file does
    // not break this line. The size check below keeps two empty lists from passing.
    EXPECT_EQ(list->positions, ArenaLoader::LoadSpawns(world, GetParam()));
    // The spawner draws until a point is clear of monsters and fighters:
    // 50 monsters and 6 fighters need many more points than that.
    EXPECT_GT(list->positions.size(), 150u);
}

TEST_P(EachArena, BackdropBuildsCleanWithItsOwnCameraAndWanderingMonsters) {
    LogCapture log;
    ASSERT_TRUE(world.Scenes().Load(BackdropSceneName(GetParam())));
    Camera* camera = Camera::Main(world);
    ASSERT_NE(camera, nullptr);
    const auto agents = world.FindObjectsOfType<NavAgent>();
    ASSERT_GE(agents.size(), 3u);
    std::vector<glm::vec3> starts;
    // The starts are stored in the order of the agents, and the loop below pairs them by index.
    // The agent pointers are used again after eight seconds, so the monsters have to live that
    // long.
    for (NavAgent* agent : agents)
        starts.push_back(agent->GetTransform().Position());
    test::StepSeconds(world, 8.0f);
    int moved = 0;
    for (size_t i = 0; i < agents.size(); ++i)
        moved += glm::distance(agents[i]->GetTransform().Position(), starts[i]) > 0.5f ? 1 : 0;
    // Two are enough out of three or more, so one monster may end up near its starting point.
    EXPECT_GE(moved, 2) << "monsters wander for life";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_P(EachArena, BackdropCameraDriftsAndKeepsTheArenaInView) {
    world.Scenes().Load(BackdropSceneName(GetParam()));
    Camera* camera = Camera::Main(world);
    ASSERT_NE(camera, nullptr);
    BackdropCamera* drift = camera->GetComponent<BackdropCamera>();
    ASSERT_NE(drift, nullptr);
    Transform& view = camera->GetTransform();
    const glm::vec3 start = view.Position();
    for (int second = 1; second <= 10; ++second) {
        test::StepSeconds(world, 1.0f);
        const glm::vec3 toTarget = glm::normalize(drift->target - view.Position());
        // The cosine limit of 0.9999 allows the view to be off the target by about 0.8 degrees.
        EXPECT_GT(glm::dot(view.Forward(), toTarget), 0.9999f) << "after " << second << " s";
        // Only x and z count, because the orbit radius is measured along the ground and leaves out
        // the camera's height.
        const float across = glm::length(
            glm::vec2(view.Position().x - drift->target.x, view.Position().z - drift->target.z));
        EXPECT_NEAR(across, drift->orbitRadius, 1e-3f);
    }
    EXPECT_GT(glm::distance(view.Position(), start), 1.0f) << "it drifts";

    // The drift is on the game's clock: it holds while time stands still.
    world.time.timeScale = 0.0f;
    // The world is still stepped for two seconds below, and the exact comparison shows that no
    // step moved the camera at all.
    const glm::vec3 held = view.Position();
    test::StepSeconds(world, 2.0f);
    EXPECT_EQ(view.Position(), held);
}

INSTANTIATE_TEST_SUITE_P(Arenas, EachArena, ::testing::ValuesIn(ArenaNames), ArenaCaseName);

// A player's walker size out of range costs a warning, not the arena's mesh.
TEST(ArenaSettings, AnAgentRadiusOutOfRangeKeepsTheDefaultAndTheMesh) {
    // Has to be set before the paths and settings are read from the environment.
    test::ScopedEnv radius("POMBEL_NAV_AGENT_RADIUS", "1e9");
    World world{7};
    ConfigService& config = world.AddSystem<ConfigService>();
    config.paths = Paths::FromEnvironment();
    config.settings.Load(config.paths);
    RegisterPrefabs(world);
    RegisterArenaScenes(world.Scenes());
    // Starts after the settings were loaded, so the warning expected below is one logged while the
    // scene loads and uses the value.
    LogCapture log;
    ASSERT_TRUE(world.Scenes().Load(ArenaName::Forest));
    EXPECT_TRUE(Navigation(world).HasMesh());
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "nav_agent_radius is outside"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// The round: "Main" keeps the game objects and the one main camera; the
// play scene it adds brings the arena and, through its SceneSettings,
// becomes the active scene.
class ArenaOverTheRound : public test::GameFixture,
                          public ::testing::WithParamInterface<const char*> {};

TEST_P(ArenaOverTheRound, AddsNoSecondCamera) {
    World& world = GetWorld();
    Random seeding(1);
    SaveManager::SeedFirstLaunch(GetStore(), seeding);
    // Written after the first-launch seeding, so that the arena under test is the choice that
    // stands when the round loads.
    GetStore().SetString(SavedKeys::SelectedPlayLevel, GetParam());
    RegisterPrefabs(world);
    RegisterScenes(world.Scenes());
    world.Scenes().Load(MainSceneName);
    test::StepFrames(world, 2);
    EXPECT_NE(world.Scenes().Find(GetParam()), nullptr);
    // The round's own scene and the arena's play scene, with the second one active.
    EXPECT_EQ(world.Scenes().OpenScenes().size(), 2u);
    EXPECT_EQ(world.Scenes().ActiveScene()->Name(), GetParam());
    EXPECT_EQ(world.FindObjectsOfType<Camera>().size(), 1u);
    // Together with the count above this shows that the only camera is also the tagged one.
    EXPECT_EQ(MainCameras(world), 1);
    EXPECT_NE(ArenaSpawnList::Of(world), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Arenas, ArenaOverTheRound, ::testing::ValuesIn(ArenaNames), ArenaCaseName);

// Behind the menu: the backdrop comes additively with its own camera and
// takes everything of its own (monsters included) when it goes.
TEST(Backdrop, LoadsUnderAnotherSceneAndLeavesNothingBehind) {
    World world(7);
    RegisterPrefabs(world);
    RegisterArenaScenes(world.Scenes());
    world.Scenes().Register("Menu", [](Scene& scene) { scene.CreateObject("Menu Panel"); });
    world.Scenes().Load("Menu");
    // Taken before the backdrop is loaded, as the number of objects the world must return to.
    const size_t menuObjects = world.Objects().size();
    const std::string backdrop = BackdropSceneName(ArenaName::Desert);
    world.Scenes().LoadAsync(backdrop, LoadMode::Additive);
    // An asynchronous load needs frames to finish, so the world is stepped before looking for the
    // scene. The unload below is treated the same way.
    test::StepFrames(world, 3);
    ASSERT_NE(world.Scenes().Find(backdrop), nullptr);
    EXPECT_EQ(world.Scenes().ActiveScene()->Name(), "Menu");
    // The menu scene creates no camera, so this one belongs to the backdrop.
    EXPECT_EQ(MainCameras(world), 1);
    EXPECT_FALSE(world.FindObjectsOfType<NavAgent>().empty());

    world.Scenes().UnloadAsync(backdrop);
    test::StepFrames(world, 3);
    EXPECT_EQ(world.Scenes().Find(backdrop), nullptr);
    EXPECT_EQ(world.Objects().size(), menuObjects);
    EXPECT_TRUE(world.FindObjectsOfType<NavAgent>().empty());
}

// The arena chooser asks the sound manager for the music named after the
// play scene, so every arena needs a track and a place in the cue table.
TEST(ArenaMusic, EveryPlaySceneNamesATrackOfTheLevelMusic) {
    World world;
    const auto audio = Config(world).paths.ResourceDir() / "Audio";
    // A file that cannot be opened reads as empty input, which makes json::parse throw and fails
    // the test.
    const auto music = nlohmann::json::parse(std::ifstream(audio / "music.json"));
    const auto cues = nlohmann::json::parse(std::ifstream(audio / "cues.json"));
    for (const char* arena : ArenaNames) {
        // The cue table holds plain names, while the tracks are objects with a "name", hence the
        // two kinds of search.
        const auto& level = cues["levelMusic"];
        EXPECT_NE(std::find(level.begin(), level.end(), arena), level.end()) << arena;
        const auto& tracks = music["tracks"];
        EXPECT_TRUE(std::any_of(tracks.begin(), tracks.end(), [&](const auto& t) {
            return t["name"] == arena;
        })) << arena;
    }
}

} // namespace
} // namespace pombel
