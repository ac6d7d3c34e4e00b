#include "server/common/TimeText.h"

#include <gtest/gtest.h>

namespace pombel::server {
namespace {

struct MomentCase {
    const char* name;
    int64_t unixMs;
    int offsetSeconds;
    const char* iso;
};

class TimeTextTest : public ::testing::TestWithParam<MomentCase> {};

TEST_P(TimeTextTest, WritesTheCivilTimeAtTheOffset) {
    EXPECT_EQ(TimeText::Iso8601({GetParam().unixMs, GetParam().offsetSeconds}), GetParam().iso);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, TimeTextTest,
    ::testing::Values(MomentCase{"Utc", 1'700'000'000'123, 0, "2023-11-14T22:13:20.123+00:00"},
                      MomentCase{"EastPastMidnight", 1'700'000'000'123, 2 * 3600,
                                 "2023-11-15T00:13:20.123+02:00"},
                      MomentCase{"WestHalfHour", 1'700'000'000'000, -(3 * 3600 + 1800),
                                 "2023-11-14T18:43:20.000-03:30"},
                      MomentCase{"Before1970", -1, 0, "1969-12-31T23:59:59.999+00:00"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace pombel::server
