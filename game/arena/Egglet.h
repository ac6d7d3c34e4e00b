#pragma once

#include "game/arena/MonsterKind.h"

namespace pombel {

// The egg on little feet, one of the arena's monster kinds (Monster.h).
class Egglet final : public MonsterKind<Egglet> {};

using EggletState = MonsterState<Egglet>;
using EggletIdle = MonsterIdle<Egglet>;
using EggletWander = MonsterWander<Egglet>;

} // namespace pombel
