/*
 * Checks, with literal input and expected output, how the server reads the text of a form: first
 * the rules for UTF-8 bytes, then the splitting and unescaping of a URL-encoded body, and last the
 * feedback form sent as such a body. The calls are static and the tests share no state, so they
 * can run in any order.
 */
#include <gtest/gtest.h>

#include "server/input/FeedbackForm.h"
#include "server/input/FormDecoder.h"
#include "server/input/Utf8Text.h"

namespace pombel::server {
namespace {

struct Utf8Case {
    const char* name;
    std::string text;
    std::optional<size_t> codePoints; // nothing: not well-formed
};

class Utf8TextTest : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8TextTest, CountsCodePointsOfWellFormedTextOnly) {
    EXPECT_EQ(Utf8Text::CountCodePoints(GetParam().text), GetParam().codePoints);
}

// The cases sit on the edges of UTF-8: F4 8F BF BF is U+10FFFF, the last code point, and F4 90 80
// 80 would be one more. The name becomes part of the test's name, so it must be unique and hold
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8TextTest,
    ::testing::Values(Utf8Case{"Ascii", "abc", 3}, Utf8Case{"Empty", "", 0},
                      Utf8Case{"TwoThreeFourBytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 3},
                      Utf8Case{"LastCodePoint", "\xF4\x8F\xBF\xBF", 1},
                      Utf8Case{"PastLastCodePoint", "\xF4\x90\x80\x80", std::nullopt},
                      Utf8Case{"OverlongSlash", "\xC0\xAF", std::nullopt},
                      Utf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", std::nullopt},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", std::nullopt},
                      Utf8Case{"CutShort", "a\xE2\x82", std::nullopt},
                      Utf8Case{"LoneContinuation", "\x80", std::nullopt},
                      Utf8Case{"FiveByteLead", "\xF8\x88\x80\x80\x80", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8ControlTest, LineBreaksPassOnlyWhereAllowed) {
    EXPECT_FALSE(Utf8Text::HasControl("two\nlines\r\n\tand a tab", true));
    EXPECT_TRUE(Utf8Text::HasControl("two\nlines", false));
    // The length is given because a plain literal would end at the NUL; 3 + 1 + 6 bytes make 10.
    EXPECT_TRUE(Utf8Text::HasControl(std::string("nul\0inside", 10), true));
    EXPECT_TRUE(Utf8Text::HasControl("del\x7F", true));
    // C2 85 is U+0085, a control in two bytes; C2 A0 below is U+00A0, just past that range.
    EXPECT_TRUE(Utf8Text::HasControl("c1 \xC2\x85 next line", true));
    EXPECT_FALSE(Utf8Text::HasControl("no-break\xC2\xA0space", false));
}

TEST(Utf8HeadTest, NeverCutsACodePointInHalf) {
    EXPECT_EQ(Utf8Text::Head("\xC3\xA9t\xC3\xA9", 2), "\xC3\xA9t");
    EXPECT_EQ(Utf8Text::Head("ab", 5), "ab");
    EXPECT_EQ(Utf8Text::Head("ab", 0), "");
}

TEST(Utf8PrintableTest, ShowsControlsAndMalformedBytesAsQuestionMarks) {
    EXPECT_EQ(Utf8Text::Printable("coins_1"), "coins_1");
    // The literal is split because a hex escape takes every hex digit after it, so "\xA7a" would
    // be read as one number.
    EXPECT_EQ(Utf8Text::Printable("\xC3\xA7"
                                  "a va"),
              "\xC3\xA7"
              "a va");
    EXPECT_EQ(Utf8Text::Printable("red\x1B[31m"), "red?[31m");
    // A control counts once however many bytes it has, so C2 9B gives one mark, while each byte of
    // the cut sequence below gives its own.
    EXPECT_EQ(Utf8Text::Printable("a\tb\nc\xC2\x9B"), "a?b?c?");
    EXPECT_EQ(Utf8Text::Printable("cut\xE2\x82"), "cut??");
}

TEST(FormDecoderTest, DecodesPlusEscapesAndOddPairsInOrder) {
    // The empty piece in "&&" gives no field, but "=v" gives one with an empty name. Escapes are
    // decoded after the split, so %26 stays inside its value.
    const DecodedForm form = FormDecoder::Decode("a=1+2%3D3&&flag&%C3%A9=%26&empty=&=v");
    ASSERT_TRUE(form.Ok()) << form.error;
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"a", "1 2=3"}, {"flag", ""}, {"\xC3\xA9", "&"}, {"empty", ""}, {"", "v"}};
    EXPECT_EQ(form.fields, expected);
}

TEST(FormDecoderTest, RefusesAnEscapeWithoutTwoHexDigits) {
    // In the last body the first pair is well-formed, yet no field of it may be handed out.
    for (const char* body : {"a=%", "a=%4", "a=%G1", "%zz=1", "a=1&b=%4"}) {
        const DecodedForm form = FormDecoder::Decode(body);
        EXPECT_FALSE(form.Ok()) << body;
        EXPECT_TRUE(form.fields.empty()) << body;
    }
}

TEST(FeedbackFormTest, TakesTheThreeFieldsAndIgnoresOthers) {
    const FeedbackParse form =
        FeedbackForm::Parse("version=2&message=Tab%09and%0D%0Abreak&type=Feature&email=x%40y.z");
    ASSERT_TRUE(form.Ok()) << form.error;
    EXPECT_EQ(form.entry->email, "x@y.z");
    EXPECT_EQ(form.entry->type, "Feature");
    EXPECT_EQ(form.entry->message, "Tab\tand\r\nbreak");
}

TEST(FeedbackFormTest, LimitsCountCharactersNotBytes) {
    std::string email;
    for (int i = 0; i < 255; ++i)
        email += "%E2%82%AC"; // three bytes each
    EXPECT_FALSE(FeedbackForm::Parse("email=" + email + "&type=Bug&message=x").Ok());
    // Nine characters of the body are one euro sign, so this leaves 254 characters, or 762 bytes,
    // which pass where 255 did not.
    email.resize(email.size() - 9);
    EXPECT_TRUE(FeedbackForm::Parse("email=" + email + "&type=Bug&message=x").Ok());
}

} // namespace
} // namespace pombel::server
