#include "app/RoundSession.h"

#include "app/InputRecorder.h"
#include "app/ResultsTable.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/NullWindow.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"

namespace pombel {

RoundSession::RoundSession(World& world, NullWindow& window, RoundSessionDef def)
    : world(world), window(window), def(std::move(def)) {}

bool RoundSession::Start() {
    return world.Scenes().Load(def.scene);
}

void RoundSession::Print(const std::string& text) {
    std::fputs(text.c_str(), def.out);
    std::fflush(def.out);
}

void RoundSession::StepFrame(float seconds) {
    if (def.recorder) def.recorder->BeginFrame(NextFrame());
    window.PollEvents();
    if (def.recorder) def.recorder->BeforeStep(seconds, window.FramebufferSize());
    world.Step(seconds);
    ++frames;

    const int seenBefore = watch.RoundsSeen();
    if (watch.AfterFrame(world)) {
        ++roundsEnded;
        RoundResults results = watch.Results(world);
        results.round = roundsEnded;
        results.rounds = def.rounds;
        results.seed = def.seed;
        results.frame = frames;
        Print(ResultsTable::Format(results));
        payout.RoundEnded(world, roundsEnded);
    }
    if (watch.RoundsSeen() != seenBefore) roundStart = frames;
    // The last round's results were left (for the menu or another round):
    // the loop has closed.
    if (def.rounds > 0 && roundsPaid >= def.rounds && !finished && payout.Left(world)) {
        finished = true;
        Print(PayoutWatch::Totals(world));
    }

    if (payout.AfterFrame()) payoutDue = true;
    if (!payoutDue) return;
    // A pay-out is printed only once it is on disk: a kill after the line
    // loses none of it. A store that cannot write just now is asked again
    // next frame.
    KeyValueStore& store = Store(world);
    if (!store.WaitCommitted(store.LastTicket())) return;
    payoutDue = false;
    ++roundsPaid;
    Print(payout.Line(world));
}

} // namespace pombel
