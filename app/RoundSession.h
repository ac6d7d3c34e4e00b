#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/RoundWatch.h"

namespace pombel {

class InputRecorder;
class NullWindow;
class World;

struct RoundSessionDef {
    std::string scene; // loaded first, and again after each round while rounds remain
    uint64_t seed = 0; // for the tables
    // > 0: after each round's end the scene is loaded again, as the game's
    // restart would, until this many rounds have ended. 0: the game's own
    // flow goes on.
    int rounds = 0;
    std::FILE* out = stdout;           // where the results tables go
    InputRecorder* recorder = nullptr; // hears every frame's input, if set
};

// The frame loop of a headless run that plays rounds: input (queued on the
// window by the caller before each frame), poll, step; after the step the
// round is watched and a round that ended in that frame prints its table.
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
    // The frame the current round began in (after the last round's end).
    int RoundStartFrame() const { return roundStart; }
    // Every round asked for has ended.
    bool Finished() const { return def.rounds > 0 && roundsEnded >= def.rounds; }

private:
    World& world;
    NullWindow& window;
    RoundSessionDef def;
    RoundWatch watch;
    int frames = 0;
    int roundsEnded = 0;
    int roundStart = 0;
};

} // namespace pombel
