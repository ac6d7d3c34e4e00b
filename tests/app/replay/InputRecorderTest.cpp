#include "app/InputRecorder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/RecordingFormat.h"
#include "engine/platform/NullWindow.h"
#include "tests/support/TempFolder.h"

namespace pombel {

void PrintTo(const RecordedEvent& event, std::ostream* out) {
    *out << RecordingFormat::EventLine(event);
}

namespace {

using Phase = PointerEvent::Phase;

struct RecordedDevice : ::testing::Test {
    test::TempFolder folder;
    std::filesystem::path file = folder / "run.rec";
    NullWindow window;
    RecordingHeader header{.seed = 9, .scene = "Main", .arena = "", .rounds = 1};

    // One frame as the frame loop runs it.
    void Frame(InputRecorder& recorder, int frame, float step, glm::ivec2 screen = {540, 960}) {
        recorder.BeginFrame(frame);
        window.PollEvents();
        recorder.BeforeStep(step, screen);
    }
};

// Each event lands under the frame that applies it, in order; only changes
// of the step or the screen are written.
TEST_F(RecordedDevice, WritesEachFramesInputAndChangesAsTheyHappen) {
    const std::vector<StoreEntry> save{{"Gutos", StoreValueType::Int, 12, ""}};
    std::string error;
    {
        InputRecorder recorder;
        ASSERT_TRUE(recorder.Open(file, error)) << error;
        recorder.Start(header, save, window.GetInput());
        Frame(recorder, 1, header.step); // nothing happened
        window.PressPointer(1, {270, 480});
        window.MovePointer(1, {300, 520});
        Frame(recorder, 2, header.step);
        Frame(recorder, 3, 0.021f);
        window.GetInput().QueueReleaseAll();
        Frame(recorder, 4, 0.021f, {600, 800});
        window.PressKey(Key::A); // keys are not the player's pointer
        Frame(recorder, 5, header.step, {600, 800});
        ASSERT_TRUE(recorder.Finish(5, error)) << error;
    }
    RecordingProblem problem;
    const std::optional<Recording> read = RecordingFormat::Parse(test::ReadBytes(file), problem);
    ASSERT_TRUE(read) << problem.message;
    EXPECT_EQ(read->header, header);
    EXPECT_EQ(read->save, save);
    EXPECT_EQ(read->frames, 5);
    EXPECT_EQ(read->events,
              (std::vector<RecordedEvent>{
                  RecordedEvent::OfPointer(2, {Phase::Down, 1, {270, 480}}),
                  RecordedEvent::OfPointer(2, {Phase::Move, 1, {300, 520}}),
                  RecordedEvent::OfStep(3, 0.021f),
                  RecordedEvent::OfPointer(4, {Phase::Cancel, Input::NoPointer, {0, 0}}),
                  RecordedEvent::OfScreen(4, {600, 800}),
                  RecordedEvent::OfStep(5, header.step),
              }));
}

// A run that could not start leaves no half recording, and the input it
// listened to outlives it without calling back into it.
TEST_F(RecordedDevice, AnUnfinishedRecordingIsRemovedAndStopsListening) {
    std::string error;
    {
        InputRecorder recorder;
        ASSERT_TRUE(recorder.Open(file, error)) << error;
        recorder.Start(header, {}, window.GetInput());
        EXPECT_TRUE(std::filesystem::exists(file));
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    window.PressPointer(1, {1, 1});
    window.PollEvents();
    EXPECT_TRUE(window.GetInput().GetPointerDown(1));
}

TEST_F(RecordedDevice, AFileThatCannotBeMadeIsReported) {
    InputRecorder recorder;
    std::string error;
    EXPECT_FALSE(recorder.Open(folder / "no-such-folder" / "run.rec", error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace pombel
