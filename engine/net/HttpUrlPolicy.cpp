/*
 * Decides whether a URL may be requested, going by libcurl's parse of it rather than by the raw
 * text. Check turns away what cannot be parsed, then chooses by scheme and by whether
 * IsLoopbackHost accepts the host. The url field is filled only when the request is allowed; a
 * refusal carries its reason in error instead. Hosts are compared as text or as numeric addresses,
 * with no name lookup.
 */
#include "engine/net/HttpUrlPolicy.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cstring>
#include <memory>

#include <curl/curl.h>

namespace pombel {

namespace {

constexpr unsigned char LoopbackFirstOctet = 127;

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// A part the URL does not have, such as a port it never names, comes back as an empty string.
// libcurl allocates the text, so it is copied and then released with curl_free.
std::string Part(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return {};
    std::string copy(text);
    curl_free(text);
    return copy;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

HttpUrlCheck Refuse(std::string error) {
    HttpUrlCheck check;
    check.error = std::move(error);
    return check;
}

} // namespace

bool HttpUrlPolicy::IsLoopbackHost(std::string_view host) {
    std::string name = Lower(host);
    if (name == "localhost") return true;
    // Brackets mark an IPv6 literal, but inet_pton takes the address without them: "[::1]" is
    // tested as "::1".
    if (name.size() > 2 && name.front() == '[' && name.back() == ']') {
        name = name.substr(1, name.size() - 2);
        in6_addr address{};
        if (inet_pton(AF_INET6, name.c_str(), &address) != 1) return false;
        if (IN6_IS_ADDR_LOOPBACK(&address)) return true;
        // ::ffff:127.x.y.z is the IPv4 loopback seen through IPv6.
        return IN6_IS_ADDR_V4MAPPED(&address) && address.s6_addr[12] == LoopbackFirstOctet;
    }
    in_addr address{};
    if (inet_pton(AF_INET, name.c_str(), &address) != 1) return false;
    unsigned char octets[4];
    std::memcpy(octets, &address.s_addr, sizeof octets);
    return octets[0] == LoopbackFirstOctet;
}

HttpUrlCheck HttpUrlPolicy::Check(std::string_view url) {
    if (url.empty()) return Refuse("Refused web request: the URL is empty");
    // The parser takes a C string and would stop at the NUL, leaving the rest of the URL
    // unchecked.
    if (url.find('\0') != std::string_view::npos) {
        return Refuse("Refused web request: the URL contains a NUL byte");
    }
    std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (!parsed) return Refuse("Refused web request: out of memory");
    const std::string text(url);
    if (const CURLUcode rc = curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0);
        rc != CURLUE_OK) {
        return Refuse(std::string("Refused web request: malformed URL (") + curl_url_strerror(rc) +
                      ")");
    }
    const std::string scheme = Part(parsed.get(), CURLUPART_SCHEME);
    const std::string host = Part(parsed.get(), CURLUPART_HOST);
    const std::string port = Part(parsed.get(), CURLUPART_PORT);
    const std::string path = Part(parsed.get(), CURLUPART_PATH);

    HttpUrlCheck check;
    check.loopback = IsLoopbackHost(host);
    // The port shows only if the URL spelled it out, since Part asks libcurl for no default.
    check.displayUrl = scheme + "://" + host + (port.empty() ? "" : ":" + port) + path;
    if (scheme == "https") {
        check.allowed = true;
    } else if (scheme == "http") {
        if (!check.loopback) {
            check.error = "Refused web request to " + check.displayUrl +
                          ": plain http:// is only allowed to this machine; use https://";
            return check;
        }
        check.allowed = true;
    } else {
        check.error = "Refused web request to " + check.displayUrl + ": scheme \"" + scheme +
                      "\" is not supported; use https://";
        return check;
    }
    // Read back from the parse, so the URL handed on is the one that was checked.
    check.url = Part(parsed.get(), CURLUPART_URL);
    return check;
}

} // namespace pombel
