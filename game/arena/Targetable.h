#pragma once

#include "engine/core/Component.h"

namespace pombel {

// Marks a monster of the spawner's pool: what the spawner places and
// enables, and what bots look for to chase.
class Targetable : public Component {};

} // namespace pombel
