#pragma once

#include "game/common/TemplateIds.h"

namespace pombel {

class World;

// Registers the clips the templates' controllers name, then every template
// of game/common/TemplateIds.h in the world's prefab registry. Safe to call
// again: what is there stays.
void RegisterPrefabs(World& world);

} // namespace pombel
