#pragma once

#include "game/arena/MonsterKind.h"

namespace pombel {

// The squashy blob, one of the arena's monster kinds (Monster.h).
class Slime final : public MonsterKind<Slime> {};

using SlimeState = MonsterState<Slime>;
using SlimeIdle = MonsterIdle<Slime>;
using SlimeWander = MonsterWander<Slime>;

} // namespace pombel
