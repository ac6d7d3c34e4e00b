#pragma once

#include "game/arena/BotState.h"

namespace pombel {

// Before the round: seeks from the first frame the round runs.
class BotIdle : public BotState {
public:
    State Id() const override { return State::STATE_IDLE; }
    void Update(Bot& bot) override;
};

} // namespace pombel
