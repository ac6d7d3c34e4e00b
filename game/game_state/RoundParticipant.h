#pragma once

namespace pombel {

class World;

// Who joins a round's start and end. The overlay (at the end of its
// countdown) and the round timer (at time-out, right after the game state)
// call every receiver in the scene in this fixed order of steps, each step
// in the order the engine lists the components. Receivers sit above the game
// state, so the round's clock never needs to know them.
enum class RoundStartStep {
    PlayerInput, // the player's input is accepted from now on
    Fighter,     // every fighter, player and bots, starts
};

enum class RoundEndStep {
    Overlay,         // the round overlay turns to the results
    Bot,             // every bot stops
    PlayerInput,     // the player's input stops at once and is ignored
    PlayerCharacter, // the player's animation winds down
    PlayerBody,      // the player's body falls to the ground
};

class RoundStartReceiver {
public:
    virtual ~RoundStartReceiver() = default;
    virtual RoundStartStep StartStep() const = 0;
    virtual void OnRoundStart() = 0;
};

class RoundEndReceiver {
public:
    virtual ~RoundEndReceiver() = default;
    virtual RoundEndStep EndStep() const = 0;
    virtual void OnRoundEnd() = 0;
};

// Calls every receiver in `world`, step by step in the order above.
void NotifyRoundStart(World& world);
void NotifyRoundEnd(World& world);

} // namespace pombel
