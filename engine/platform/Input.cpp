/*
 * Turns raw pointer, key and text events into a snapshot that stays fixed for one frame. The Queue
 * methods only append; BeginFrame then clears the previous frame's edges and replays the queue in
 * arrival order through the Apply methods, and the getters read what that left behind. Typed text
 * skips the event queue: it is checked on arrival and gathered in a string of its own, which
 * BeginFrame hands over whole. Last positions are kept apart from the live pointers, so they
 * outlast a release.
 */
#include "engine/platform/Input.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

namespace pombel {

namespace {

constexpr uint32_t MaxCodepoint = 0x10FFFF;
// D800 to DFFF is reserved for UTF-16 pairs, so no character has a code point in this range.
constexpr uint32_t SurrogateFirst = 0xD800;
constexpr uint32_t SurrogateLast = 0xDFFF;
constexpr uint32_t FirstPrintable = 0x20;
constexpr uint32_t Delete = 0x7F;

// Expects a valid code point, which QueueText ensures beforehand. The lead byte carries the length
// and the top bits, each following byte six more: U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence at `i`; returns false (and skips a byte) on a
// malformed one.
bool DecodeUtf8(std::string_view s, size_t& i, uint32_t& out) {
    const auto lead = static_cast<unsigned char>(s[i]);
    int extra = 0;
    uint32_t c = 0;
    if (lead < 0x80) {
        out = lead;
        ++i;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        c = lead & 0x07;
    } else {
        ++i;
        return false;
    }
    // The last byte of the sequence, at i + extra, must lie inside the string. For a lone "E2 82"
    // that is index 2 of size 2, so the lead is skipped here and 82 fails on the next call.
    if (i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return false;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        // Only the lead byte is skipped, so a good character right after a broken one survives: in
        // C3 41 the C3 is dropped and the 41 still decodes as "A".
        if ((b & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // The smallest code point each length may encode, indexed by the number of following bytes. C0
    // 80 decodes to 0, below 0x80, and is refused. By then `i` has moved past the whole sequence,
    // not just one byte. Surrogates and values above the maximum get through here and are dropped
    // by QueueText.
    static constexpr uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    i += extra + 1;
    if (c < minimum[extra]) return false; // overlong
    out = c;
    return true;
}

} // namespace

void Input::QueuePointerDown(int id, glm::vec2 position) {
    queue.push_back({Event::Kind::PointerDown, id, position, Key::Unknown});
}
void Input::QueuePointerMove(int id, glm::vec2 position) {
    queue.push_back({Event::Kind::PointerMove, id, position, Key::Unknown});
}
void Input::QueuePointerUp(int id, glm::vec2 position) {
    queue.push_back({Event::Kind::PointerUp, id, position, Key::Unknown});
}
void Input::QueueKeyDown(Key key) {
    queue.push_back({Event::Kind::KeyDown, 0, {}, key});
}
void Input::QueueKeyUp(Key key) {
    queue.push_back({Event::Kind::KeyUp, 0, {}, key});
}
void Input::QueueReleaseAll() {
    queue.push_back({Event::Kind::ReleaseAll, 0, {}, Key::Unknown});
}

void Input::QueuePointerEvent(const PointerEvent& event) {
    switch (event.phase) {
    case PointerEvent::Phase::Down:
        QueuePointerDown(event.id, event.position);
        break;
    case PointerEvent::Phase::Move:
        QueuePointerMove(event.id, event.position);
        break;
    case PointerEvent::Phase::Up:
        QueuePointerUp(event.id, event.position);
        break;
    // Cancel maps to ReleaseAll, so playing one back lets go of held keys as well as pointers.
    case PointerEvent::Phase::Cancel:
        QueueReleaseAll();
        break;
    }
}

void Input::SetPointerEventListener(PointerEventListener listener) {
    pointerListener = std::move(listener);
}

// The reverse of QueuePointerEvent: what the listener hears can be queued again as it is. Key
// events are not reported.
void Input::Tell(const Event& event) const {
    if (!pointerListener) return;
    switch (event.kind) {
    case Event::Kind::PointerDown:
        pointerListener({PointerEvent::Phase::Down, event.id, event.position});
        break;
    case Event::Kind::PointerMove:
        pointerListener({PointerEvent::Phase::Move, event.id, event.position});
        break;
    case Event::Kind::PointerUp:
        pointerListener({PointerEvent::Phase::Up, event.id, event.position});
        break;
    case Event::Kind::ReleaseAll:
        pointerListener({PointerEvent::Phase::Cancel, NoPointer, glm::vec2(0.0f)});
        break;
    case Event::Kind::KeyDown:
    case Event::Kind::KeyUp:
        break;
    }
}

void Input::QueueText(uint32_t codepoint) {
    if (codepoint > MaxCodepoint || (codepoint >= SurrogateFirst && codepoint <= SurrogateLast)) {
        Log::Warning("Input: dropped invalid text code point U+{:X}", codepoint);
        return;
    }
    // Control characters are keys (Backspace, Enter), not text.
    if (codepoint < FirstPrintable || codepoint == Delete) return;
    AppendUtf8(queuedText, codepoint);
}

void Input::QueueText(std::string_view utf8) {
    size_t i = 0;
    while (i < utf8.size()) {
        uint32_t c = 0;
        if (DecodeUtf8(utf8, i, c)) {
            QueueText(c);
        } else {
            Log::Warning("Input: dropped malformed UTF-8 in typed text");
        }
    }
}

void Input::BeginFrame() {
    // A released pointer stays in the list for the frame that reports its `up`; it is dropped
    // here, one frame later.
    std::erase_if(pointers, [](const Pointer& p) { return !p.held; });
    for (Pointer& p : pointers) {
        p.down = false;
        p.up = false;
        p.delta = glm::vec2(0.0f);
    }
    keyDown.fill(false);
    keyUp.fill(false);
    // After the swap `queuedText` holds the previous frame's text, which the clear discards.
    text.swap(queuedText);
    queuedText.clear();

    for (const Event& e : queue) {
        // Told before any filtering, so the listener also hears events of ignored pointers and
        // repeated downs.
        Tell(e);
        switch (e.kind) {
        case Event::Kind::PointerDown:
            ApplyPointerDown(e);
            break;
        case Event::Kind::PointerUp:
            ApplyPointerUp(e);
            break;
        case Event::Kind::PointerMove: {
            if (Ignored(e.id)) break;
            // Deltas add up over the frame: moves from x 10 to 15 and then to 12 leave a delta of
            // 2.
            if (Pointer* p = FindMutable(e.id); p && p->held) {
                p->delta += e.position - p->position;
                p->position = e.position;
            }
            // Outside the held check, so a mouse moving with no button pressed still updates
            // PointerPosition.
            Touch(e.id, e.position);
            break;
        }
        case Event::Kind::KeyDown:
            ApplyKey(e.key, true);
            break;
        case Event::Kind::KeyUp:
            ApplyKey(e.key, false);
            break;
        // Pointers end where they last were, since the event has no position. Forgetting the
        // ignored ids is harmless to later ups: ApplyPointerUp finds nothing held and returns.
        case Event::Kind::ReleaseAll: {
            for (Pointer& p : pointers) {
                if (p.held) {
                    p.held = false;
                    p.up = true;
                }
            }
            ignoredPointers.clear();
            // Starts at 1 because Index never yields 0.
            for (int k = 1; k < KeyCount; ++k) {
                if (keyHeld[k]) {
                    keyHeld[k] = false;
                    keyUp[k] = true;
                }
            }
            break;
        }
        }
    }
    queue.clear();
}

void Input::ApplyPointerDown(const Event& e) {
    if (Ignored(e.id)) return;
    Pointer* p = FindMutable(e.id);
    if (p && p->held) return; // a repeated down changes nothing
    if (!multiTouch) {
        const bool otherHeld = std::any_of(pointers.begin(), pointers.end(), [&](const Pointer& o) {
            return o.held && o.id != e.id;
        });
        if (otherHeld) {
            // Remembered until its own up, so lifting the first finger does not turn this one into
            // a live pointer halfway through its gesture.
            ignoredPointers.push_back(e.id);
            return;
        }
    }
    // An existing entry here was released earlier in the same frame. It is reused with `up` still
    // set, so the frame reports both edges, and the jump between the two positions counts into its
    // delta. A new entry starts at the event's position, which makes its delta 0.
    if (!p) {
        pointers.push_back(Pointer{});
        p = &pointers.back();
        p->id = e.id;
        p->position = e.position;
    }
    p->delta += e.position - p->position;
    p->position = e.position;
    p->pressPosition = e.position;
    p->down = true;
    p->held = true;
    Touch(e.id, e.position);
}

void Input::ApplyPointerUp(const Event& e) {
    // The up of an ignored pointer is swallowed and ends the ignoring, so the next down with this
    // id is judged afresh.
    if (auto it = std::find(ignoredPointers.begin(), ignoredPointers.end(), e.id);
        it != ignoredPointers.end()) {
        ignoredPointers.erase(it);
        return;
    }
    Pointer* p = FindMutable(e.id);
    if (!p || !p->held) return;
    p->delta += e.position - p->position;
    p->position = e.position;
    p->held = false;
    p->up = true;
    Touch(e.id, e.position);
}

// Only a change of state sets an edge, so a repeated press of a held key does nothing. A press and
// release in one frame leave both edges set and the key not held.
void Input::ApplyKey(Key key, bool pressed) {
    const int i = Index(key);
    if (i < 0) return;
    if (pressed && !keyHeld[i]) {
        keyHeld[i] = true;
        keyDown[i] = true;
    } else if (!pressed && keyHeld[i]) {
        keyHeld[i] = false;
        keyUp[i] = true;
    }
}

bool Input::Ignored(int id) const {
    return std::find(ignoredPointers.begin(), ignoredPointers.end(), id) != ignoredPointers.end();
}

// The result points into `pointers` and is invalid once an entry is added or erased.
Pointer* Input::FindMutable(int id) {
    for (Pointer& p : pointers) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

// Keeps one entry per id ever seen and removes none, which is how a position can still be read
// after the release.
void Input::Touch(int id, glm::vec2 position) {
    for (auto& [known, where] : lastPositions) {
        if (known == id) {
            where = position;
            return;
        }
    }
    lastPositions.emplace_back(id, position);
}

const Pointer* Input::FindPointer(int id) const {
    for (const Pointer& p : pointers) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

bool Input::GetPointerDown(int id) const {
    const Pointer* p = FindPointer(id);
    return p && p->down;
}
bool Input::GetPointer(int id) const {
    const Pointer* p = FindPointer(id);
    return p && p->held;
}
bool Input::GetPointerUp(int id) const {
    const Pointer* p = FindPointer(id);
    return p && p->up;
}

glm::vec2 Input::PointerPosition(int id) const {
    for (const auto& [known, where] : lastPositions) {
        if (known == id) return where;
    }
    return glm::vec2(0.0f);
}

bool Input::AnyPointerDown() const {
    return std::any_of(pointers.begin(), pointers.end(), [](const Pointer& p) { return p.down; });
}
bool Input::AnyPointerHeld() const {
    return PointerCount() > 0;
}
// Counts held entries rather than taking the list's size, because pointers released this frame are
// still in it.
int Input::PointerCount() const {
    return static_cast<int>(
        std::count_if(pointers.begin(), pointers.end(), [](const Pointer& p) { return p.held; }));
}

bool Input::AnyKeyDown() const {
    return std::any_of(keyDown.begin(), keyDown.end(), [](bool b) { return b; });
}

// Two keys for the same side count once and opposite sides cancel: Left with A gives -1, Left with
// D gives 0.
float Input::GetAxis(std::string_view axis) const {
    const auto pair = [this](Key negA, Key negB, Key posA, Key posB) {
        const float negative = (GetKey(negA) || GetKey(negB)) ? 1.0f : 0.0f;
        const float positive = (GetKey(posA) || GetKey(posB)) ? 1.0f : 0.0f;
        return positive - negative;
    };
    if (axis == "Horizontal") return pair(Key::Left, Key::A, Key::Right, Key::D);
    if (axis == "Vertical") return pair(Key::Down, Key::S, Key::Up, Key::W);
    // One flag serves all names, so only the first unknown axis is logged.
    if (!warnedAxis) {
        warnedAxis = true;
        Log::Error("Input: unknown axis \"{}\"", axis);
    }
    return 0.0f;
}

} // namespace pombel
