/*
 * Converts between calendar text, ticks and the shop's rotation, keeping no state of its own.
 * Parse reads the text from left to right with a shared position, checks the fields, and builds
 * ticks through Ticks. ToLocal then moves the result into the device's zone, using an offset that
 * DeviceOffsetSeconds can supply. Compute and Countdown work on plain tick counts, so their inputs
 * must share one time base.
 */
#include "game/progression/ShopClock.h"

#include <charconv>
#include <ctime>

namespace pombel {

namespace {

constexpr int64_t MaxYear = 9999;
constexpr int FractionDigits = 7; // ticks are 10^-7 s

// Days from 0001-01-01 to the date (Howard Hinnant's days_from_civil, moved
// to the year 1 epoch).
int64_t DaysSinceYearOne(int64_t year, int64_t month, int64_t day) {
    // Years are counted from March, which puts the leap day last: January 2024 belongs to year
    // 2023 here.
    year -= month <= 2 ? 1 : 0;
    // Rounds down for negative years too: -1 gives era -1 and yearOfEra 399.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    // March 1 gives 0 and February 29 gives 337 + 28 = 365.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    constexpr int64_t YearOneFromUnixEpoch = 719162; // 0001-01-01 to 1970-01-01
    // Check with 0001-01-01: year becomes 0, dayOfEra 306, and 306 - 719468 + 719162 = 0.
    return era * 146097 + dayOfEra - 719468 + YearOneFromUnixEpoch;
}

bool IsLeap(int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// `month` must be 1 to 12, as it indexes the table.
int DaysInMonth(int64_t year, int64_t month) {
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : Days[month - 1];
}

// Reads exactly `digits` decimal digits at `at`.
bool ReadNumber(std::string_view text, size_t& at, size_t digits, int64_t& value) {
    // `at` moves only on success, so a failed read leaves the position where it was.
    if (at + digits > text.size()) return false;
    for (size_t i = at; i < at + digits; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    // The digit check above matters because from_chars alone would accept a minus sign or stop
    // early at a letter.
    std::from_chars(text.data() + at, text.data() + at + digits, value);
    at += digits;
    return true;
}

// Steps over `c` if it is next; otherwise the position stays, which lets Parse use it for an
// optional colon as well.
bool Expect(std::string_view text, size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

} // namespace

int64_t ShopClock::Ticks(int year, int month, int day, int hour, int minute, int second) {
    return DaysSinceYearOne(year, month, day) * TicksPerDay + hour * TicksPerHour +
           minute * TicksPerMinute + second * TicksPerSecond;
}

std::optional<ServiceTime> ShopClock::Parse(std::string_view text, std::string& error) {
    size_t at = 0;
    int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadNumber(text, at, 4, year) || !Expect(text, at, '-') ||
        !ReadNumber(text, at, 2, month) || !Expect(text, at, '-') ||
        !ReadNumber(text, at, 2, day)) {
        error = "the date is not written as YYYY-MM-DD";
        return std::nullopt;
    }
    if (at >= text.size() || (text[at] != 'T' && text[at] != 't' && text[at] != ' ')) {
        error = "no time follows the date";
        return std::nullopt;
    }
    ++at;
    if (!ReadNumber(text, at, 2, hour) || !Expect(text, at, ':') ||
        !ReadNumber(text, at, 2, minute)) {
        error = "the time is not written as hh:mm";
        return std::nullopt;
    }
    int64_t fraction = 0;
    // Seconds may be missing, but a fraction is only looked for after them.
    if (at < text.size() && text[at] == ':') {
        ++at;
        if (!ReadNumber(text, at, 2, second)) {
            error = "the seconds are not two digits";
            return std::nullopt;
        }
        if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
            ++at;
            int digits = 0;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
                // Digits below a tick are read and dropped.
                if (digits < FractionDigits) fraction = fraction * 10 + (text[at] - '0');
                ++digits;
                ++at;
            }
            if (digits == 0) {
                error = "a decimal point has no digits after it";
                return std::nullopt;
            }
            // Scales a short fraction up to ticks: ".5" reads as 5 with one digit, and six more
            // zeros make 5,000,000 ticks, half a second.
            for (int i = digits; i < FractionDigits; ++i)
                fraction *= 10;
        }
    }
    // The month is tested before DaysInMonth uses it as an index. Hours, minutes and seconds need
    // no lower bound, since only digits were read. A leap second written as 60 is refused.
    if (year < 1 || year > MaxYear || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour > 23 || minute > 59 || second > 59) {
        error = "a field of the date or time is out of range";
        return std::nullopt;
    }
    ServiceTime time;
    time.ticks = Ticks(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day),
                       static_cast<int>(hour), static_cast<int>(minute), static_cast<int>(second)) +
                 fraction;
    if (at < text.size()) {
        const char sign = text[at];
        if (sign == 'Z' || sign == 'z') {
            ++at;
            time.hasOffset = true;
        } else if (sign == '+' || sign == '-') {
            ++at;
            int64_t offsetHours = 0, offsetMinutes = 0;
            if (!ReadNumber(text, at, 2, offsetHours)) {
                error = "the UTC offset is not written as +hh:mm";
                return std::nullopt;
            }
            // "+05" may end here; if text follows, it must be minutes, with or without the colon.
            if (at < text.size()) {
                Expect(text, at, ':');
                if (!ReadNumber(text, at, 2, offsetMinutes)) {
                    error = "the UTC offset is not written as +hh:mm";
                    return std::nullopt;
                }
            }
            constexpr int64_t MaxOffsetHours = 14;
            if (offsetHours > MaxOffsetHours || offsetMinutes > 59) {
                error = "the UTC offset is out of range";
                return std::nullopt;
            }
            // "+05:30" gives 19800 and "-05:30" gives -19800.
            const int64_t seconds = offsetHours * 3600 + offsetMinutes * 60;
            time.hasOffset = true;
            time.offsetSeconds = static_cast<int32_t>(sign == '-' ? -seconds : seconds);
        }
    }
    // Whatever the branches above did not consume ends up here, even a trailing blank.
    if (at != text.size()) {
        error = "unexpected text after the time";
        return std::nullopt;
    }
    // Valid fields can still leave the range once the offset is removed: 0001-01-01T00:00+01:00
    // lies an hour before tick 0. The upper bound is the first tick of year 10000, itself
    // excluded.
    const int64_t utc = time.UtcTicks();
    if (utc < 0 || utc >= Ticks(static_cast<int>(MaxYear) + 1, 1, 1)) {
        error = "the instant lies outside the years 1 to 9999";
        return std::nullopt;
    }
    return time;
}

int64_t ShopClock::ToLocal(const ServiceTime& time, int32_t localOffsetSeconds) {
    if (!time.hasOffset) return time.ticks;
    // "12:00+02:00" is 10:00 UTC, so a device at 3600 seconds east gets 11:00.
    return time.UtcTicks() + int64_t{localOffsetSeconds} * TicksPerSecond;
}

int32_t ShopClock::DeviceOffsetSeconds(int64_t utcTicks) {
    const int64_t unixEpoch = Ticks(1970, 1, 1);
    const std::time_t seconds = static_cast<std::time_t>((utcTicks - unixEpoch) / TicksPerSecond);
    std::tm local{};
    // If the C library cannot convert the time, the device is treated as being on UTC.
    if (!localtime_r(&seconds, &local)) return 0;
    return static_cast<int32_t>(local.tm_gmtoff);
}

int64_t ShopClock::StartOfDay(int64_t ticks) {
    // Works because tick 0 is a midnight; `ticks` must not be negative, or the remainder would
    // round up to the next midnight.
    return ticks - ticks % TicksPerDay;
}

RotationPoint ShopClock::Compute(int64_t nowTicks, int64_t firstTicks, int64_t periodTicks,
                                 int32_t setCount) {
    // `periodTicks` and `setCount` must not be zero, as both are divisors below. With a period of
    // 2 days, 4 sets and 5 days elapsed, 1 day is left and set 2 shows. At exactly 4 days the full
    // 2 days are left, not zero.
    const int64_t elapsed = nowTicks - firstTicks;
    RotationPoint point;
    // C++'s % and / already take the sign of the dividend and truncate.
    point.leftTicks = periodTicks - elapsed % periodTicks;
    point.setIndex = static_cast<int32_t>(elapsed / periodTicks) % setCount;
    return point;
}

std::string ShopClock::Countdown(int64_t ticks) {
    const int64_t hours = ticks / TicksPerHour;
    // Leftover seconds are dropped: 47 h 5 min 59 s reads "47h 5m".
    const int64_t minutes = (ticks / TicksPerMinute) % 60;
    return std::to_string(hours) + "h " + std::to_string(minutes) + "m";
}

} // namespace pombel
