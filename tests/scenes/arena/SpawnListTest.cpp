/*
 * Holds the committed spawn list of each arena in ArenaNames to what the survey makes from that
 * arena now, then tests the geometry under it. The arena suite first compares text with text, so a
 * stale file fails, and then loads the play scene and checks the loaded points against its mesh
 * and obstacles. The footprint cases and the small hand-made grid need no arena: their numbers can
 * be worked out by hand. The last test takes the file format in both directions, with entries that
 * have to be dropped.
 */
#include "scenes/arena/SpawnPositionSurvey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/LogCapture.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationSystem.h"
#include "game/arena/ArenaSpawnList.h"
#include "scenes/arena/ArenaCatalog.h"
#include "scenes/arena/ArenaLoader.h"
#include "scenes/arena/ArenaScenes.h"

namespace pombel {
namespace {

// GoogleTest takes only letters, digits and underscores in a test's name, so an entry of
// ArenaNames with a space would break the suite.
std::string ArenaCaseName(const ::testing::TestParamInfo<const char*>& info) {
    return info.param;
}

class CommittedSpawnList : public ::testing::TestWithParam<const char*> {
protected:
    World world{7};
};

// A change to an arena that is not followed by running
// `pombel --tool spawn-positions ARENA` fails here.
TEST_P(CommittedSpawnList, IsWhatTheToolMakesFromTheArenaNow) {
    const auto made = SpawnPositionSurvey::Survey(world, GetParam());
    ASSERT_TRUE(made.has_value());
    const auto path = *ArenaLoader::FolderOf(world, GetParam()) / SpawnsFileName;
    // Binary mode keeps the line endings as they are on disk, so the comparison is byte for byte.
    // A file that can't be opened leaves the text empty and fails it too.
    std::ifstream file(path, std::ios::binary);
    std::stringstream committed;
    committed << file.rdbuf();
    EXPECT_EQ(committed.str(), SpawnPositionSurvey::ToJson(GetParam(), *made))
        << "run: pombel --tool spawn-positions " << GetParam();
}

TEST_P(CommittedSpawnList, EveryPointIsOnTheRoundsMeshAndClearOfObstacles) {
    // The builder keeps its own copy of the name for when the scene loads.
    world.Scenes().Register(GetParam(), [arena = std::string(GetParam())](Scene& scene) {
        BuildArenaPlayScene(scene, arena);
    });
    world.Scenes().Load(GetParam());
    const ArenaSpawnList* list = ArenaSpawnList::Of(world);
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->positions.empty());
    const NavMesh& mesh = Navigation(world).Mesh();
    const SpawnGridDef grid;
    for (const glm::vec3& p : list->positions) {
        EXPECT_TRUE(mesh.IsOnMesh(p)) << p.x << ", " << p.z;
        // The distance is 0 inside an obstacle, so one check catches a point within it as well as
        // one too near.
        for (const NavObstacle& o : mesh.Definition().obstacles)
            EXPECT_GE(SpawnPositionSurvey::FootprintDistance(o, {p.x, p.z}), grid.clearance)
                << p.x << ", " << p.z << " by the obstacle at " << o.center.x << ", " << o.center.z;
    }
}

INSTANTIATE_TEST_SUITE_P(Arenas, CommittedSpawnList, ::testing::ValuesIn(ArenaNames),
                         ArenaCaseName);

// One shape, one point and the gap expected between them. The point is world x and z, as height
// plays no part, and the gap is 0 inside the shape.
struct FootprintCase {
    const char* name;
    NavObstacle obstacle;
    glm::vec2 point;
    float distance;
};

void PrintTo(const FootprintCase& c, std::ostream* out) {
    *out << c.name;
}

class Footprint : public ::testing::TestWithParam<FootprintCase> {};

TEST_P(Footprint, DistanceIsMeasuredToItsEdgeOnTheGround) {
    const FootprintCase& c = GetParam();
    EXPECT_NEAR(SpawnPositionSurvey::FootprintDistance(c.obstacle, c.point), c.distance, 1e-4f);
}

// Centre x 2, z 3 and radius 0.5: the point (4, 3) is 2 from the centre and so 1.5 from the edge.
const NavObstacle Post = NavObstacle::Cylinder({2.0f, 1.0f, 3.0f}, 0.5f, 2.0f);
// A log 4 long (its x) and 1 wide, turned a quarter so it lies along world z.
const NavObstacle Log = NavObstacle::Box({0.0f, 0.5f, 0.0f}, {4.0f, 1.0f, 1.0f}, 90.0f);
// Turned 45 degrees, it has a corner on the z axis at half its diagonal, sqrt(2) or about 1.414,
// so (0, 2) is about 0.586 away. Leaving out the turn would give 1.
const NavObstacle Crate = NavObstacle::Box({0.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 2.0f}, 45.0f);

INSTANTIATE_TEST_SUITE_P(
    Shapes, Footprint,
    ::testing::Values(FootprintCase{"InsideACylinder", Post, {2.2f, 3.1f}, 0.0f},
                      FootprintCase{"BesideACylinder", Post, {4.0f, 3.0f}, 1.5f},
                      FootprintCase{"BehindACylinder", Post, {2.0f, 4.0f}, 0.5f},
                      FootprintCase{"AlongATurnedBoxsLength", Log, {0.0f, 2.5f}, 0.5f},
                      FootprintCase{"BesideATurnedBox", Log, {1.5f, 0.0f}, 1.0f},
                      FootprintCase{"InsideATurnedBox", Log, {0.2f, -1.8f}, 0.0f},
                      FootprintCase{
                          "OffTheCornerOfADiamond", Crate, {0.0f, 2.0f}, 2.0f - std::sqrt(2.0f)}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain square of ground with one crate on it: the grid keeps to the mesh
// and keeps the clearance from the crate, in grid order.
TEST(SpawnGrid, KeepsPointsOnTheMeshAndClearOfObstaclesInGridOrder) {
    NavMeshDef def = NavMeshDef::Rectangle({-4.0f, -4.0f}, {4.0f, 4.0f});
    def.obstacles.push_back(NavObstacle::Box({1.0f, 0.5f, 1.0f}, {1.0f, 1.0f, 1.0f}));
    NavMesh mesh;
    ASSERT_TRUE(mesh.Create(def));
    // The grid runs past the ground's edges at -4 and 4, so it is the mesh that has to cut points
    // off.
    const SpawnGridDef grid{.from = -6, .to = 5, .clearance = 0.75f};
    const auto points = SpawnPositionSurvey::Find(mesh, def.obstacles, grid);
    ASSERT_FALSE(points.empty());
    // The order is strict, which also rules out the same point twice.
    for (size_t i = 1; i < points.size(); ++i) {
        const bool ordered = points[i - 1].x < points[i].x ||
                             (points[i - 1].x == points[i].x && points[i - 1].z < points[i].z);
        EXPECT_TRUE(ordered) << "x outer, z inner";
    }
    for (const glm::vec3& p : points) {
        EXPECT_LE(std::abs(p.x), 3.5f) << "the mesh keeps a walker's radius from its edge";
        EXPECT_LE(std::abs(p.z), 3.5f);
        EXPECT_GE(SpawnPositionSurvey::FootprintDistance(def.obstacles[0], {p.x, p.z}), 0.75f);
    }
    const auto has = [&](glm::vec3 q) {
        return std::find(points.begin(), points.end(), q) != points.end();
    };
    EXPECT_TRUE(has({-2.0f, 0.0f, -2.0f}));
    EXPECT_FALSE(has({1.0f, 0.0f, 1.0f})) << "in the crate";
    EXPECT_FALSE(has({2.0f, 0.0f, 1.0f})) << "0.5 from the crate's side";
}

TEST(SpawnListFile, ReadsBackWhatIsWrittenAndSkipsBadEntries) {
    const std::vector<glm::vec3> positions{{-3.0f, 0.0f, 2.0f}, {4.0f, 0.0f, -1.0f}};
    const auto text = SpawnPositionSurvey::ToJson(ArenaName::Forest, positions);
    EXPECT_EQ(ArenaLoader::ParseSpawns(nlohmann::json::parse(text), ArenaName::Forest), positions);

    LogCapture log;
    // The second entry is one number short and the third is text. The good ones on either side
    // keep their order, and the bad ones share one message that gives their count.
    const auto bad = nlohmann::json::parse(R"({"positions": [[1, 0, 2], [1, 2], "x", [3, 0, 4]]})");
    EXPECT_EQ(ArenaLoader::ParseSpawns(bad, ArenaName::Forest),
              (std::vector<glm::vec3>{{1, 0, 2}, {3, 0, 4}}));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Arena Forest: 2 spawn positions are not three numbers; skipped."));
    EXPECT_TRUE(ArenaLoader::ParseSpawns(nlohmann::json::object(), ArenaName::Forest).empty());
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Arena Forest: the spawn list has no \"positions\" list."));
}

} // namespace
} // namespace pombel
