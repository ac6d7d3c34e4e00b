#pragma once

#include <cstdint>
#include <string>

namespace pombel::server {

// A moment as a civil date and time at a fixed offset from UTC.
struct LocalMoment {
    int64_t unixMs = 0;
    int offsetSeconds = 0; // east of UTC
};

// Date and time texts of the server's answers and reports.
class TimeText {
public:
    // The moment and its offset in the server's time zone (the process's
    // TZ), for the moment `unixMs`.
    static LocalMoment InLocalZone(int64_t unixMs);
    // "2023-11-15T00:13:20.123+02:00": ISO 8601 with milliseconds and the
    // offset, which every date-time reader takes.
    static std::string Iso8601(const LocalMoment& moment);
    // "+02:00", "-03:30", "+00:00".
    static std::string Offset(int offsetSeconds);
    // "2023-11-14 22:13:20 UTC", for people reading a report.
    static std::string UtcReadable(int64_t unixMs);
    // Whole seconds, rounded down (also before 1970).
    static int64_t UnixSeconds(int64_t unixMs);
};

} // namespace pombel::server
