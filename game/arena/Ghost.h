#pragma once

#include "game/arena/MonsterKind.h"

namespace pombel {

// The floating sheet, one of the arena's monster kinds (Monster.h).
class Ghost final : public MonsterKind<Ghost> {};

using GhostState = MonsterState<Ghost>;
using GhostIdle = MonsterIdle<Ghost>;
using GhostWander = MonsterWander<Ghost>;

} // namespace pombel
