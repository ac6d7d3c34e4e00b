/*
 * Turns the keys of one JSON object into typed values, writing each through an out parameter that
 * already holds its default. A keyed read goes through Find, which notes the key as asked for, and
 * then either sets the value or reports through Wrong and leaves it alone. An absent key is no
 * error and gives no message. Finish compares the object's keys with the noted ones, so it has to
 * come after the last read. The object is held by reference and must outlive the reader.
 */
#include "scenes/arena/ArenaJsonReader.h"

#include <charconv>
#include <climits>

#include "engine/core/Log.h"

namespace pombel {

namespace {

// The length must match exactly, so [1, 2, 3] is no Vec2; whole numbers and fractions both count
// as numbers.
bool IsNumbers(const nlohmann::json& v, size_t count) {
    if (!v.is_array() || v.size() != count) return false;
    for (const nlohmann::json& n : v) {
        if (!n.is_number()) return false;
    }
    return true;
}

} // namespace

void ArenaJsonReader::Float(const char* key, float& out) {
    if (const json* v = Find(key)) {
        if (v->is_number())
            out = v->get<float>();
        else
            Wrong(key, "a number");
    }
}

void ArenaJsonReader::Int(const char* key, int& out) {
    if (const json* v = Find(key)) {
        // The range is tested on the 64-bit value, before narrowing: 2147483648 is refused instead
        // of wrapping to a negative int. 3.0 is refused too, since JSON numbers with a fraction
        // part are held as floats.
        const bool fits =
            v->is_number_integer() && v->get<int64_t>() >= INT_MIN && v->get<int64_t>() <= INT_MAX;
        if (fits)
            out = v->get<int>();
        else
            Wrong(key, "a whole number");
    }
}

void ArenaJsonReader::Seed(const char* key, uint32_t& out) {
    if (const json* v = Find(key)) {
        // The parser holds whole numbers without a minus sign as unsigned, so -1 and 1.5 both fail
        // here. A json value built in code from a signed int fails as well, even a positive one.
        if (v->is_number_unsigned() && v->get<uint64_t>() <= UINT32_MAX)
            out = v->get<uint32_t>();
        else
            Wrong(key, "a whole number from 0 to 4294967295");
    }
}

void ArenaJsonReader::Bool(const char* key, bool& out) {
    if (const json* v = Find(key)) {
        if (v->is_boolean())
            out = v->get<bool>();
        else
            Wrong(key, "true or false");
    }
}

bool ArenaJsonReader::String(const char* key, std::string& out) {
    if (const json* v = Find(key)) {
        if (v->is_string()) {
            out = v->get<std::string>();
            return true;
        }
        Wrong(key, "a text");
    }
    return false;
}

void ArenaJsonReader::Color(const char* key, glm::vec4& out) {
    if (const json* v = Find(key)) {
        if (!ParseColor(*v, out)) Wrong(key, "a color \"#RRGGBB\" or \"#RRGGBBAA\"");
    }
}

void ArenaJsonReader::Color(const char* key, glm::vec3& out) {
    // Starts from the current value, so when the key is absent or wrong the copy back below
    // changes nothing.
    glm::vec4 full(out, 1.0f);
    Color(key, full);
    out = glm::vec3(full);
}

bool ArenaJsonReader::Vec2(const char* key, glm::vec2& out) {
    if (const json* v = Find(key)) {
        if (IsNumbers(*v, 2)) {
            out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
            return true;
        }
        Wrong(key, "two numbers");
    }
    return false;
}

void ArenaJsonReader::Vec3(const char* key, glm::vec3& out) {
    if (const json* v = Find(key)) {
        if (IsNumbers(*v, 3))
            out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
        else
            Wrong(key, "three numbers");
    }
}

void ArenaJsonReader::ClearFlags(const char* key, CameraClearFlags& out) {
    std::string text;
    if (!String(key, text)) return;
    // Names must match exactly, case included: "sky" is an error. A value that is not a text was
    // already reported by String.
    if (text == "Sky")
        out = CameraClearFlags::Sky;
    else if (text == "SolidColor")
        out = CameraClearFlags::SolidColor;
    else if (text == "DepthOnly")
        out = CameraClearFlags::DepthOnly;
    else if (text == "Nothing")
        out = CameraClearFlags::Nothing;
    else
        Wrong(key, "\"Sky\", \"SolidColor\", \"DepthOnly\" or \"Nothing\"");
}

void ArenaJsonReader::GroundStyle(const char* key, ArenaGroundStyle& out) {
    std::string text;
    if (!String(key, text)) return;
    if (text == "Grass")
        out = ArenaGroundStyle::Grass;
    else if (text == "Sand")
        out = ArenaGroundStyle::Sand;
    else if (text == "Tiles")
        out = ArenaGroundStyle::Tiles;
    else
        Wrong(key, "\"Grass\", \"Sand\" or \"Tiles\"");
}

const ArenaJsonReader::json* ArenaJsonReader::Object(const char* key) {
    return Typed(key, json::value_t::object, "an object");
}

const ArenaJsonReader::json* ArenaJsonReader::Array(const char* key) {
    return Typed(key, json::value_t::array, "a list");
}

void ArenaJsonReader::Finish() const {
    for (const auto& [key, value] : object.items()) {
        if (!seen.contains(key))
            Log::Warning("Arena {}: unknown key \"{}\" in {}; ignored.", arena, key, where);
    }
}

bool ArenaJsonReader::ParseColor(const json& value, glm::vec4& out) {
    if (!value.is_string()) return false;
    const std::string& text = value.get_ref<const std::string&>();
    // A '#' and three or four pairs of hex digits: 7 or 9 characters.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    glm::vec4 color{1.0f};
    // Pairs start at 1, 3, 5 and, with 9 characters, 7. With 7 characters the loop ends after blue
    // and alpha stays 1.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        unsigned channel = 0;
        const char* from = text.data() + 1 + i * 2;
        const auto [end, error] = std::from_chars(from, from + 2, channel, 16);
        // from_chars stops quietly at the first character that is no hex digit: "1G" reads as 1
        // with no error, and only the end pointer shows that the pair was bad.
        if (error != std::errc() || end != from + 2) return false;
        color[static_cast<int>(i)] = static_cast<float>(channel) / 255.0f;
    }
    // Set only once all the pairs are read, so a bad color never leaves out half changed.
    out = color;
    return true;
}

const ArenaJsonReader::json* ArenaJsonReader::Find(const char* key) {
    // Noted before the lookup and whatever the value's type, so a key with a wrong value gets its
    // error but not a second message from Finish.
    seen.insert(key);
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// Null stands for both an absent key and a wrong type; only the wrong type is logged. The pointer
// leads into the reader's object and lasts no longer than it.
const ArenaJsonReader::json* ArenaJsonReader::Typed(const char* key, json::value_t type,
                                                    const char* what) {
    const json* v = Find(key);
    if (v && v->type() != type) {
        Wrong(key, what);
        return nullptr;
    }
    return v;
}

void ArenaJsonReader::Wrong(const char* key, const char* what) const {
    Log::Error("Arena {}: \"{}\" in {} should be {}; the default is kept.", arena, key, where,
               what);
}

} // namespace pombel
