/*
 * Pins the tick arithmetic the shop rests on: dates to ticks, the rotation of two rows of sets,
 * the countdown text and the reading of date texts. The rotation and parse tests are driven by
 * tables, whose rows hold an input and the values worked out for it by hand. The clock functions
 * are called with explicit times, never with the machine's own, so results do not depend on when
 * or where the tests run.
 */
#include "game/progression/ShopClock.h"

#include <string>

#include <gtest/gtest.h>

namespace pombel {
namespace {

constexpr int64_t Hour = ShopClock::TicksPerHour;
constexpr int64_t Minute = ShopClock::TicksPerMinute;
// The two rows turn at different speeds but wrap together: 4 sets of 48 h and 8 sets of 24 h both
// make 192 h, eight days.
constexpr int64_t Featured = 48 * Hour;
constexpr int64_t Regular = 24 * Hour;

TEST(ShopClockTicks, CountFromTheFirstDayOfYearOne) {
    EXPECT_EQ(ShopClock::Ticks(1, 1, 1), 0);
    // The well-known tick count of the Unix epoch.
    EXPECT_EQ(ShopClock::Ticks(1970, 1, 1), 621355968000000000);
    // 2024 is a leap year, so 29 February lies between the two dates and the gap is two days.
    EXPECT_EQ(ShopClock::Ticks(2024, 3, 1) - ShopClock::Ticks(2024, 2, 28), 2 * 24 * Hour);
    EXPECT_EQ(ShopClock::StartOfDay(ShopClock::Ticks(2026, 3, 10, 15, 30)),
              ShopClock::Ticks(2026, 3, 10));
}

// One moment, given as its distance from the first day, with the set and the remaining ticks
// expected for both rows.
struct RotationCase {
    const char* name;
    int64_t elapsed; // now - first day
    int32_t featuredSet;
    int64_t featuredLeft;
    int32_t regularSet;
    int64_t regularLeft;
};

// The set is the number of whole periods passed, wrapped by the set count, and the time left is
// the period minus the remainder. At 73 h the featured row has 73 / 48 = 1 with 25 h over, so 23 h
// are left; the regular row has 73 / 24 = 3 with 1 h over, also 23 h. Division cuts towards zero,
// so -72 h gives -1 with -24 h over, and 48 + 24 = 72 h left.
const RotationCase RotationCases[] = {
    {"FirstDay", 15 * Hour + 30 * Minute, 0, 32 * Hour + 30 * Minute, 0, 8 * Hour + 30 * Minute},
    {"AtTheFirstInstant", 0, 0, Featured, 0, Regular},
    {"ExactlyOneRegularPeriod", Regular, 0, Regular, 1, Regular},
    {"ExactlyOneFeaturedPeriod", Featured, 1, Featured, 2, Regular},
    {"SeventyThreeHours", 73 * Hour, 1, 23 * Hour, 3, 23 * Hour},
    {"ThirtyTwoDaysWrapBothRows", 768 * Hour, 0, Featured, 0, Regular},
    // Before the first day the remainder is negative, so more than a period is left...
    {"AnHourEarly", -Hour, 0, 49 * Hour, 0, 25 * Hour},
    // ... and once a whole period lies below zero the set itself is negative.
    {"ADayEarly", -Regular, 0, Featured + Regular, -1, Regular},
    {"ThreeDaysEarly", -72 * Hour, -1, Featured + Regular, -3, Regular},
};

class ShopRotation : public ::testing::TestWithParam<RotationCase> {};

TEST_P(ShopRotation, PicksTheSetAndTheTimeLeft) {
    const RotationCase& c = GetParam();
    const int64_t first = ShopClock::Ticks(2026, 3, 10);
    const RotationPoint featured = ShopClock::Compute(first + c.elapsed, first, Featured, 4);
    const RotationPoint regular = ShopClock::Compute(first + c.elapsed, first, Regular, 8);
    EXPECT_EQ(featured.setIndex, c.featuredSet);
    EXPECT_EQ(featured.leftTicks, c.featuredLeft);
    EXPECT_EQ(regular.setIndex, c.regularSet);
    EXPECT_EQ(regular.leftTicks, c.regularLeft);
}

INSTANTIATE_TEST_SUITE_P(Elapsed, ShopRotation, ::testing::ValuesIn(RotationCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Hours are not folded into days: 73 h stays "73h".
TEST(ShopCountdown, WholeHoursThenMinutesWithoutALeadingZero) {
    EXPECT_EQ(ShopClock::Countdown(47 * Hour + 5 * Minute), "47h 5m");
    EXPECT_EQ(ShopClock::Countdown(32 * Hour + 30 * Minute), "32h 30m");
    EXPECT_EQ(ShopClock::Countdown(Featured), "48h 0m");
    // Seconds never round a minute up.
    EXPECT_EQ(ShopClock::Countdown(59 * Minute + 59 * ShopClock::TicksPerSecond), "0h 59m");
    EXPECT_EQ(ShopClock::Countdown(73 * Hour), "73h 0m");
}

struct ParseCase {
    const char* name;
    const char* text;
    int64_t utc; // the instant, in UTC
    bool hasOffset;
};

// The rows below are offsets from this instant, so it has to be defined above them.
const int64_t Noon = ShopClock::Ticks(2026, 3, 10, 12, 0);

const ParseCase ParseCases[] = {
    {"ZuluWithFraction", "2026-03-10T12:00:00.1234567Z", Noon + 1234567, true},
    {"FractionBelowATick", "2026-03-10T12:00:00.123456789+00:00", Noon + 1234567, true},
    {"EastOfUtc", "2026-03-10T14:30:00+02:30", Noon, true},
    {"WestOfUtc", "2026-03-10T07:00:00-05:00", Noon, true},
    {"CompactOffset", "2026-03-10T13:00:00+0100", Noon, true},
    {"HoursOnlyOffset", "2026-03-10T13:00:00+01", Noon, true},
    {"BlankSeparatorNoSeconds", "2026-03-10 12:00", Noon, false},
    {"OffsetCrossesMidnight", "2026-03-11T01:00:00+13:00", Noon, true},
};

class ShopTimeParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ShopTimeParse, ReadsTheInstantAndItsOffset) {
    const ParseCase& c = GetParam();
    std::string error;
    const std::optional<ServiceTime> time = ShopClock::Parse(c.text, error);
    ASSERT_TRUE(time) << error;
    EXPECT_EQ(time->UtcTicks(), c.utc);
    EXPECT_EQ(time->hasOffset, c.hasOffset);
}

INSTANTIATE_TEST_SUITE_P(Texts, ShopTimeParse, ::testing::ValuesIn(ParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The less obvious refusals are an hour of 24, an offset of 15 hours, and the last text, whose
// offset moves it to 23:30 on the day before tick 0.
TEST(ShopTimeParse, RefusesWhatIsNotADateTime) {
    const char* bad[] = {"",
                         "yesterday",
                         "2026-03-10",
                         "2026-02-30T12:00:00Z",
                         "2026-03-10T24:00:00Z",
                         "2026-03-10T12:00:00+15:00",
                         "2026-03-10T12:00:00Z trailing",
                         "2026-03-10T12:00:00.",
                         "0001-01-01T00:30:00+01:00"};
    for (const char* text : bad) {
        // A fresh string for each text, so a message left by an earlier one cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(ShopClock::Parse(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// Both texts show the same wall time and both calls get the same zone, so only the presence of a
// written offset decides whether the hour is added.
TEST(ShopTimeParse, MovesAnInstantWithAnOffsetIntoTheLocalZone) {
    std::string error;
    const ServiceTime written = *ShopClock::Parse("2026-03-10T23:30:00+00:00", error);
    // Written in UTC, shown an hour east: the next day already.
    EXPECT_EQ(ShopClock::ToLocal(written, 3600), ShopClock::Ticks(2026, 3, 11, 0, 30));
    // No offset written: the time is the local one as it stands.
    const ServiceTime local = *ShopClock::Parse("2026-03-10T23:30:00", error);
    EXPECT_EQ(ShopClock::ToLocal(local, 3600), ShopClock::Ticks(2026, 3, 10, 23, 30));
}

} // namespace
} // namespace pombel
