/*
 * Checks which URLs LinkOpener accepts, the argument list it builds from them and how Open reports
 * a refusal, a failed start and a success. The opener program can be passed to the constructor,
 * which lets the tests start something other than a browser.
 */
#include "engine/platform/LinkOpener.h"

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"

namespace pombel {
namespace {

TEST(LinkOpener, AcceptsOnlyAbsoluteWebLinks) {
    struct Case {
        const char* url;
        bool accepted;
    };
    const Case cases[] = {
        {"https://example.org", true},
        {"http://example.org/path?q=1#top", true},
        {"HTTPS://Example.org/", true},
        {"https://example.org/$(reboot)", true}, // harmless: never seen by a shell
        {"", false},
        {"example.org", false},
        {"ftp://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nnext", false},
        {"-https://example.org", false},
        {" https://example.org", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinkOpener::IsWebLink(c.url), c.accepted) << c.url;
}

TEST(LinkOpener, PassesTheUrlAsOneArgumentToTheOpenerItself) {
    const LinkOpener opener;
    const std::string url = "https://example.org/a;b&c|d'e\"f`g$(h)";
    const auto args = opener.BuildArguments(url);
    ASSERT_TRUE(args.has_value());
    // The URL stays one unaltered element, with its quotes and shell characters neither escaped
    // nor split.
    EXPECT_EQ(*args, (std::vector<std::string>{"xdg-open", url}));
}

TEST(LinkOpener, RefusesOtherSchemesWithAnErrorAndSpawnsNothing) {
    LogCapture log;
    LinkOpener opener("program-that-must-not-run");
    EXPECT_FALSE(opener.BuildArguments("file:///etc/passwd").has_value());
    EXPECT_FALSE(opener.Open("mailto:someone@example.org"));
    // One error for each refused call, whether it only builds the arguments or tries to open.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "only http and https"));
}

TEST(LinkOpener, ReportsAnOpenerThatCannotStart) {
    LogCapture log;
    LinkOpener opener("pombel-no-such-opener");
    EXPECT_FALSE(opener.Open("https://example.org"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "cannot start pombel-no-such-opener"));
}

TEST(LinkOpener, StartsAProgramFoundOnThePath) {
    // Needs a program named true on the search path of the machine that runs the test.
    LinkOpener opener("true"); // ignores its argument and exits
    EXPECT_TRUE(opener.Open("https://example.org"));
}

} // namespace
} // namespace pombel
