/*
 * Checks how form fields are escaped byte by byte and joined into one request body.
 */
#include "engine/net/WebForm.h"

#include <gtest/gtest.h>

namespace pombel {
namespace {

TEST(WebForm, EscapesEachByteAsABrowserFormDoes) {
    // The row with the zero byte passes an explicit length of 3, because a plain literal would end
    // at the zero.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"AZaz09", "AZaz09"},
        {"*-._", "*-._"},
        {" ", "+"},
        {"~!'()", "%7E%21%27%28%29"},
        {"&=+%#?/", "%26%3D%2B%25%23%3F%2F"},
        {"\r\n\t", "%0D%0A%09"},
        {"\xC3\xA9", "%C3%A9"},
        {std::string("a\0b", 3), "a%00b"},
    };
    for (const auto& [text, encoded] : cases) {
        EXPECT_EQ(WebForm::EncodeComponent(text), encoded) << text;
    }
}

TEST(WebForm, KeepsFieldOrderAndEscapesNamesToo) {
    WebForm form;
    // An empty value keeps its equals sign, giving "email=".
    form.Add("email", "").Add("a b", "c&d").Add("type", "Bug");
    EXPECT_EQ(form.Encode(), "email=&a+b=c%26d&type=Bug");
    EXPECT_EQ(WebForm().Encode(), "");
}

} // namespace
} // namespace pombel
