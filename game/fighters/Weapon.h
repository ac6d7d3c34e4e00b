#pragma once

#include "engine/core/Component.h"

namespace pombel {

// Marks the root of a weapon piece (beside its Gear): fighters find their
// weapon colliders below it and count their weapons by it.
class Weapon : public Component {};

} // namespace pombel
