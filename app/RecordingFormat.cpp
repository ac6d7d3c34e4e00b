/*
 * Converts a Recording to text and back, one line per item with fields split by single spaces. The
 * line functions serve both a live recorder and Write. On the way in, a Reader walks the text
 * once, takes the header, then the saved keys, then the events in frame order, and finishes at the
 * frame count line. The first bad line stops it and is described in the caller's RecordingProblem.
 * The writing functions and the Reader share the keywords below, but the field positions are
 * spelled out on both sides and must be changed together.
 */
#include "app/RecordingFormat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include <spdlog/fmt/fmt.h>

#include "scenes/arena/ArenaCatalog.h"

namespace pombel {

namespace {

// Stands for an empty text, which would otherwise leave two spaces in a row. Escape cannot produce
// it from real text, since there a percent sign is followed by two hex digits.
constexpr const char* EmptyText = "%%";
// Escape leaves a lone "-" as it is, so an arena of that name could not be told from this mark.
constexpr const char* AsSaved = "-"; // the arena field when the run played the saved choice
constexpr const char* SaveWord = "save";
constexpr const char* IntWord = "int";
constexpr const char* TextWord = "text";
constexpr const char* StepWord = "step";
constexpr const char* ScreenWord = "screen";
constexpr const char* FramesWord = "frames";

constexpr int MaxScreenPixels = 16384;
constexpr float MaxStepSeconds = 1.0f;
// A field quoted in a message is cut here: the message stays one short line.
constexpr size_t MaxQuoted = 40;

// One table serves both directions: PhaseText looks up the name, Reader::Pointer the phase.
struct PhaseName {
    PointerEvent::Phase phase;
    const char* name;
};
constexpr std::array<PhaseName, 4> PhaseNames{{{PointerEvent::Phase::Down, "down"},
                                               {PointerEvent::Phase::Move, "move"},
                                               {PointerEvent::Phase::Up, "up"},
                                               {PointerEvent::Phase::Cancel, "cancel"}}};

// The header's fields after the name and version: keyword, then its values.
constexpr size_t HeaderFields = 15;

std::string Number(float value) {
    std::array<char, 32> text{};
    // to_chars writes the shortest text that reads back as the very same float, whatever the
    // locale: one sixtieth becomes "0.016666668". Replays depend on that exactness.
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() ? std::string(text.data(), end) : std::string("0");
}

const char* PhaseText(PointerEvent::Phase phase) {
    for (const PhaseName& entry : PhaseNames) {
        if (entry.phase == phase) return entry.name;
    }
    return "move";
}

// Spelled out as ASCII ranges because isalnum depends on the locale. The space, the line end and
// the percent sign must stay out of the list: the first two separate fields and lines, the last
// starts an escape.
bool IsKept(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '(' || c == ')';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Every single space separates, so empty fields are kept: "a  b" gives "a", "" and "b". An empty
// line gives one empty field, which is why fields[0] can be read for any line. The views point
// into the text being parsed and do not own it.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (start <= line.size()) {
        const size_t space = line.find(' ', start);
        const size_t end = space == std::string_view::npos ? line.size() : space;
        fields.push_back(line.substr(start, end - start));
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    return fields;
}

// Reads one line after another and says what is wrong with the first bad
// one; every check returns false once a problem is set.
class Reader {
public:
    // Keeps a view of the text and a reference to the problem, so both must outlive the reader.
    Reader(std::string_view text, RecordingProblem& problem) : rest(text), problem(problem) {}

    std::optional<Recording> Read();

private:
    bool NextLine();
    // Returns false so that a check can report and give up in one statement.
    bool Fail(std::string message) {
        problem = {lineNumber, std::move(message)};
        return false;
    }
    static std::string Quote(std::string_view field) {
        if (field.empty()) return "nothing";
        // Escaped so that control bytes from a damaged file cannot break up the message. The cut
        // is made before escaping, so 40 raw bytes may show as up to 120 characters.
        std::string shown = RecordingFormat::Escape(field.substr(0, MaxQuoted));
        if (field.size() > MaxQuoted) shown += "...";
        return "'" + shown + "'";
    }
    // Must pass before fields are read by index: Word, Whole, Real and Text do not check the index
    // themselves.
    bool Count(size_t wanted, const char* what) {
        if (fields.size() == wanted) return true;
        return Fail(
            fmt::format("{} needs {} fields, this one has {}", what, wanted, fields.size()));
    }
    bool Word(size_t index, const char* word) {
        if (fields[index] == word) return true;
        // Messages count fields from 1, the code from 0.
        return Fail(
            fmt::format("field {} must be \"{}\", not {}", index + 1, word, Quote(fields[index])));
    }
    template <typename T> bool Whole(size_t index, const char* what, T& value) {
        const std::string_view field = fields[index];
        // The type of value sets the range: "4294967296" is fine for a 64-bit seed but fails for
        // an int, and a minus sign fails for an unsigned type. Comparing end with the field's end
        // refuses trailing characters such as "12x".
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
        if (!field.empty() && error == std::errc() && end == field.data() + field.size())
            return true;
        return Fail(fmt::format("{} must be a whole number, not {}", what, Quote(field)));
    }
    bool Real(size_t index, const char* what, float& value) {
        const std::string_view field = fields[index];
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
        // from_chars also accepts "inf" and "nan", which no position or step may be.
        if (!field.empty() && error == std::errc() && end == field.data() + field.size() &&
            std::isfinite(value))
            return true;
        return Fail(fmt::format("{} must be a number, not {}", what, Quote(field)));
    }
    bool Text(size_t index, const char* what, std::string& value) {
        if (RecordingFormat::Unescape(fields[index], value)) return true;
        // Unescape refuses an empty field and a broken escape alike; they are told apart here only
        // to give a clearer message.
        if (fields[index].empty()) return Fail(fmt::format("{} is missing (two spaces?)", what));
        return Fail(fmt::format("{} has a broken % escape: {}", what, Quote(fields[index])));
    }
    bool Screen(size_t index, glm::ivec2& size) {
        if (!Whole(index, "the screen width", size.x) ||
            !Whole(index + 1, "the screen height", size.y))
            return false;
        if (size.x >= 1 && size.y >= 1 && size.x <= MaxScreenPixels && size.y <= MaxScreenPixels)
            return true;
        return Fail(fmt::format("a screen of {} x {} pixels is not from 1 to {}", size.x, size.y,
                                MaxScreenPixels));
    }
    bool Step(size_t index, float& seconds) {
        if (!Real(index, "the frame step", seconds)) return false;
        // Zero is allowed: such a frame passes no game time.
        if (seconds >= 0.0f && seconds <= MaxStepSeconds) return true;
        return Fail(fmt::format("a frame step of {} s is not from 0 to {}", Number(seconds),
                                Number(MaxStepSeconds)));
    }

    bool Header(RecordingHeader& header);
    bool Save(StoreEntry& entry);
    bool Event(RecordedEvent& event);
    bool Pointer(RecordedEvent& event);
    bool Final(int lastFrame, int& frames);

    std::string_view rest;
    RecordingProblem& problem;
    int lineNumber = 0;
    // Whether the current line had its line end; Final uses it to notice a cut-off file.
    bool endedWithNewline = true;
    std::string_view line;
    std::vector<std::string_view> fields;
};

bool Reader::NextLine() {
    // The line number is left alone at the end of the text, so a complaint about a missing final
    // line points at the last line read. A text that ends in a line end yields no extra empty
    // line.
    if (rest.empty()) return false;
    ++lineNumber;
    const size_t end = rest.find('\n');
    endedWithNewline = end != std::string_view::npos;
    line = rest.substr(0, end);
    rest = endedWithNewline ? rest.substr(end + 1) : std::string_view();
    // Accepts files whose line ends were turned into CR LF.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    fields = Fields(line);
    return true;
}

bool Reader::Header(RecordingHeader& header) {
    // Name, version and field count are checked in this order, so a file of another version is
    // reported as such and not as having the wrong number of fields.
    if (fields[0] != RecordingFormat::Name)
        return Fail(fmt::format("not a recording: the first line must start with \"{}\"",
                                RecordingFormat::Name));
    if (fields.size() < 2) return Fail("the header has no format version");
    int version = 0;
    if (!Whole(1, "the format version", version)) return false;
    if (version != RecordingFormat::Version)
        return Fail(fmt::format("format version {} is not one this game reads (it reads {})",
                                version, RecordingFormat::Version));
    // Fifteen fields: the name, the version, six keywords and seven values, as the screen takes
    // two.
    if (!Count(HeaderFields, "the header")) return false;
    std::string arena;
    // The chain stops at the first check that fails, so the problem names the leftmost bad field.
    if (!Word(2, "seed") || !Whole(3, "the seed", header.seed) || !Word(4, "scene") ||
        !Text(5, "the scene", header.scene) || !Word(6, "arena") || !Text(7, "the arena", arena) ||
        !Word(8, "rounds") || !Whole(9, "the rounds", header.rounds) || !Word(10, StepWord) ||
        !Step(11, header.step) || !Word(12, ScreenWord) || !Screen(13, header.screen))
        return false;
    if (header.scene.empty()) return Fail("the scene has no name");
    if (header.rounds < 0) return Fail(fmt::format("{} rounds cannot be played", header.rounds));
    // The raw field is compared, not the decoded one: "%2D" also decodes to "-", but it is looked
    // up as an arena name and not taken as the mark.
    header.arena = fields[7] == AsSaved ? std::string() : arena;
    if (!header.arena.empty() && !IsArenaName(header.arena))
        return Fail(fmt::format("there is no arena {}", Quote(header.arena)));
    return true;
}

bool Reader::Save(StoreEntry& entry) {
    if (!Count(4, "a save line")) return false;
    // The key is read ahead of the type, so a line with both wrong is reported for its key.
    if (!Text(2, "the key", entry.key)) return false;
    if (entry.key.empty()) return Fail("a saved key has no name");
    if (fields[1] == IntWord) {
        entry.type = StoreValueType::Int;
        return Whole(3, "the saved value", entry.intValue);
    }
    if (fields[1] == TextWord) {
        entry.type = StoreValueType::Text;
        return Text(3, "the saved value", entry.textValue);
    }
    return Fail(fmt::format("a saved value is \"int\" or \"text\", not {}", Quote(fields[1])));
}

bool Reader::Pointer(RecordedEvent& event) {
    if (!Count(5, "a pointer line")) return false;
    event.kind = RecordedEvent::Kind::Pointer;
    const PhaseName* phase = nullptr;
    for (const PhaseName& entry : PhaseNames) {
        if (fields[2] == entry.name) phase = &entry;
    }
    if (!phase)
        return Fail(fmt::format("a pointer goes down, moves, goes up or is cancelled, not {}",
                                Quote(fields[2])));
    event.pointer.phase = phase->phase;
    if (!Whole(1, "the pointer id", event.pointer.id) ||
        !Real(3, "the pointer's x", event.pointer.position.x) ||
        !Real(4, "the pointer's y", event.pointer.position.y))
        return false;
    const bool cancel = event.pointer.phase == PointerEvent::Phase::Cancel;
    // A cancel applies to all pointers at once, so it carries no pointer's id; the other phases
    // need a real one.
    if (cancel && event.pointer.id != Input::NoPointer)
        return Fail("a cancel lets go of every pointer: its id is 0");
    if (!cancel && event.pointer.id <= Input::NoPointer)
        return Fail(
            fmt::format("pointer id {} is not a pointer (they count from 1)", event.pointer.id));
    return true;
}

bool Reader::Event(RecordedEvent& event) {
    if (!Whole(0, "the frame", event.frame)) return false;
    if (event.frame < 1) return Fail(fmt::format("frame {} is before the first (1)", event.frame));
    // The second field tells the kinds apart. "12 step 0.05" is a step change, while "12 1 down
    // 360 640" has a pointer id in that place and falls through to Pointer.
    if (fields.size() >= 2 && fields[1] == StepWord) {
        event.kind = RecordedEvent::Kind::Step;
        return Count(3, "a step line") && Step(2, event.step);
    }
    if (fields.size() >= 2 && fields[1] == ScreenWord) {
        event.kind = RecordedEvent::Kind::Screen;
        return Count(4, "a screen line") && Screen(2, event.screen);
    }
    return Pointer(event);
}

bool Reader::Final(int lastFrame, int& frames) {
    if (!Count(2, "the final line") || !Whole(1, "the frame count", frames)) return false;
    // The count may be larger than the last event's frame, since a run can go on without input,
    // but never smaller.
    if (frames < lastFrame)
        return Fail(fmt::format("the run has {} frames, but there is input for frame {}", frames,
                                lastFrame));
    // A missing line end may mean lost digits: "frames 120" cut to "frames 12" would still read as
    // a number.
    if (!endedWithNewline) return Fail("the final line is cut short (no end of line)");
    if (!rest.empty()) {
        // The offending line has not been read yet, so the count is moved on to point at it.
        ++lineNumber;
        return Fail("nothing may follow the final line");
    }
    return true;
}

std::optional<Recording> Reader::Read() {
    Recording recording;
    if (!NextLine()) {
        // No line was read, so the number is still 0, while problems count from 1.
        lineNumber = 1;
        Fail("the file is empty");
        return std::nullopt;
    }
    if (!Header(recording.header)) return std::nullopt;
    int lastFrame = 0;
    while (NextLine()) {
        if (line.empty()) {
            Fail("an empty line");
            return std::nullopt;
        }
        // Event lines start with a frame number, so the two keywords tested here cannot be
        // mistaken for one.
        if (fields[0] == FramesWord) {
            if (!Final(lastFrame, recording.frames)) return std::nullopt;
            return recording;
        }
        if (fields[0] == SaveWord) {
            // The save describes the state before the first frame, so it may not turn up between
            // events.
            if (!recording.events.empty()) {
                Fail("the saved game comes before the first frame's input");
                return std::nullopt;
            }
            // The entry is filled in place; one left half read does no harm, because a failure
            // drops the whole recording.
            if (!Save(recording.save.emplace_back())) return std::nullopt;
            continue;
        }
        RecordedEvent& event = recording.events.emplace_back();
        if (!Event(event)) return std::nullopt;
        // Equal numbers are fine, as one frame can hold several events: 5, 5, 6 passes, 5, 4 does
        // not.
        if (event.frame < lastFrame) {
            Fail(fmt::format("frame {} comes after frame {}: frames are in order", event.frame,
                             lastFrame));
            return std::nullopt;
        }
        lastFrame = event.frame;
    }
    // Reached only when the text runs out, because a valid final line returns from inside the
    // loop.
    Fail(fmt::format("the file ends here without its final \"{} N\" line (cut off?)", FramesWord));
    return std::nullopt;
}

} // namespace

// Bytes outside the kept set become a percent sign and two upper-case hex digits: "My key" turns
// into "My%20key". It works on bytes, so a UTF-8 letter of two bytes gives two escapes.
std::string RecordingFormat::Escape(std::string_view text) {
    if (text.empty()) return EmptyText;
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string field;
    for (const char c : text) {
        // char may be signed; shifting a negative value would give a negative index into Digits.
        const auto byte = static_cast<unsigned char>(c);
        if (IsKept(byte)) {
            field += c;
        } else {
            field += '%';
            field += Digits[byte >> 4];
            field += Digits[byte & 0xF];
        }
    }
    return field;
}

bool RecordingFormat::Unescape(std::string_view field, std::string& text) {
    text.clear();
    // Tested first, because the loop below would refuse "%%" as a broken escape.
    if (field == EmptyText) return true;
    if (field.empty()) return false;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '%') {
            text += field[i];
            continue;
        }
        // Two characters must follow the percent sign. In "a%4" i is 1 and the size 3, so it
        // fails; "%41" passes and gives 4 * 16 + 1 = 65, the letter "A".
        if (i + 2 >= field.size()) return false;
        const int high = HexValue(field[i + 1]);
        const int low = HexValue(field[i + 2]);
        if (high < 0 || low < 0) return false;
        text += static_cast<char>(high * 16 + low);
        // Skips the two digits; the loop's own step then passes the percent sign.
        i += 2;
    }
    return true;
}

std::string RecordingFormat::HeaderLine(const RecordingHeader& header) {
    // The order and number of fields must match the fixed indexes in Reader::Header and its
    // HeaderFields.
    return fmt::format("{} {} seed {} scene {} arena {} rounds {} step {} screen {} {}\n", Name,
                       Version, header.seed, Escape(header.scene),
                       header.arena.empty() ? std::string(AsSaved) : Escape(header.arena),
                       header.rounds, Number(header.step), header.screen.x, header.screen.y);
}

std::string RecordingFormat::SaveLine(const StoreEntry& entry) {
    // Entries that are not Int are written as text.
    if (entry.type == StoreValueType::Int)
        return fmt::format("{} {} {} {}\n", SaveWord, IntWord, Escape(entry.key), entry.intValue);
    return fmt::format("{} {} {} {}\n", SaveWord, TextWord, Escape(entry.key),
                       Escape(entry.textValue));
}

std::string RecordingFormat::EventLine(const RecordedEvent& event) {
    switch (event.kind) {
    case RecordedEvent::Kind::Step:
        return fmt::format("{} {} {}\n", event.frame, StepWord, Number(event.step));
    case RecordedEvent::Kind::Screen:
        return fmt::format("{} {} {} {}\n", event.frame, ScreenWord, event.screen.x,
                           event.screen.y);
    case RecordedEvent::Kind::Pointer:
        break;
    }
    return fmt::format("{} {} {} {} {}\n", event.frame, event.pointer.id,
                       PhaseText(event.pointer.phase), Number(event.pointer.position.x),
                       Number(event.pointer.position.y));
}

std::string RecordingFormat::FramesLine(int frames) {
    return fmt::format("{} {}\n", FramesWord, frames);
}

std::string RecordingFormat::Write(const Recording& recording) {
    // Reader::Read insists on this order: header, saved keys, events, frame count. The events are
    // written as they stand, so they must already be in frame order to be read back.
    std::string text = HeaderLine(recording.header);
    for (const StoreEntry& entry : recording.save)
        text += SaveLine(entry);
    for (const RecordedEvent& event : recording.events)
        text += EventLine(event);
    text += FramesLine(recording.frames);
    return text;
}

std::optional<Recording> RecordingFormat::Parse(std::string_view text, RecordingProblem& problem) {
    // Cleared first, so that a problem from an earlier call does not survive a successful parse.
    problem = {};
    return Reader(text, problem).Read();
}

} // namespace pombel
