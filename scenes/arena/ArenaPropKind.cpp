/*
 * Gathers the forest, desert and dungeon prop kinds into one list to search by name, and makes the
 * obstacle for a placed prop.
 */
#include "scenes/arena/ArenaPropKind.h"

#include "scenes/arena/DesertProps.h"
#include "scenes/arena/DungeonProps.h"
#include "scenes/arena/ForestProps.h"

namespace pombel {

std::optional<NavObstacle> ArenaPropFootprint::Obstacle(glm::vec2 at, float yaw,
                                                        float scale) const {
    const float h = height * scale;
    // Half the scaled height up, so the obstacle stands on y = 0: height 2 at scale 1.5 gives h =
    // 3 and a centre at 1.5.
    const glm::vec3 center{at.x, h / 2.0f, at.y};
    switch (shape) {
    case Shape::None:
        return std::nullopt;
    case Shape::Cylinder:
        return NavObstacle::Cylinder(center, radius * scale, h);
    case Shape::Box:
        return NavObstacle::Box(center, {size.x * scale, h, size.y * scale}, yaw);
    }
    return std::nullopt;
}

const ArenaPropKind* ArenaPropKind::Find(std::string_view name) {
    // Were two kinds to share a name, the first in All's order would win.
    for (const ArenaPropKind* kind : All()) {
        if (name == kind->name) return kind;
    }
    return nullptr;
}

std::vector<const ArenaPropKind*> ArenaPropKind::All() {
    std::vector<const ArenaPropKind*> all;
    for (const auto kinds : {ForestPropKinds(), DesertPropKinds(), DungeonPropKinds()}) {
        // BuildArenaScenery keys its models by these pointers, so a kind must keep its address
        // from call to call.
        for (const ArenaPropKind& kind : kinds)
            all.push_back(&kind);
    }
    return all;
}

} // namespace pombel
