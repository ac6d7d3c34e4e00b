#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace pombel {

class World;

// The loaded arena's spawn positions (world positions on its navigation
// mesh, clear of its obstacles), for the round's spawner. The arena's play
// scene carries one; the newest loaded arena's list is the one found.
class ArenaSpawnList : public Component {
public:
    std::vector<glm::vec3> positions;

    void Awake() override;

    // The list of the arena loaded last; null when no arena is open.
    static ArenaSpawnList* Of(World& world);
};

} // namespace pombel
