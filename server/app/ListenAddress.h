#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pombel::server {

// Where the server listens: "127.0.0.1:8470", "[::1]:0" (port 0 picks a
// free one), "localhost:8470".
struct ListenAddress {
    std::string host;
    int port = 0;

    // Nothing for a text that is not HOST:PORT with a port from 0 to 65535.
    static std::optional<ListenAddress> Parse(std::string_view text);
    // Only this machine can reach it.
    bool IsLoopback() const;
    // "127.0.0.1:8470", "[::1]:8470".
    std::string Text() const;
};

} // namespace pombel::server
