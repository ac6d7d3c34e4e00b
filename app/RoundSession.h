#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/PayoutWatch.h"
#include "app/RoundWatch.h"

namespace pombel {

class InputRecorder;
class NullWindow;
class World;

struct RoundSessionDef {
    std::string scene; // loaded first; the game's own flow loads every later round
    uint64_t seed = 0; // for the tables
    // > 0: the session is finished once this many rounds have paid out and
    // the last one's results have been left for the next round. 0: it goes
    // on as long as the caller steps it.
    int rounds = 0;
    std::FILE* out = stdout;           // where the tables and pay-out lines go
    InputRecorder* recorder = nullptr; // hears every frame's input, if set
};

// The frame loop of a headless run that plays rounds: input (queued on the
// window by the caller before each frame), poll, step; after the step the
// round is watched. A round that ended in that frame prints its table; once
// its results take the continue button the session waits until every write
// so far is committed and prints the pay-out, so a printed pay-out is on
// disk. At the finish it prints the saved totals.
class RoundSession {
public:
    RoundSession(World& world, NullWindow& window, RoundSessionDef def);

    // Loads the scene; false when there is no scene of that name.
    bool Start();
    // Runs one frame of `seconds`.
    void StepFrame(float seconds);

    int Frames() const { return frames; }
    int NextFrame() const { return frames + 1; }
    int RoundsEnded() const { return roundsEnded; }
    int RoundsPaidOut() const { return roundsPaid; }
    // The frame the current round began in (its overlay first seen).
    int RoundStartFrame() const { return roundStart; }
    // Every round asked for has paid out and been left.
    bool Finished() const { return finished; }

private:
    void Print(const std::string& text);

    World& world;
    NullWindow& window;
    RoundSessionDef def;
    RoundWatch watch;
    PayoutWatch payout;
    int frames = 0;
    int roundsEnded = 0;
    int roundsPaid = 0;
    int roundStart = 0;
    bool payoutDue = false; // seen, waiting for its writes to commit
    bool finished = false;
};

} // namespace pombel
