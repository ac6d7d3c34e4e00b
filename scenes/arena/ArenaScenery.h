#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/NavMesh.h"
#include "scenes/arena/ArenaDef.h"

namespace pombel {

class Scene;
class Settings;
class World;

inline constexpr const char* NavAgentRadiusSetting = "nav_agent_radius";
inline constexpr const char* NavAgentHeightSetting = "nav_agent_height";

// Light, ambient, fog, sky and shadow color of the world's picture.
void ApplyArenaAir(World& world, const ArenaAirDef& air);

// Every prop of the arena in build order: the listed ones, then the rings
// spelled out one prop at a time.
std::vector<ArenaPropDef> ArenaProps(const ArenaDef& def);

// The walkable ground with every prop's footprint cut out, for walkers of
// the settings "nav_agent_radius" and "nav_agent_height". Props of a kind
// nobody knows are left out (BuildArenaScenery reports them).
NavMeshDef ArenaNavMeshDef(const ArenaDef& def, const Settings& settings);

// The ground and the props as objects of the scene, each prop named after
// its kind. Returns ArenaNavMeshDef for the world's settings.
NavMeshDef BuildArenaScenery(Scene& scene, const ArenaDef& def);

// The Forest with its trees, rocks and bushes where a scene of its own puts
// them (the round scene's meadow, the animation demo): the Forest's look
// from its data, this layout instead of its props.
struct ArenaSceneryDef {
    std::vector<glm::vec3> trees{
        {-6.5f, 0, 3.5f}, {6.0f, 0, 5.0f}, {-4.0f, 0, 8.0f}, {7.5f, 0, -1.5f}, {-8.0f, 0, -2.5f}};
    std::vector<glm::vec3> rocks{{3.0f, 0, 7.5f}, {-5.5f, 0, 5.5f}, {4.2f, 0, -4.6f}};
    std::vector<glm::vec3> bushes{{-3.2f, 0, -4.8f}, {5.0f, 0, 2.6f}, {-5.2f, 0, 1.0f}};
};

void ApplyArenaAir(World& world, const ArenaSceneryDef& def);
NavMeshDef BuildArenaScenery(Scene& scene, const ArenaSceneryDef& def);

} // namespace pombel
