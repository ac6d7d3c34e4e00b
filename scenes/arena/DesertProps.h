#pragma once

#include <span>

#include "scenes/arena/ArenaPropKind.h"

namespace pombel {

// The prop kinds made for the Desert (any arena may use them).
std::span<const ArenaPropKind> DesertPropKinds();

} // namespace pombel
