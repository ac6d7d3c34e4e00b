#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/nav/NavMesh.h"

namespace pombel {

class Scene;
class World;

// The sunny meadow every arena scene stands on: a round grass island on a
// darker rim, trees, rocks and bushes, light, fog and sky. Scenes change the
// layout (prop positions, sizes) and keep the look.
struct ArenaSceneryDef {
    // Ground.
    float groundRadius = 11.0f;
    float rimRadius = 11.6f;
    int groundSides = 40;
    float walkableRadius = 10.4f; // the navigation mesh's edge
    glm::vec4 grass{0.47f, 0.78f, 0.31f, 1.0f};
    glm::vec4 rim{0.36f, 0.62f, 0.27f, 1.0f};
    glm::vec4 soil{0.62f, 0.45f, 0.30f, 1.0f};

    // Light and air.
    glm::vec3 lightDirection{-0.45f, -1.0f, 0.35f};
    glm::vec4 fogColor{0.80f, 0.91f, 1.0f, 1.0f};
    float fogStart = 18.0f;
    float fogEnd = 48.0f;
    glm::vec4 skyTop{0.33f, 0.62f, 0.98f, 1.0f};
    glm::vec4 skyHorizon{0.80f, 0.91f, 1.0f, 1.0f};

    // Props, and how wide a berth walkers give them.
    glm::vec4 trunk{0.55f, 0.36f, 0.22f, 1.0f};
    glm::vec4 leaves{0.25f, 0.66f, 0.32f, 1.0f};
    glm::vec4 leavesLight{0.42f, 0.78f, 0.36f, 1.0f};
    glm::vec4 rock{0.66f, 0.68f, 0.74f, 1.0f};
    glm::vec4 bush{0.30f, 0.70f, 0.30f, 1.0f};
    std::vector<glm::vec3> trees{
        {-6.5f, 0, 3.5f}, {6.0f, 0, 5.0f}, {-4.0f, 0, 8.0f}, {7.5f, 0, -1.5f}, {-8.0f, 0, -2.5f}};
    std::vector<glm::vec3> rocks{{3.0f, 0, 7.5f}, {-5.5f, 0, 5.5f}, {4.2f, 0, -4.6f}};
    std::vector<glm::vec3> bushes{{-3.2f, 0, -4.8f}, {5.0f, 0, 2.6f}, {-5.2f, 0, 1.0f}};
    float treeRadius = 0.9f;
    float rockRadius = 0.9f;
    float bushRadius = 0.6f;
    float obstacleHeight = 2.0f;
};

inline constexpr const char* NavAgentRadiusSetting = "nav_agent_radius";
inline constexpr const char* NavAgentHeightSetting = "nav_agent_height";

// Light, fog and sky of the world's picture.
void ApplyArenaAir(World& world, const ArenaSceneryDef& def);
// The ground and the props as scene objects. Returns the walkable ground with
// the props cut out, for the navigation mesh, sized for the walkers of the
// settings "nav_agent_radius" and "nav_agent_height".
NavMeshDef BuildArenaScenery(Scene& scene, const ArenaSceneryDef& def);

} // namespace pombel
