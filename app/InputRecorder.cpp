/*
 * Streams a recording to disk while the run goes on, one text line per event. Calls go Open,
 * Start, then BeginFrame and BeforeStep for each frame, then Finish. The step and screen last
 * written are remembered, so a line appears only when one of them changes.
 */
#include "app/InputRecorder.h"

#include <bit>
#include <cerrno>
#include <system_error>

#include "app/RecordingFormat.h"
#include "engine/platform/Input.h"

namespace pombel {

InputRecorder::~InputRecorder() {
    // The listener captures this object, so it must be detached before the object goes.
    StopListening();
    if (!out.is_open() || finished) return;
    // Closed first because some systems refuse to remove an open file.
    out.close();
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

bool InputRecorder::Open(const std::filesystem::path& file, std::string& error) {
    path = file;
    out.open(file, std::ios::binary | std::ios::trunc);
    if (out.is_open()) return true;
    error = std::error_code(errno, std::generic_category()).message();
    return false;
}

void InputRecorder::Start(const RecordingHeader& header, const std::vector<StoreEntry>& save,
                          Input& listened) {
    step = header.step;
    screen = header.screen;
    out << RecordingFormat::HeaderLine(header);
    for (const StoreEntry& entry : save)
        out << RecordingFormat::SaveLine(entry);
    input = &listened;
    // The frame number is read when an event arrives, so BeginFrame must run before the frame's
    // input is applied.
    input->SetPointerEventListener(
        [this](const PointerEvent& event) { Write(RecordedEvent::OfPointer(frame, event)); });
}

void InputRecorder::BeginFrame(int number) {
    frame = number;
}

void InputRecorder::BeforeStep(float seconds, glm::ivec2 size) {
    // Compared bit for bit: a replay must step exactly what was stepped.
    if (std::bit_cast<uint32_t>(seconds) != std::bit_cast<uint32_t>(step)) {
        step = seconds;
        Write(RecordedEvent::OfStep(frame, step));
    }
    if (size != screen) {
        screen = size;
        Write(RecordedEvent::OfScreen(frame, screen));
    }
}

void InputRecorder::Write(const RecordedEvent& event) {
    out << RecordingFormat::EventLine(event);
}

bool InputRecorder::Finish(int frames, std::string& error) {
    StopListening();
    out << RecordingFormat::FramesLine(frames);
    // Closing flushes the buffer, and stream errors stick, so the test below also catches a write
    // that failed earlier.
    out.close();
    finished = true;
    if (out) return true;
    error = "the file could not be written whole";
    return false;
}

void InputRecorder::StopListening() {
    if (input) input->SetPointerEventListener({});
    input = nullptr;
}

} // namespace pombel
