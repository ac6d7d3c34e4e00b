#pragma once

#include "engine/core/Component.h"

namespace pombel {

// Marks the root of every wearable piece, so Equipment can find and remove
// what hangs on an attach point.
class Gear : public Component {};

} // namespace pombel
