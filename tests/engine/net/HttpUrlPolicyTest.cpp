/*
 * Checks which URLs may be requested: https to any host, plain http only to loopback hosts. Each
 * table row goes through HttpUrlPolicy::Check, and the last test covers the form of the URL meant
 * for display.
 */
#include "engine/net/HttpUrlPolicy.h"

#include <gtest/gtest.h>

namespace pombel {
namespace {

struct UrlCase {
    const char* url;
    bool allowed;
    bool loopback;
};

TEST(HttpUrlPolicy, HttpsAnywherePlainHttpOnlyToThisMachine) {
    const UrlCase cases[] = {
        {"https://time.example.com/api/ip", true, false},
        {"https://127.0.0.1:8443/x", true, true},
        {"http://127.0.0.1:8080/x", true, true},
        {"http://127.255.255.254/", true, true},
        {"http://127.1/", true, true}, // the parser writes it out as 127.0.0.1
        {"http://localhost:9000/collect", true, true},
        {"http://LocalHost/", true, true},
        {"http://[::1]:8080/", true, true},
        {"http://[::ffff:127.0.0.1]/", true, true},
        {"HTTP://127.0.0.1/", true, true},
        {"http://example.com/", false, false},
        {"http://128.0.0.1/", false, false},
        {"http://10.0.0.1/", false, false},
        {"http://0.0.0.0/", false, false},
        {"http://[::2]/", false, false},
        {"http://localhost.example.com/", false, false},
        {"http://127.0.0.1.example.com/", false, false},
        {"http://localhost@example.com/", false, false}, // userinfo, the host is example.com
        {"ftp://127.0.0.1/file", false, true},
        {"file:///etc/passwd", false, false},
        {"not a url", false, false},
        {"", false, false},
    };
    for (const UrlCase& c : cases) {
        const HttpUrlCheck check = HttpUrlPolicy::Check(c.url);
        EXPECT_EQ(check.allowed, c.allowed) << c.url << ": " << check.error;
        // Loopback is reported apart from the verdict: the ftp URL points at this machine and is
        // still refused.
        EXPECT_EQ(check.loopback, c.loopback) << c.url;
        // An error text is present exactly when the URL is refused.
        EXPECT_EQ(check.error.empty(), c.allowed) << c.url;
    }
}

TEST(HttpUrlPolicy, DisplayFormDropsUserAndQuery) {
    const HttpUrlCheck check =
        HttpUrlPolicy::Check("https://user:pw@api.example.com:8443/v1/x?key=1");
    EXPECT_TRUE(check.allowed);
    EXPECT_EQ(check.displayUrl, "https://api.example.com:8443/v1/x");
}

} // namespace
} // namespace pombel
