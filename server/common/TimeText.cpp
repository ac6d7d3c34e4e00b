/*
 * Turns Unix milliseconds into date texts through whole seconds, using the C library's reentrant
 * calls, so that request threads share no static buffer.
 */
#include "server/common/TimeText.h"

#include <ctime>

#include <spdlog/fmt/fmt.h>

namespace pombel::server {

namespace {

constexpr int64_t MsPerSecond = 1000;
constexpr int SecondsPerMinute = 60;
constexpr int SecondsPerHour = 3600;
constexpr int FirstYear = 1900;

std::tm UtcParts(int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    return parts;
}

} // namespace

// For -1 this gives -((1 + 999) / 1000) = -1, where plain division would give 0; -1000 stays
// exactly -1.
int64_t TimeText::UnixSeconds(int64_t unixMs) {
    // Floor division, so moments before 1970 keep a positive millisecond part.
    return unixMs >= 0 ? unixMs / MsPerSecond : -((-unixMs + MsPerSecond - 1) / MsPerSecond);
}

LocalMoment TimeText::InLocalZone(int64_t unixMs) {
    const std::time_t time = static_cast<std::time_t>(UnixSeconds(unixMs));
    std::tm parts{};
    // The offset is looked up for this very moment, so in a zone with summer time it differs
    // between January and July.
    localtime_r(&time, &parts);
    return LocalMoment{unixMs, static_cast<int>(parts.tm_gmtoff)};
}

std::string TimeText::Offset(int offsetSeconds) {
    const char sign = offsetSeconds < 0 ? '-' : '+';
    // The sign is split off first, so that both parts format as positive numbers: -12600 gives
    // '-', 12600 / 3600 = 3 and 1800 / 60 = 30, so "-03:30".
    const int magnitude = offsetSeconds < 0 ? -offsetSeconds : offsetSeconds;
    return fmt::format("{}{:02}:{:02}", sign, magnitude / SecondsPerHour,
                       magnitude % SecondsPerHour / SecondsPerMinute);
}

std::string TimeText::Iso8601(const LocalMoment& moment) {
    const int64_t seconds = UnixSeconds(moment.unixMs);
    // Between 0 and 999, as the seconds are rounded down: -1 ms is second -1 plus 999 ms.
    const int64_t millis = moment.unixMs - seconds * MsPerSecond;
    // The civil time at the offset is UTC's civil time of the shifted moment.
    const std::tm parts = UtcParts(seconds + moment.offsetSeconds);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}{}", parts.tm_year + FirstYear,
                       parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                       millis, Offset(moment.offsetSeconds));
}

std::string TimeText::UtcReadable(int64_t unixMs) {
    const std::tm parts = UtcParts(UnixSeconds(unixMs));
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} UTC", parts.tm_year + FirstYear,
                       parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
}

} // namespace pombel::server
