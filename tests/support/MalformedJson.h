#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pombel::test {

// A whole file's text that no loader may accept, with a name for the test.
struct MalformedJson {
    std::string label;
    std::string text;
};

// Numbers beyond a double, 100,000-deep nesting (closed and not), truncated,
// empty and blank text, a UTF-16 byte order mark, ill-formed UTF-8, a lone
// surrogate, trailing text and binary bytes. Strings in them hold the word
// "secret": an error message must never quote it.
const std::vector<MalformedJson>& MalformedJsonTexts();

// `depth` lists inside each other: "[[[...]]]".
std::string NestedLists(size_t depth);

} // namespace pombel::test
