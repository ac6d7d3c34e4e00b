#pragma once

#include <span>

#include "scenes/arena/ArenaPropKind.h"

namespace pombel {

// The prop kinds made for the Forest (any arena may use them).
std::span<const ArenaPropKind> ForestPropKinds();

} // namespace pombel
