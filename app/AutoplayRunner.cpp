/*
 * Plays whole rounds without a window: three pilots queue presses on a NullWindow's pointer, then
 * the session steps the world one fixed frame, until the session has finished or the game asks to
 * quit. The order of the setup matters when recording. The file is opened before the world is
 * built, the saved game is copied before the arena choice changes it, and the recorder starts
 * after the session but before the first frame.
 */
#include "app/AutoplayRunner.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/Autopilot.h"
#include "app/InputRecorder.h"
#include "app/MenuPilot.h"
#include "app/ResultsPilot.h"
#include "app/RoundSession.h"
#include "app/RunSetup.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/NullWindow.h"
#include "engine/platform/Platform.h"
#include "engine/render/IconSnapshots.h"
#include "engine/store/StoreService.h"
#include "scenes/SceneCatalog.h"

namespace pombel {

namespace {
constexpr int ExitFailed = 1;
constexpr int ExitBadCommandLine = 2;
} // namespace

int RunAutoplay(const AppOptions& options) {
    // Declared before the world: the platform system borrows the window, and
    // the recorder listens to its input until it goes.
    NullWindow window;
    InputRecorder recorder;
    std::string error;
    // Tried first, so an unwritable path fails before any round is played.
    if (!options.record.empty() && !recorder.Open(options.record, error)) {
        std::fprintf(stderr, "pombel: cannot write the recording %s (%s)\n", options.record.c_str(),
                     error.c_str());
        return ExitFailed;
    }
    World world(options.seed);
    world.AddSystem<Platform>(window);
    if (!PrepareWorld(world, options)) return ExitFailed;
    IconSnapshots::Of(world).SetEnabled(false);
    // Copied before the arena choice is applied: the recording then holds the save as the run
    // found it, and the arena goes into the header on its own.
    const std::vector<StoreEntry> startingSave = Store(world).Entries();
    ApplyArenaChoice(world, options.arena);

    // From the menu, as a launch starts, unless a scene was asked for.
    const std::string scene = options.scene.empty() ? std::string(FirstSceneName) : options.scene;
    RoundSession session(world, window,
                         {.scene = scene,
                          .seed = options.seed,
                          .rounds = options.rounds,
                          .recorder = recorder.IsOpen() ? &recorder : nullptr});
    // An unknown scene is a mistake on the command line, hence 2 and not 1.
    if (!session.Start()) {
        std::fprintf(stderr, "pombel: unknown scene '%s'\n", scene.c_str());
        return ExitBadCommandLine;
    }
    // The session has accepted the scene by now and no pilot has queued anything yet, so the
    // recorder hears the input from the first frame on.
    if (recorder.IsOpen()) {
        recorder.Start({.seed = options.seed,
                        .scene = scene,
                        .arena = options.arena,
                        .rounds = options.rounds,
                        .step = HeadlessFrameStep,
                        .screen = window.FramebufferSize()},
                       startingSave, window.GetInput());
    }

    // The menu is the menu pilot's, the round the autopilot's, its results
    // the results pilot's: each leaves the pointer alone while another plays.
    MenuPilot menuPilot;
    Autopilot autopilot(options.seed);
    ResultsPilot resultsPilot;
    while (!session.Finished() && !world.QuitRequested()) {
        // Counted from the round's start, not the run's, so a long run of many rounds is not cut
        // off. The limit is 36000 frames, ten minutes of play at 60 per second.
        if (session.Frames() - session.RoundStartFrame() >= HeadlessFrameLimit) {
            // No round has been seen yet when the run is stuck in the menu; that is reported as
            // round 1, not 0.
            const int round = std::max(resultsPilot.RoundsSeen(), 1);
            Log::Error("Autoplay: round {} and its results did not finish within {} frames", round,
                       HeadlessFrameLimit);
            std::fprintf(stderr,
                         "pombel: round %d and its results did not finish within %d frames\n",
                         round, HeadlessFrameLimit);
            return ExitFailed;
        }
        // The pilots go before the step, so they act on the world as the last frame left it and
        // their events are applied in this one.
        menuPilot.Drive(world, window);
        autopilot.Drive(world, window);
        resultsPilot.Drive(world, window);
        session.StepFrame(HeadlessFrameStep);
    }
    if (!options.record.empty()) {
        // A recording that can't be written whole fails the run, even though its rounds were
        // played.
        if (!recorder.Finish(session.Frames(), error)) {
            std::fprintf(stderr, "pombel: cannot write the recording %s (%s)\n",
                         options.record.c_str(), error.c_str());
            return ExitFailed;
        }
        Log::Info("Recorded {} frames to {}", session.Frames(), options.record);
    }
    return world.QuitRequested() ? world.QuitCode() : 0;
}

} // namespace pombel
