/*
 * Plays a recording back through a headless world and tells by its exit code whether the run went
 * as recorded. The file is read and parsed whole before a world exists; then the recorded save,
 * arena and scene are put in place, in that order. One loop queues the events of each frame on the
 * window and lets the session poll and step. The outcome is judged by the frames played and rounds
 * ended, not by comparing the printed tables.
 */
#include "app/ReplayRunner.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "app/RecordingFormat.h"
#include "app/RoundSession.h"
#include "app/RunSetup.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/NullWindow.h"
#include "engine/platform/Platform.h"
#include "engine/render/IconSnapshots.h"
#include "engine/resources/FileBytes.h"
#include "engine/store/StoreService.h"

namespace pombel {

namespace {

constexpr int ExitFailed = 1;
constexpr int ExitBadRecording = 2;
constexpr const char* ScratchPattern = "pombel-replay-XXXXXX";

// A fresh folder under the system's temporary folder, removed with
// everything in it when the replay is over.
class ScratchFolder {
public:
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string;
    // on success it holds the real name, such as /tmp/pombel-replay-a1B2c3. On either failure
    // `path` stays empty, which the caller checks and the destructor takes as nothing to remove.
    ScratchFolder() {
        std::error_code error;
        std::string pattern =
            (std::filesystem::temp_directory_path(error) / ScratchPattern).string();
        if (error) return;
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

// `step` is the caller's variable, so a Step event stays in force for later frames until another
// one changes it. Pointer events are only queued here, ahead of the session's poll.
void Feed(const RecordedEvent& event, NullWindow& window, float& step) {
    switch (event.kind) {
    case RecordedEvent::Kind::Pointer:
        window.GetInput().QueuePointerEvent(event.pointer);
        break;
    case RecordedEvent::Kind::Step:
        step = event.step;
        break;
    case RecordedEvent::Kind::Screen:
        window.SetFramebufferSize(event.screen);
        break;
    }
}

} // namespace

int RunReplay(const AppOptions& options) {
    std::string error;
    const auto bytes = ReadFileBytes(options.replay, RecordingFormat::MaxFileBytes, error);
    if (!bytes) {
        std::fprintf(stderr, "pombel: cannot read the recording %s (%s)\n", options.replay.c_str(),
                     error.c_str());
        return ExitBadRecording;
    }
    RecordingProblem problem;
    const std::optional<Recording> recording = RecordingFormat::Parse(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), problem);
    if (!recording) {
        std::fprintf(stderr, "pombel: %s, line %d: %s\n", options.replay.c_str(), problem.line,
                     problem.message.c_str());
        return ExitBadRecording;
    }
    const RecordingHeader& header = recording->header;

    // Declared before the world, which keeps its saves in it until it goes.
    ScratchFolder scratch;
    AppOptions run = options;
    run.seed = header.seed;
    run.seedGiven = true;
    run.scene = header.scene;
    if (!options.dataDirGiven) {
        if (scratch.Path().empty()) {
            std::fprintf(stderr, "pombel: cannot make a folder for the replay's saves\n");
            return ExitFailed;
        }
        run.dataDir = scratch.Path().string();
    }

    NullWindow window(header.screen);
    World world(run.seed);
    world.AddSystem<Platform>(window);
    if (!PrepareWorld(world, run)) return ExitFailed;
    IconSnapshots::Of(world).SetEnabled(false);
    if (options.dataDirGiven && !Store(world).Entries().empty()) {
        std::fprintf(stderr,
                     "pombel: %s holds a saved game; a replay starts from the recorded one, so "
                     "give it a folder without one\n",
                     run.dataDir.c_str());
        return ExitBadRecording;
    }
    RestoreSave(world, recording->save);
    // Has to follow RestoreSave, which deletes every key the store holds and would wipe the
    // choice. Both come before Start, so the scene loads with the restored values in place.
    ApplyArenaChoice(world, header.arena);

    RoundSession session(world, window,
                         {.scene = header.scene, .seed = header.seed, .rounds = header.rounds});
    if (!session.Start()) {
        std::fprintf(stderr, "pombel: %s, line 1: there is no scene '%s'\n", options.replay.c_str(),
                     header.scene.c_str());
        return ExitBadRecording;
    }

    float step = header.step;
    size_t next = 0;
    const auto& events = recording->events;
    // Frames count from 1 and `next` only moves forward, so the events must be in frame order.
    // With events for frames 1, 1 and 3, the first pass feeds two, the second none and the third
    // one.
    while (session.Frames() < recording->frames && !session.Finished() && !world.QuitRequested()) {
        const int frame = session.NextFrame();
        for (; next < events.size() && events[next].frame == frame; ++next)
            Feed(events[next], window, step);
        session.StepFrame(step);
    }

    // A recorded autoplay stopped in the frame its last round ended.
    const bool asRecorded =
        session.Frames() == recording->frames && (header.rounds == 0 || session.Finished());
    if (!asRecorded) {
        Log::Error("Replay: {} of {} frames played and {} rounds ended; the recording did not "
                   "play back as it was recorded",
                   session.Frames(), recording->frames, session.RoundsEnded());
        std::fprintf(stderr, "pombel: the replay of %s went another way than the recorded run\n",
                     options.replay.c_str());
        return ExitFailed;
    }
    return world.QuitRequested() ? world.QuitCode() : 0;
}

} // namespace pombel
