#pragma once

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavigationSystem.h"

namespace pombel::test {

// A 20 x 20 arena with a wall across its middle: x from -0.5 to 0.5, z from
// -6 to 6. Going from x = -5 to x = 5 at z = 0 means walking round an end.
inline NavMeshDef WalledArena() {
    NavMeshDef def = NavMeshDef::Rectangle({-10, -10}, {10, 10});
    def.obstacles.push_back(NavObstacle::Box({0, 1, 0}, {1, 2, 12}));
    return def;
}

inline NavAgent& MakeAgent(World& world, const char* name, glm::vec3 position) {
    SceneObject& object = world.CreateObject(name);
    object.GetTransform().SetPosition(position);
    return object.AddComponent<NavAgent>();
}

inline float Flat(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

} // namespace pombel::test
