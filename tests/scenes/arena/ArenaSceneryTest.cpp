/*
 * Checks how an arena definition turns into placed props, navigation obstacles and scene objects.
 * The definitions are built in code, so no arena file is read. Rings are expanded into single
 * props first, and those tests compare positions, turns and jitter. The later tests follow props
 * on into the navigation mesh definition and into a built scene.
 */
#include "scenes/arena/ArenaScenery.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/settings/Settings.h"

namespace pombel {
namespace {

// Sets only kinds, count and radius. The jitters keep their defaults, which the exact spacing test
// relies on.
ArenaPropRingDef Ring(std::vector<std::string> kinds, int count) {
    ArenaPropRingDef ring;
    ring.kinds = std::move(kinds);
    ring.count = count;
    ring.radius = 10.0f;
    return ring;
}

TEST(ArenaRing, SpacesItsPropsEvenlyRoundTheMiddleFacingOut) {
    ArenaDef def;
    def.rings.push_back(Ring({"Wall", "Wall", "WallBanner"}, 6));
    const auto props = ArenaProps(def);
    ASSERT_EQ(props.size(), 6u);
    for (size_t i = 0; i < props.size(); ++i) {
        // Six props stand 60 degrees apart, starting at 30. For i = 2 the angle is 150, which puts
        // the prop at x = 5 and y = -8.66, and it takes the third kind, "WallBanner".
        const float compass = 30.0f + 60.0f * static_cast<float>(i); // half a step in
        EXPECT_EQ(props[i].kind, i % 3 == 2 ? "WallBanner" : "Wall");
        EXPECT_NEAR(glm::length(props[i].at), 10.0f, 1e-4f);
        EXPECT_NEAR(props[i].at.x, 10.0f * std::sin(glm::radians(compass)), 1e-4f);
        EXPECT_NEAR(props[i].at.y, 10.0f * std::cos(glm::radians(compass)), 1e-4f);
        EXPECT_FLOAT_EQ(props[i].yaw, compass) << "its +z points away from the middle";
    }
}

TEST(ArenaRing, JittersTheSameWayEveryTime) {
    ArenaDef def;
    ArenaPropRingDef ring = Ring({"Tree"}, 8);
    ring.scaleJitter = 0.2f;
    ring.yawJitter = 30.0f;
    ring.radiusJitter = 1.0f;
    def.rings.push_back(ring);
    const auto first = ArenaProps(def);
    const auto again = ArenaProps(def);
    // Guards against a ring that ignores its jitter: identical scales of 1 would pass the
    // comparisons in the loop.
    bool varied = false;
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].at, again[i].at);
        EXPECT_EQ(first[i].scale, again[i].scale);
        // A scale jitter of 0.2 allows 1 - 0.2 to 1 + 0.2.
        EXPECT_GE(first[i].scale, 0.8f);
        EXPECT_LE(first[i].scale, 1.2f);
        varied = varied || first[i].scale != 1.0f;
    }
    EXPECT_TRUE(varied);
}

// Listed props come first, then the rings, and each walls off its
// footprint at its own size and turn.
TEST(ArenaNavMesh, CutsOutEachFootprintAtItsPropsScaleAndTurn) {
    ArenaDef def;
    def.props.push_back({.kind = "Rock", .at = {2, 3}, .yaw = 0, .scale = 2.0f});
    def.props.push_back({.kind = "Log", .at = {-4, 1}, .yaw = 90, .scale = 1.0f});
    def.props.push_back({.kind = "Flowers", .at = {0, 0}, .yaw = 0, .scale = 1.0f});
    def.rings.push_back(Ring({"Wall"}, 3)); // beyond the walkable edge: no footprint
    Settings settings;
    const NavMeshDef nav = ArenaNavMeshDef(def, settings);
    ASSERT_EQ(nav.obstacles.size(), 2u) << "flowers and walls are not in the way";
    EXPECT_EQ(nav.obstacles[0].shape, NavObstacle::Shape::Cylinder);
    // At scale 2 the radius is 1.8, so a rock of scale 1 blocks 0.9.
    EXPECT_FLOAT_EQ(nav.obstacles[0].radius, 1.8f);
    // The second number of a prop's place becomes z in the world, and y is the height of the
    // obstacle's center.
    EXPECT_EQ(nav.obstacles[0].center, glm::vec3(2.0f, 2.0f, 3.0f));
    EXPECT_EQ(nav.obstacles[1].shape, NavObstacle::Shape::Box);
    EXPECT_FLOAT_EQ(nav.obstacles[1].yawDegrees, 90.0f);
    ASSERT_EQ(nav.ground.size(), 1u);
    // The ground is one polygon, and its first corner lies on the walkable radius.
    EXPECT_NEAR(glm::length(nav.ground[0][0]), def.ground.walkableRadius, 1e-4f);
}

TEST(ArenaScenery, NamesEachPropAfterItsKindAndSharesOneModelAKind) {
    World world;
    ArenaDef def;
    def.name = "Test";
    def.props.push_back({.kind = "Rock", .at = {1, 1}});
    def.props.push_back({.kind = "Rock", .at = {-1, 1}, .yaw = 40});
    def.props.push_back({.kind = "Cactus", .at = {3, 0}});
    Scene& scene = world.Scenes().SceneForNewObjects();
    LogCapture log;
    BuildArenaScenery(scene, def);
    std::vector<MeshRenderer*> rocks;
    for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
        if (r->Object().Name() == "Rock") rocks.push_back(r);
    }
    ASSERT_EQ(rocks.size(), 2u);
    // The same mesh pointer, although the two rocks differ in place and yaw: those belong to the
    // object and not to the model.
    EXPECT_EQ(rocks[0]->GetMesh(), rocks[1]->GetMesh());
    EXPECT_NE(world.Find("Ground"), nullptr);
    EXPECT_NE(world.Find("Cactus"), nullptr);
    // This arena's palette names none of the colors: each shows up once.
    EXPECT_TRUE(
        log.ContainsSubstring(LogLevel::Error, "Arena Test: the palette has no color \"rock\""));
}

} // namespace
} // namespace pombel
