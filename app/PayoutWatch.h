#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace pombel {

class InGameUIManager;
class World;

// What the saved game holds of the player's progress.
struct SavedProgress {
    int gutos = 0;
    int crowns = 0;
    int experience = 0;
    int level = 0;
    std::vector<std::string> battlePass; // rewards granted, in order
    int unlockedGear = 0;
    std::string currentGear;

    static SavedProgress Read(World& world);
};

// Follows one round's results from outside the game, changing nothing: the
// saved game when the round ended, and, once the continue button takes
// presses (everything the results write has been written by then), what
// the round paid out. The caller prints the line only once those writes
// are committed.
class PayoutWatch {
public:
    // In the frame the round ended: remembers the saved game as it was.
    void RoundEnded(World& world, int round);
    // After each frame: true once, in the frame the continue button of the
    // round's results first takes presses.
    bool AfterFrame();
    // True once the round's results are gone or another round's are up.
    bool Left(World& world) const;
    // The round's pay-out and the saved game after it, one line.
    std::string Line(World& world) const;
    // The saved progress as a closing line.
    static std::string Totals(World& world);

private:
    Ref<InGameUIManager> overlay;
    int round = 0;
    bool done = true;
    SavedProgress before;
};

} // namespace pombel
