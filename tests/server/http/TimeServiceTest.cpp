#include <ctime>

#include <chrono>
#include <cstdio>
#include <optional>

#include <nlohmann/json.hpp>

#include "tests/server/http/ServerFixture.h"

namespace pombel::server::test {
namespace {

constexpr const char* Path = "/api/ip";
constexpr int64_t Day = 24 * 3600;
constexpr int64_t Slack = 300; // "near now": a slow machine, never a time zone

struct ParsedTime {
    int64_t unixSeconds = 0;
    int offsetSeconds = 0;
};

// "2023-11-15T00:13:20.123+02:00" as a date-time reader takes it.
std::optional<ParsedTime> ParseIso8601(const std::string& text) {
    std::tm parts{};
    int millis = 0;
    char sign = 0;
    int offsetHours = 0;
    int offsetMinutes = 0;
    int used = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d%c%2d:%2d%n", &parts.tm_year,
                    &parts.tm_mon, &parts.tm_mday, &parts.tm_hour, &parts.tm_min, &parts.tm_sec,
                    &millis, &sign, &offsetHours, &offsetMinutes, &used) != 10 ||
        static_cast<size_t>(used) != text.size() || (sign != '+' && sign != '-'))
        return std::nullopt;
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    const int offset = (sign == '-' ? -1 : 1) * (offsetHours * 3600 + offsetMinutes * 60);
    return ParsedTime{static_cast<int64_t>(timegm(&parts)) - offset, offset};
}

int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class TimeServiceTest : public ServerFixture {
protected:
    nlohmann::json Ask() {
        const auto result = Client().Get(Path);
        EXPECT_TRUE(result);
        if (!result) return {};
        EXPECT_EQ(result->status, 200);
        EXPECT_EQ(result->get_header_value("Content-Type"), JsonType);
        return nlohmann::json::parse(result->body);
    }
};

struct ZoneCase {
    const char* name;
    const char* zone; // TZ of the server
    int64_t clockOffset;
    const char* utcOffset;
};

class TimeZoneTest : public TimeServiceTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(TimeZoneTest, AnswersNowWithTheOffsetOfTheServersZone) {
    const ZoneCase& zone = GetParam();
    Start({"--clock-offset", std::to_string(zone.clockOffset)}, {{"TZ", zone.zone}});
    const nlohmann::json answer = Ask();
    ASSERT_TRUE(answer["datetime"].is_string()) << answer.dump();
    const auto parsed = ParseIso8601(answer["datetime"]);
    ASSERT_TRUE(parsed) << answer["datetime"];
    EXPECT_NEAR(static_cast<double>(parsed->unixSeconds),
                static_cast<double>(Now() + zone.clockOffset), Slack);
    EXPECT_EQ(answer["utc_offset"], zone.utcOffset);
    EXPECT_EQ(answer["unixtime"], parsed->unixSeconds);
}

INSTANTIATE_TEST_SUITE_P(Zones, TimeZoneTest,
                         ::testing::Values(ZoneCase{"Utc", "UTC0", 0, "+00:00"},
                                           ZoneCase{"HalfHourEast", "IST-5:30", 0, "+05:30"},
                                           ZoneCase{"West", "XST3", 0, "-03:00"},
                                           ZoneCase{"ADayAhead", "UTC0", Day, "+00:00"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimeServiceTest, OnlyGetAndHeadAreServed) {
    Start();
    EXPECT_EQ(Client().Head(Path)->status, 200);
    const auto post = Client().Post(Path, "x", FormType);
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 405);
    EXPECT_EQ(post->get_header_value("Allow"), "GET, HEAD");
}

} // namespace
} // namespace pombel::server::test
