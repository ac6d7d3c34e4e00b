#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/AppOptions.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/store/KeyValueStore.h"

namespace pombel {

// How a recorded run started: enough to start the same run again.
struct RecordingHeader {
    uint64_t seed = 0;
    std::string scene;              // the run's first scene
    std::string arena;              // what --arena set; empty: the run played the saved choice
    int rounds = 0;                 // > 0: the runner loaded the scene again after each round's end
                                    // until this many had ended; 0: the game's own flow went on
    float step = HeadlessFrameStep; // seconds per frame until a step line changes it
    glm::ivec2 screen = WindowSettings{}.size; // framebuffer pixels

    bool operator==(const RecordingHeader&) const = default;
};

// One line of a frame: a pointer event, or a change of the frame step or of
// the screen size from that frame on.
struct RecordedEvent {
    enum class Kind : uint8_t { Pointer, Step, Screen };
    Kind kind = Kind::Pointer;
    int frame = 1; // 1 is the first frame the run stepped
    PointerEvent pointer;
    float step = 0.0f;
    glm::ivec2 screen{0};

    static RecordedEvent OfPointer(int frame, const PointerEvent& pointer) {
        RecordedEvent event;
        event.frame = frame;
        event.pointer = pointer;
        return event;
    }
    static RecordedEvent OfStep(int frame, float seconds) {
        RecordedEvent event;
        event.kind = Kind::Step;
        event.frame = frame;
        event.step = seconds;
        return event;
    }
    static RecordedEvent OfScreen(int frame, glm::ivec2 size) {
        RecordedEvent event;
        event.kind = Kind::Screen;
        event.frame = frame;
        event.screen = size;
        return event;
    }

    bool operator==(const RecordedEvent&) const = default;
};

// A whole recording as read from or written to its file.
struct Recording {
    RecordingHeader header;
    std::vector<StoreEntry> save;      // the saved game the run started from
    std::vector<RecordedEvent> events; // in the order they happened
    int frames = 0;                    // frames the run stepped in all

    bool operator==(const Recording&) const = default;
};

} // namespace pombel
