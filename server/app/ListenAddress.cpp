/*
 * Splits HOST:PORT into a bare host and a number and joins them again; brackets round an IPv6 host
 * exist only in the text form, since inet_pton does not take them.
 */
#include "server/app/ListenAddress.h"

#include <arpa/inet.h>

#include <charconv>

namespace pombel::server {

namespace {

constexpr int LastPort = 65535;
constexpr unsigned LoopbackNetwork = 127; // 127.0.0.0/8: the first byte
constexpr int FirstByteShift = 24;

} // namespace

std::optional<ListenAddress> ListenAddress::Parse(std::string_view text) {
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    std::string_view host = text.substr(0, colon);
    const std::string_view portText = text.substr(colon + 1);
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') return std::nullopt;
        host = host.substr(1, host.size() - 2);
    } else if (host.find(':') != std::string_view::npos) {
        return std::nullopt; // an IPv6 address needs its brackets
    }
    // The number must fill the whole port text: "80x" stops before the end and is refused, "-1"
    // parses but falls below the range, and a number too big for an int comes back as an error.
    int port = -1;
    const auto [end, error] =
        std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (portText.empty() || error != std::errc() || end != portText.data() + portText.size() ||
        port < 0 || port > LastPort)
        return std::nullopt;
    return ListenAddress{std::string(host), port};
}

bool ListenAddress::IsLoopback() const {
    if (host == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) {
        return (ntohl(v4.s_addr) >> FirstByteShift) == LoopbackNetwork;
    }
    in6_addr v6{};
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

std::string ListenAddress::Text() const {
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

} // namespace pombel::server
