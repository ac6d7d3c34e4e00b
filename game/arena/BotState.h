#pragma once

#include "game/arena/IState.h"

namespace pombel {

class Bot;
class BotFlee;
class BotIdle;
class BotSeek;

// The base of a bot's states: every step empty. One shared instance of
// each state drives every bot (the bot is passed in; a state keeps nothing
// of its own), so the instances below are immutable in effect and safe to
// share across worlds.
class BotState : public IState<Bot> {
public:
    // The three states by number, for what reports a bot's state.
    enum class State { STATE_IDLE = 0, STATE_SEEK = 1, STATE_FLEE = 2 };
    virtual State Id() const = 0;

    void Enter(Bot& bot) override;
    void Update(Bot& bot) override;
    void Exit(Bot& bot) override;

    static BotIdle Idle;    // waits for the round to start
    static BotFlee Fleeing; // nothing leads here
    static BotSeek Seeking; // chases the closest active monster
};

} // namespace pombel
