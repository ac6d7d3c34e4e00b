#pragma once

#include "game/arena/BotState.h"

namespace pombel {

// Heads for the closest active monster, chosen again every frame, for the
// rest of the round.
class BotSeek : public BotState {
public:
    State Id() const override { return State::STATE_SEEK; }
    void Update(Bot& bot) override;
    void FindSlime(Bot& bot);
};

} // namespace pombel
