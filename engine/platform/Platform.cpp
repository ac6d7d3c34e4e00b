/*
 * Finds the Platform among a world's systems.
 */
#include "engine/platform/Platform.h"

#include "engine/core/World.h"

namespace pombel {

Platform* Platform::Of(const World& world) {
    return world.GetSystem<Platform>();
}

} // namespace pombel
