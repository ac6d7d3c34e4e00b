#include "scenes/arena/ArenaScenery.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/settings/ConfigService.h"

namespace pombel {

namespace {

// Props turn by these steps one after another so no two look alike.
constexpr float TreeYawStep = 37.0f;
constexpr float RockYawStep = 61.0f;
constexpr float BushYawStep = 45.0f;

void Place(Scene& scene, const char* name, const std::shared_ptr<Mesh>& mesh, glm::vec3 position,
           float yaw, bool castShadow) {
    SceneObject& object = scene.CreateObject(name);
    object.GetTransform().SetLocalPosition(position);
    object.GetTransform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
    object.AddComponent<MeshRenderer>(mesh, MeshRenderer::DefaultMaterial(), castShadow);
}

std::shared_ptr<Mesh> GroundMesh(const ArenaSceneryDef& d) {
    MeshBuilder b;
    b.Cylinder({.radius = d.rimRadius, .height = 0.6f, .segments = d.groundSides, .color = d.soil},
               {.position = {0, -0.45f, 0}});
    b.Cylinder({.radius = d.rimRadius, .height = 0.2f, .segments = d.groundSides, .color = d.rim},
               {.position = {0, -0.14f, 0}});
    // The grass top is the ground plane y = 0, where blob shadows lie.
    b.Cylinder(
        {.radius = d.groundRadius, .height = 0.2f, .segments = d.groundSides, .color = d.grass},
        {.position = {0, -0.1f, 0}});
    return b.Build();
}

std::shared_ptr<Mesh> TreeMesh(const ArenaSceneryDef& d) {
    MeshBuilder b;
    b.Cylinder({.radius = 0.22f, .height = 1.2f, .segments = 7, .color = d.trunk},
               {.position = {0, 0.6f, 0}});
    b.Cone({.radius = 1.2f, .height = 1.6f, .segments = 8, .color = d.leaves},
           {.position = {0, 1.8f, 0}});
    b.Cone({.radius = 0.9f, .height = 1.3f, .segments = 8, .color = d.leavesLight},
           {.position = {0, 2.6f, 0}, .rotation = {0, 22.5f, 0}});
    return b.Build();
}

std::shared_ptr<Mesh> RockMesh(const ArenaSceneryDef& d) {
    MeshBuilder b;
    b.Sphere({.radius = 0.7f, .segments = 7, .rings = 4, .color = d.rock},
             {.position = {0, 0.3f, 0}, .scale = {1.3f, 0.8f, 1.0f}});
    return b.Build();
}

std::shared_ptr<Mesh> BushMesh(const ArenaSceneryDef& d) {
    MeshBuilder b;
    b.Sphere({.radius = 0.55f, .segments = 8, .rings = 5, .color = d.bush},
             {.position = {0, 0.35f, 0}});
    b.Sphere({.radius = 0.4f, .segments = 8, .rings = 5, .color = d.leavesLight},
             {.position = {0.5f, 0.3f, 0.1f}});
    b.Sphere({.radius = 0.35f, .segments = 8, .rings = 5, .color = d.leaves},
             {.position = {-0.45f, 0.25f, -0.1f}});
    return b.Build();
}

void PlaceAll(Scene& scene, NavMeshDef& nav, const char* name, const std::shared_ptr<Mesh>& mesh,
              const std::vector<glm::vec3>& where, float yawStep, float radius, float height) {
    float yaw = 0.0f;
    for (const glm::vec3& p : where) {
        Place(scene, name, mesh, p, yaw += yawStep, true);
        nav.obstacles.push_back(
            NavObstacle::Cylinder(p + glm::vec3(0, height / 2, 0), radius, height));
    }
}

} // namespace

void ApplyArenaAir(World& world, const ArenaSceneryDef& d) {
    Environment& env = Graphics::Of(world).environment;
    env.lightDirection = d.lightDirection;
    env.fog.enabled = true;
    env.fog.mode = FogMode::Linear;
    env.fog.color = d.fogColor;
    env.fog.start = d.fogStart;
    env.fog.end = d.fogEnd;
    env.skyTop = d.skyTop;
    env.skyHorizon = d.skyHorizon;
}

NavMeshDef BuildArenaScenery(Scene& scene, const ArenaSceneryDef& d) {
    Place(scene, "Ground", GroundMesh(d), {}, 0.0f, false);
    NavMeshDef nav;
    // How big a walker is, and so how far the mesh keeps from edges, is a setting.
    const Settings& settings = Config(scene.GetWorld()).settings;
    nav.settings.agentRadius = settings.GetFloat(NavAgentRadiusSetting, nav.settings.agentRadius);
    nav.settings.agentHeight = settings.GetFloat(NavAgentHeightSetting, nav.settings.agentHeight);
    std::vector<glm::vec2> edge;
    for (int i = 0; i < d.groundSides; ++i) {
        const float a =
            glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(d.groundSides);
        edge.emplace_back(d.walkableRadius * std::cos(a), d.walkableRadius * std::sin(a));
    }
    nav.ground.push_back(std::move(edge));
    PlaceAll(scene, nav, "Tree", TreeMesh(d), d.trees, TreeYawStep, d.treeRadius, d.obstacleHeight);
    PlaceAll(scene, nav, "Rock", RockMesh(d), d.rocks, RockYawStep, d.rockRadius, d.obstacleHeight);
    PlaceAll(scene, nav, "Bush", BushMesh(d), d.bushes, BushYawStep, d.bushRadius,
             d.obstacleHeight);
    return nav;
}

} // namespace pombel
