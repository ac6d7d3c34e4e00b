#pragma once

#include "game/arena/BotState.h"

namespace pombel {

// Heads for the closest active monster, chosen again every frame, for the
// rest of the round.
class BotSeek : public BotState {
public:
    void Update(Bot& bot) override;
    void FindSlime(Bot& bot);
};

} // namespace pombel
