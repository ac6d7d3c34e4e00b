/*
 * Builds a request's log line from a start time and a byte count held in a thread-local record.
 * Begin resets the record, CountBodyBytes adds to it, and Line reads and then clears it, so for
 * one request they must run in that order on the same thread.
 */
#include "server/http/RequestLog.h"

#include <chrono>
#include <optional>

#include <spdlog/fmt/fmt.h>

namespace pombel::server {

namespace {

using Clock = std::chrono::steady_clock;

struct Pending {
    std::optional<Clock::time_point> start;
    size_t bytesIn = 0;
};

thread_local Pending pending;

bool IsShownAsIs(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
           c == '-' || c == '_' || c == '.' || c == '~';
}

} // namespace

void RequestLog::Begin() {
    // Replacing the whole record also drops bytes counted for an earlier request that did not get
    // as far as Line.
    pending = Pending{Clock::now(), 0};
}

void RequestLog::CountBodyBytes(size_t bytes) {
    pending.bytesIn += bytes;
}

std::string RequestLog::Shown(std::string_view text) {
    std::string shown;
    // The limit counts bytes: a 70-byte path shows 64 characters and then "...".
    for (size_t i = 0; i < text.size() && i < MaxShownLength; ++i)
        shown += IsShownAsIs(text[i]) ? text[i] : '?';
    if (text.size() > MaxShownLength) shown += "...";
    return shown.empty() ? "-" : shown;
}

std::string RequestLog::Line(std::string_view method, std::string_view path, int status,
                             size_t bytesOut) {
    // A request refused before routing (a garbled request line) never began.
    const double ms =
        pending.start
            ? std::chrono::duration<double, std::milli>(Clock::now() - *pending.start).count()
            : 0.0;
    const std::string line = fmt::format("{} {} {} in {} B out {} B {:.1f} ms", Shown(method),
                                         Shown(path), status, pending.bytesIn, bytesOut, ms);
    // Otherwise a request on this thread that skips Begin would be timed from this one's start.
    pending = Pending{};
    return line;
}

} // namespace pombel::server
