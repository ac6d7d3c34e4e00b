/*
 * Steps a headless game one frame at a time and prints a results table when a round ends. Start
 * comes first; the caller then queues input before each StepFrame.
 */
#include "app/RoundSession.h"

#include "app/InputRecorder.h"
#include "app/ResultsTable.h"
#include "engine/core/World.h"
#include "engine/platform/NullWindow.h"

namespace pombel {

RoundSession::RoundSession(World& world, NullWindow& window, RoundSessionDef def)
    : world(world), window(window), def(std::move(def)) {}

bool RoundSession::Start() {
    return world.Scenes().Load(def.scene);
}

void RoundSession::StepFrame(float seconds) {
    if (def.recorder) def.recorder->BeginFrame(NextFrame());
    window.PollEvents();
    if (def.recorder) def.recorder->BeforeStep(seconds, window.FramebufferSize());
    world.Step(seconds);
    // Counted before the round is read, so a round ending in the very first frame reports frame 1.
    ++frames;
    if (!watch.AfterFrame(world)) return;

    ++roundsEnded;
    RoundResults results = watch.Results(world);
    results.round = roundsEnded;
    results.rounds = def.rounds;
    results.seed = def.seed;
    results.frame = frames;
    std::fputs(ResultsTable::Format(results).c_str(), def.out);
    std::fflush(def.out);
    // Finished already counts the round just ended: with 3 rounds the scene is loaded again after
    // the first and second, not the third.
    if (def.rounds == 0 || Finished()) return;
    // Between frames the load takes effect at once: the next frame is the
    // new round's first.
    world.Scenes().Load(def.scene);
    roundStart = frames;
}

} // namespace pombel
