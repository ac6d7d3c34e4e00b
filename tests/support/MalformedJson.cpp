/*
 * Builds the table of broken texts on the first call and returns the same one afterwards,
 * generating the deeply nested texts instead of spelling them out.
 */
#include "tests/support/MalformedJson.h"

namespace pombel::test {

namespace {
constexpr size_t AbsurdDepth = 100000;
}

// A depth of 2 gives "[[]]".
std::string NestedLists(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

const std::vector<MalformedJson>& MalformedJsonTexts() {
    // Texts with zero bytes pass their length, since a bare literal would end at the first zero:
    // three bytes plus "secret" make 9.
    static const std::vector<MalformedJson> texts = {
        {"NumberOverflow", R"({"secret": 1e400})"},
        {"NegativeOverflow", R"({"secret": -1e400})"},
        {"DeepNesting", R"({"secret": )" + NestedLists(AbsurdDepth) + "}"},
        {"DeepAndUnclosed", std::string(AbsurdDepth, '[')},
        {"Truncated", R"({"name": "secret", "list": [1, 2)"},
        {"Empty", ""},
        {"Blank", " \n\t\r\n"},
        {"Utf16ByteOrderMark", std::string("\xFF\xFE{\0}\0", 6)},
        {"IllFormedUtf8", "{\"name\": \"secret\xC3\x28\"}"},
        {"LoneSurrogate", R"({"name": "secret\uD800"})"},
        {"TrailingText", R"({"name": "secret"} {"name": "secret"})"},
        {"BinaryBytes", std::string("\0\x01\x02secret", 9)},
    };
    return texts;
}

} // namespace pombel::test
