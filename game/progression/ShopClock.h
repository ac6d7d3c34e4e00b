#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pombel {

// A date and time read from the time service's "datetime" text.
struct ServiceTime {
    int64_t ticks = 0;         // as written: 100 ns units since 0001-01-01 00:00
    bool hasOffset = false;    // a "Z" or "+hh:mm" was written after the time
    int32_t offsetSeconds = 0; // the written offset east of UTC
    // The same instant in UTC (`ticks` itself when no offset was written).
    int64_t UtcTicks() const { return ticks - int64_t{offsetSeconds} * 10'000'000; }
};

// Where a rotating row stands: the set on display (may be negative, see
// Compute) and the time left until the row changes.
struct RotationPoint {
    int32_t setIndex = 0;
    int64_t leftTicks = 0;
};

// The shop's clock: date-time ticks (100 ns since 0001-01-01 00:00), the
// parse of the time service's answer, and the rotation arithmetic of the
// offer rows.
class ShopClock {
public:
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    // Ticks of a calendar date and time (proleptic Gregorian); nothing is checked.
    static int64_t Ticks(int year, int month, int day, int hour = 0, int minute = 0,
                         int second = 0);
    // "YYYY-MM-DD" then "T" or a blank, "hh:mm[:ss[.fraction]]", then
    // optionally "Z", "+hh:mm", "+hhmm" or "+hh" (or "-"). Anything else,
    // or a field out of range, gives nothing and the reason in `error`.
    static std::optional<ServiceTime> Parse(std::string_view text, std::string& error);
    // The device's local time for a parsed time: an instant with an offset
    // is moved into the local zone (`localOffsetSeconds` east of UTC at that
    // instant); a time written without one is taken as local already.
    static int64_t ToLocal(const ServiceTime& time, int32_t localOffsetSeconds);
    // The device zone's offset east of UTC at a UTC instant, from the C library.
    static int32_t DeviceOffsetSeconds(int64_t utcTicks);

    // Midnight at the start of the ticks' calendar day.
    static int64_t StartOfDay(int64_t ticks);
    // E = now - first; left = period - (E rem period), the remainder taking
    // the sign of E; set = (E / period, truncated toward zero, 32 bits) rem
    // setCount, so a time before the first day gives a negative set once E
    // lies a whole period or more below zero.
    static RotationPoint Compute(int64_t nowTicks, int64_t firstTicks, int64_t periodTicks,
                                 int32_t setCount);
    // "47h 5m": whole hours of `ticks` (beyond 24 too), then its minutes
    // component without a leading zero.
    static std::string Countdown(int64_t ticks);
};

} // namespace pombel
