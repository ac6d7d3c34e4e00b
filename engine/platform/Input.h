#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/platform/Key.h"

namespace pombel {

// One pointer (the mouse or a finger) as seen in the current frame.
// Positions are pixels of the framebuffer, origin bottom-left, y up.
struct Pointer {
    int id = 0;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f}; // where it last went down
    glm::vec2 delta{0.0f};         // movement during this frame
    bool down = false;             // went down during this frame
    bool held = false;             // is down at the end of this frame
    bool up = false;               // went up during this frame
};

// One raw pointer event as a backend queues it. Cancel lets go of
// everything held (the window lost focus); its id and position are unused.
struct PointerEvent {
    enum class Phase : uint8_t { Down, Move, Up, Cancel };
    Phase phase = Phase::Move;
    int id = 0;
    glm::vec2 position{0.0f};

    bool operator==(const PointerEvent&) const = default;
};

// Per-frame input state. A backend queues raw events as they arrive; the
// frame loop calls BeginFrame once per frame, which applies them in order.
// Edge flags are exact: a press and a release that both arrive between two
// frames report down and up in the same frame (held is then false).
//
// Pointer ids: the mouse's left button is pointer 1; fingers are numbered
// from 1 upward in the order the platform reports them. Id 0 is never a live
// pointer, so game code may use 0 as "no pointer".
class Input {
public:
    static constexpr int MousePointerId = 1;
    static constexpr int NoPointer = 0;

    // Backend side: events queued for the next BeginFrame.
    void QueuePointerDown(int id, glm::vec2 position);
    void QueuePointerMove(int id, glm::vec2 position);
    void QueuePointerUp(int id, glm::vec2 position);
    void QueueKeyDown(Key key);
    void QueueKeyUp(Key key);
    void QueueText(uint32_t codepoint); // invalid code points are dropped with a warning
    void QueueText(std::string_view utf8);
    // Releases everything held (focus lost): ups arrive next frame.
    void QueueReleaseAll();
    // Any of the pointer events above, as a recording holds it.
    void QueuePointerEvent(const PointerEvent& event);

    // Hears every pointer event BeginFrame applies, in order, just before it
    // is applied: what a recording needs to play the same frames again. One
    // listener at a time; an empty function removes it. It must not queue
    // input itself (BeginFrame is walking the queue).
    using PointerEventListener = std::function<void(const PointerEvent&)>;
    void SetPointerEventListener(PointerEventListener listener);

    // Applies the queued events; the results stay until the next call.
    void BeginFrame();

    // Pointers: every pointer that is held or changed in this frame, in the
    // order they went down.
    const std::vector<Pointer>& Pointers() const { return pointers; }
    const Pointer* FindPointer(int id) const;
    bool GetPointerDown(int id = MousePointerId) const;
    bool GetPointer(int id = MousePointerId) const; // held
    bool GetPointerUp(int id = MousePointerId) const;
    // Last known position of a pointer (the mouse moves without a press).
    glm::vec2 PointerPosition(int id = MousePointerId) const;
    // Any pointer went down / is held / went up this frame.
    bool AnyPointerDown() const;
    bool AnyPointerHeld() const;
    int PointerCount() const; // held pointers

    // Off: only the first pointer that goes down is seen until it is
    // released; others are ignored for their whole life.
    void SetMultiTouchEnabled(bool enabled) { multiTouch = enabled; }
    bool MultiTouchEnabled() const { return multiTouch; }

    // Keyboard.
    bool GetKeyDown(Key key) const { return Index(key) >= 0 && keyDown[Index(key)]; }
    bool GetKey(Key key) const { return Index(key) >= 0 && keyHeld[Index(key)]; }
    bool GetKeyUp(Key key) const { return Index(key) >= 0 && keyUp[Index(key)]; }
    bool AnyKeyDown() const;

    // "Horizontal" (left/A -1, right/D +1) and "Vertical" (down/S -1,
    // up/W +1); an unknown axis logs an error once and reads 0.
    float GetAxis(std::string_view axis) const;

    // UTF-8 text typed during this frame (for input fields).
    const std::string& TextTyped() const { return text; }

private:
    struct Event {
        enum class Kind : uint8_t {
            PointerDown,
            PointerMove,
            PointerUp,
            KeyDown,
            KeyUp,
            ReleaseAll
        };
        Kind kind;
        int id = 0;
        glm::vec2 position{0.0f};
        Key key = Key::Unknown;
    };

    static int Index(Key key) {
        const int i = static_cast<int>(key);
        return i > 0 && i < KeyCount ? i : -1;
    }
    void Tell(const Event& event) const; // to the pointer event listener
    Pointer* FindMutable(int id);
    void Touch(int id, glm::vec2 position); // remembers the last position
    bool Ignored(int id) const;
    void ApplyPointerDown(const Event& event);
    void ApplyPointerUp(const Event& event);
    void ApplyKey(Key key, bool pressed);

    std::vector<Event> queue;
    std::string queuedText;
    PointerEventListener pointerListener;

    std::vector<Pointer> pointers;
    std::vector<std::pair<int, glm::vec2>> lastPositions;
    std::vector<int> ignoredPointers; // multi-touch off: extra fingers
    bool multiTouch = true;

    std::array<bool, KeyCount> keyDown{};
    std::array<bool, KeyCount> keyHeld{};
    std::array<bool, KeyCount> keyUp{};
    std::string text;
    mutable bool warnedAxis = false;
};

} // namespace pombel
