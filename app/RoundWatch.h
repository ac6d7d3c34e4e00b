#pragma once

#include "app/ResultsTable.h"
#include "engine/core/Ref.h"

namespace pombel {

class Character;
class ComboCounter;
class InGameUIManager;
class World;

// Follows the round from outside the game, reading it after every frame
// and changing nothing: the player's kills, best combo and stuns taken,
// and, in the frame the round's overlay ends the round, the fighters by
// place. A new overlay (the scene loaded again) starts a new round.
//
// A kill is a combo slay: the combo counter rises by one for every monster
// the player's own weapon slays, so its rises count the kills exactly,
// however many fall in one frame; a rise after the window ran out counts
// from 0. Points taken from a stunned fighter are no kill, and neither are
// the practice targets of the bare round, which feed no combo.
class RoundWatch {
public:
    // True once per round: in the frame its overlay ended it.
    bool AfterFrame(World& world);
    // Rounds whose overlay has been seen, the current one included.
    int RoundsSeen() const { return roundsSeen; }
    // The round as it stands: the fighters in the ranking's order with the
    // player's figures. `round`, `rounds`, `seed` and `frame` are the caller's.
    RoundResults Results(World& world) const;

private:
    void Restart(InGameUIManager* overlay);
    void WatchCombo(World& world);
    void WatchPlayer(World& world);

    Ref<InGameUIManager> overlay; // the round being watched
    int roundsSeen = 0;
    bool ended = false;
    Ref<ComboCounter> combo;
    int lastCombo = 0;
    int kills = 0;
    int bestCombo = 0;
    Ref<Character> player;
    bool wasStunned = false;
    int stunsTaken = 0;
};

} // namespace pombel
