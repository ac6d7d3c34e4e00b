#include "game/arena/BotSeek.h"

#include "game/arena/Bot.h"
#include "game/arena/MonsterFinder.h"

namespace pombel {

void BotSeek::Update(Bot& bot) {
    FindSlime(bot);
}

void BotSeek::FindSlime(Bot& bot) {
    // None active: the bot keeps walking to where it was going.
    bot.SetTarget(MonsterFinder::FindClosest(bot));
}

} // namespace pombel
