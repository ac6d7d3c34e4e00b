/*
 * Gets the registry through the world, so each world keeps its own.
 */
#include "engine/core/InstanceRegistry.h"

#include "engine/core/World.h"

namespace pombel {

InstanceRegistry& Instances(World& world) {
    return world.GetOrAddSystem<InstanceRegistry>();
}

} // namespace pombel
