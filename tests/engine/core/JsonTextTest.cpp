/*
 * Checks the two steps by which JSON input becomes values. JsonText turns a text or a file into a
 * document, or into an error that names the problem and its place without quoting the input.
 * JsonFields then reads typed fields from such a document, leaves the caller's variable alone when
 * a value does not fit, and keeps the first problem it met. Tables of cases cover malformed texts,
 * nesting depth and number conversion.
 */
#include "engine/core/JsonText.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/JsonFields.h"
#include "tests/support/MalformedJson.h"
#include "tests/support/TempFolder.h"

namespace pombel {
namespace {

using nlohmann::json;

class MalformedText : public ::testing::TestWithParam<test::MalformedJson> {};

// A refused text leaves the document null, so no half-read content is handed on, and the message
// must not contain the word "secret".
TEST_P(MalformedText, IsRefusedWithAReasonThatQuotesNothing) {
    const JsonParseResult result = JsonText::Parse(GetParam().text);
    EXPECT_FALSE(result.Ok());
    EXPECT_FALSE(result.error.empty());
    EXPECT_TRUE(result.document.is_null());
    EXPECT_EQ(result.error.find("secret"), std::string::npos) << result.error;
}

// The label becomes part of the test name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, MalformedText, ::testing::ValuesIn(test::MalformedJsonTexts()),
                         [](const auto& info) { return info.param.label; });

// One text with the verdict expected for it. The label also names the test.
struct DepthCase {
    const char* label;
    std::string text;
    bool accepted;
};

class Depth : public ::testing::TestWithParam<DepthCase> {};

TEST_P(Depth, IsLimitedBeforeAnythingWalksTheDocument) {
    const JsonParseResult result = JsonText::Parse(GetParam().text);
    EXPECT_EQ(result.Ok(), GetParam().accepted) << result.error;
    if (!GetParam().accepted) {
        // The number is spelled out here while the cases below use MaxDepth, so a change of the
        // limit has to be made in this text too.
        EXPECT_EQ(result.error, "nested deeper than 64 levels");
    } else {
        const json copy = result.document; // walking a document at the limit is safe
        EXPECT_EQ(copy, result.document);
    }
}

// Builds objects nested depth times around the number 1. A depth of 2 gives {"a": {"a": 1}}, so
// the innermost number does not count as a level.
std::string NestedObjects(size_t depth) {
    std::string text;
    for (size_t i = 0; i < depth; ++i)
        text += R"({"a": )";
    text += "1";
    return text + std::string(depth, '}');
}

// Lists and objects are each tried at the limit and one level past it. The million levels show
// that refusing a text does not use up the stack in step with its depth.
INSTANTIATE_TEST_SUITE_P(
    Cases, Depth,
    ::testing::Values(DepthCase{"ListsAtTheLimit", test::NestedLists(JsonText::MaxDepth), true},
                      DepthCase{"ListsOneDeeper", test::NestedLists(JsonText::MaxDepth + 1), false},
                      DepthCase{"ObjectsAtTheLimit", NestedObjects(JsonText::MaxDepth), true},
                      DepthCase{"ObjectsOneDeeper", NestedObjects(JsonText::MaxDepth + 1), false},
                      DepthCase{"MillionDeep", test::NestedLists(1000000), false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(JsonText, ParsesLikeTheLibraryAndSkipsAUtf8ByteOrderMark) {
    // The last number is 2^64 - 1, the largest unsigned 64-bit value, which must not be rounded to
    // a floating-point number.
    const std::string text =
        R"({"a": [1, -2, 3.5, "x", true, null, {"b": {}}], "a2": 18446744073709551615})";
    const JsonParseResult result = JsonText::Parse(text);
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.document, json::parse(text));
    // The three bytes are the UTF-8 byte order mark. With them in front, the result must equal
    // that of the plain text.
    const JsonParseResult marked = JsonText::Parse("\xEF\xBB\xBF" + text);
    ASSERT_TRUE(marked.Ok()) << marked.error;
    EXPECT_EQ(marked.document, result.document);
    EXPECT_EQ(JsonText::Parse(R"({"k": 1, "k": 2})").document.at("k"), 2) << "the last one wins";
}

TEST(JsonText, ErrorGivesTheLineAndColumnAndTheKindOfProblem) {
    // Column 12 is the last digit of 1e400, counting from 1 on the second line. The value is
    // beyond the largest double, about 1.8e308.
    EXPECT_EQ(JsonText::Parse("{\n  \"a\": 1e400}").error,
              "parse error at line 2, column 12: number out of range");
    // The error points at the 5 in column 12, where a colon had to come. The key before it must
    // not appear in the message.
    const std::string syntax = JsonText::Parse("{\n  \"secret\" 5}").error;
    EXPECT_NE(syntax.find("parse error at line 2, column 12"), std::string::npos) << syntax;
    EXPECT_EQ(syntax.find("secret"), std::string::npos) << syntax;
    EXPECT_EQ(JsonText::Parse("  ").error, "the text is empty");
}

TEST(JsonText, ReadFileRefusesMissingAndOversizedFiles) {
    test::TempFolder dir;
    EXPECT_EQ(JsonText::ReadFile(dir / "missing.json").error, "cannot be read");
    EXPECT_EQ(JsonText::ReadFile(dir.Path()).error, "cannot be read") << "a folder";
    // Valid JSON apart from its size: the brackets make it two bytes larger than the limit, so
    // only the size can be the reason for refusal.
    const auto big = dir.Write("big.json", "[" + std::string(JsonText::MaxFileBytes, ' ') + "]");
    EXPECT_NE(JsonText::ReadFile(big).error.find("larger than"), std::string::npos);
    const auto good = dir.Write("good.json", R"({"a": 1})");
    EXPECT_EQ(JsonText::ReadFile(good).document.at("a"), 1);
}

TEST(JsonText, BriefNeverWalksIntoAValue) {
    // The deepest list the parser accepts. Brief names its kind instead of printing its content,
    // so the message stays short.
    const JsonParseResult deep = JsonText::Parse(test::NestedLists(JsonText::MaxDepth));
    EXPECT_EQ(JsonText::Brief(deep.document), "a list");
    EXPECT_EQ(JsonText::Brief(json::object({{"a", 1}})), "an object");
    EXPECT_EQ(JsonText::Brief("sqare"), "\"sqare\"");
    // One character over the limit, so the text is described and not quoted, unlike the short one
    // above.
    EXPECT_EQ(JsonText::Brief(std::string(JsonText::BriefLength + 1, 'x')), "a long text");
    EXPECT_EQ(JsonText::Brief(2.5), "2.5");
    EXPECT_EQ(JsonText::Brief(nullptr), "null");
}

// --- Typed fields --------------------------------------------------------------------------

struct NumberCase {
    const char* label;
    // For the two results below, an empty optional means that the conversion refuses the value.
    json value;
    std::optional<float> asFloat; // within -10..10
    std::optional<int> asInt;     // within -10..10
};

class Conversion : public ::testing::TestWithParam<NumberCase> {};

// Each kind of JSON value gives either a number within the range or nothing. Values outside are
// refused and not clamped: 11 gives no result, not 10.
TEST_P(Conversion, IsTotalAndKeepsToTheRange) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(JsonFields::ToFloat(c.value, -10.0f, 10.0f), c.asFloat);
    EXPECT_EQ(JsonFields::ToInt(c.value, -10, 10), c.asInt);
}

// The bounds belong to the range, so -10 passes. The range has to be checked before narrowing: cut
// down to 32 bits, the largest unsigned value would become -1 and the smallest signed one 0, both
// inside -10..10. Likewise 1e300 does not fit a float at all.
INSTANTIATE_TEST_SUITE_P(
    Values, Conversion,
    ::testing::Values(NumberCase{"Whole", 3, 3.0f, 3}, NumberCase{"Negative", -10, -10.0f, -10},
                      NumberCase{"Fraction", 2.5, 2.5f, std::nullopt},
                      NumberCase{"AboveRange", 11, std::nullopt, std::nullopt},
                      NumberCase{"BeyondFloat", 1e300, std::nullopt, std::nullopt},
                      NumberCase{"BeyondFloatNegative", -1e300, std::nullopt, std::nullopt},
                      NumberCase{"LargestUnsigned", std::numeric_limits<uint64_t>::max(),
                                 std::nullopt, std::nullopt},
                      NumberCase{"SmallestSigned", std::numeric_limits<int64_t>::min(),
                                 std::nullopt, std::nullopt},
                      NumberCase{"Text", "3", std::nullopt, std::nullopt},
                      NumberCase{"Bool", true, std::nullopt, std::nullopt},
                      NumberCase{"List", json::array({1}), std::nullopt, std::nullopt},
                      NumberCase{"Null", nullptr, std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

// One bad field does not stop the reading. The fields after it are still tried, but their problems
// do not replace the first message.
TEST(JsonFields, KeepsTheFirstProblemAndTheCallersValues) {
    const json object = json::parse(
        R"({"speed": 1e300, "count": "3", "on": 1, "name": [], "extra": 0, "fine": 2})");
    JsonFields fields(object);
    float speed = 1.0f, fine = 0.0f;
    int count = 7;
    bool on = true;
    std::string name = "kept";
    fields.Float("speed", speed, 0.0f, 100.0f);
    fields.Int("count", count, 0, 10);
    fields.Bool("on", on);
    fields.String("name", name);
    // Read after four refused fields and still stored, so fine changes from 0 to 2.
    fields.Float("fine", fine, 0.0f, 10.0f);
    // Comes after the reads, because those calls are what tells the reader which keys are known.
    fields.RejectUnknownKeys();
    EXPECT_EQ(fields.Error(), "\"speed\" is 1e+300 but must be from 0 to 100");
    EXPECT_EQ(speed, 1.0f);
    EXPECT_EQ(count, 7);
    EXPECT_TRUE(on);
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(fine, 2.0f);

    const struct {
        const char* text;
        const char* error;
    } single[] = {
        {R"({"count": "3"})", "\"count\" must be a whole number"},
        {R"({"on": 1})", "\"on\" must be true or false"},
        {R"({"name": []})", "\"name\" must be a text"},
        {R"({"speed": "fast"})", "\"speed\" must be a number"},
        {R"({"extra": 0})", "unknown field \"extra\""},
        {R"([])", "is not a JSON object"},
    };
    // Each text has a single problem, so each message is seen on its own. The fields a text leaves
    // out cause no error, or the wrong message would come first.
    for (const auto& c : single) {
        const json document = json::parse(c.text);
        JsonFields one(document);
        one.Float("speed", speed, 0.0f, 100.0f);
        one.Int("count", count, 0, 10);
        one.Bool("on", on);
        one.String("name", name);
        one.RejectUnknownKeys();
        EXPECT_EQ(one.Error(), c.error) << c.text;
    }
}

} // namespace
} // namespace pombel
