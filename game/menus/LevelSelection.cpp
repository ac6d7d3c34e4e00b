/*
 * Fetches the world's single LevelSelection, adding it when absent.
 */
#include "game/menus/LevelSelection.h"

#include "engine/core/World.h"

namespace pombel {

LevelSelection& LevelSelection::Of(World& world) {
    return world.GetOrAddSystem<LevelSelection>();
}

} // namespace pombel
