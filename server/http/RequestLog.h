#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pombel::server {

// One log line per request: method, path, status, bytes in and out, time
// taken. Never a body, a header value (keys travel there) or a query (an
// address could): the method and path are cut short and anything outside
// plain URL characters shows as '?', so no request can forge a log line.
//
// The HTTP library hands its logger the finished request and nothing of
// when it began, and serves each connection on one thread from start to
// end, so the start time and the body size are kept per thread between
// Begin and Line.
class RequestLog {
public:
    static constexpr size_t MaxShownLength = 64;

    // When the request line and headers have been read.
    static void Begin();
    static void CountBodyBytes(size_t bytes);
    // The line for the request that ends now; forgets its start.
    static std::string Line(std::string_view method, std::string_view path, int status,
                            size_t bytesOut);
    // `text` as a log line may show it.
    static std::string Shown(std::string_view text);
};

} // namespace pombel::server
