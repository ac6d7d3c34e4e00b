#pragma once

#include "game/arena/BotState.h"

namespace pombel {

// Does nothing; no transition leads to it (a bot never runs from danger).
class BotFlee : public BotState {
public:
    State Id() const override { return State::STATE_FLEE; }
};

} // namespace pombel
