/*
 * Enters the list in its world's instance registry on Awake, where Of looks it up.
 */
#include "game/arena/ArenaSpawnList.h"

#include "engine/core/InstanceRegistry.h"

namespace pombel {

void ArenaSpawnList::Awake() {
    Instances(GetWorld()).Set(*this);
}

ArenaSpawnList* ArenaSpawnList::Of(World& world) {
    return InstanceOf<ArenaSpawnList>(world);
}

} // namespace pombel
