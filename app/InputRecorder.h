#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/Recording.h"

namespace pombel {

class Input;

// Writes a run's recording as it goes: the header and the saved game when
// it starts, then every pointer event the input applies, under the frame it
// is applied in, and any change of the frame step or the screen size; the
// final line when the run ends. A recording never finished (the run could
// not start) is removed.
class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Creates the file; false, with the reason, when it cannot be written.
    bool Open(const std::filesystem::path& file, std::string& error);
    bool IsOpen() const { return out.is_open(); }
    // Writes how the run starts and listens to `input` from now on.
    void Start(const RecordingHeader& header, const std::vector<StoreEntry>& save, Input& input);
    // Before the frame's input is applied: its number (from 1).
    void BeginFrame(int frame);
    // After its input, just before it is stepped: the seconds it steps and
    // the screen it is seen on.
    void BeforeStep(float step, glm::ivec2 screen);
    // The final line; false, with the reason, when the file could not be
    // written whole.
    bool Finish(int frames, std::string& error);

private:
    void Write(const RecordedEvent& event);
    void StopListening();

    std::filesystem::path path;
    std::ofstream out;
    Input* input = nullptr;
    int frame = 1;
    float step = 0.0f;
    glm::ivec2 screen{0};
    bool finished = false;
};

} // namespace pombel
