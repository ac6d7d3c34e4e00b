#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "server/common/TimeText.h"

namespace pombel::server {

// The time service's answer to GET /api/ip: the server's date and time,
// {"datetime": "2023-11-15T00:13:20.123+02:00", "utc_datetime": ...,
//  "utc_offset": "+02:00", "unixtime": 1700000000, "client_ip": ...}.
// "datetime" is the member the game reads; the rest helps people checking it.
class TimeAnswer {
public:
    static nlohmann::json Make(const LocalMoment& now, const std::string& clientIp);
};

} // namespace pombel::server
