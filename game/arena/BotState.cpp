/*
 * Defines the shared state instances and the empty steps a state inherits unless it overrides
 * them.
 */
#include "game/arena/BotState.h"

#include "game/arena/BotFlee.h"
#include "game/arena/BotIdle.h"
#include "game/arena/BotSeek.h"

namespace pombel {

BotIdle BotState::Idle;
BotFlee BotState::Fleeing;
BotSeek BotState::Seeking;

void BotState::Enter(Bot& /*bot*/) {}
void BotState::Update(Bot& /*bot*/) {}
void BotState::Exit(Bot& /*bot*/) {}

} // namespace pombel
