/*
 * Moves a bot on to Seeking at the first update that finds the round started.
 */
#include "game/arena/BotIdle.h"

#include "game/arena/Bot.h"
#include "game/arena/BotSeek.h"
#include "game/game_state/GameManager.h"

namespace pombel {

void BotIdle::Update(Bot& bot) {
    if (GameManager::GameStarted(bot.GetWorld())) bot.ChangeState(BotState::Seeking);
}

} // namespace pombel
