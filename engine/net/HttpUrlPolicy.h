#pragma once

#include <string>
#include <string_view>

namespace pombel {

// The outcome of checking a URL before anything is sent.
struct HttpUrlCheck {
    bool allowed = false;
    bool loopback = false;  // the host is this machine
    std::string url;        // normalised form, handed to the transport
    std::string displayUrl; // scheme://host[:port]/path, safe to log (no query, no user)
    std::string error;      // why it was refused
};

// Which URLs the game may talk to: https:// anywhere (certificates are
// checked), plain http:// only to this machine (127.0.0.0/8, localhost,
// [::1]), where nothing crosses a network. Everything else is refused before
// a connection is made.
class HttpUrlPolicy {
public:
    static HttpUrlCheck Check(std::string_view url);
    // `host` as it appears in a URL: "localhost", "127.0.0.1", "[::1]".
    static bool IsLoopbackHost(std::string_view host);
};

} // namespace pombel
