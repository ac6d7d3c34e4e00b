/*
 * Turns one moment into the JSON time answer; its time members all derive from the same `now`, so
 * they cannot disagree.
 */
#include "server/http/TimeAnswer.h"

namespace pombel::server {

nlohmann::json TimeAnswer::Make(const LocalMoment& now, const std::string& clientIp) {
    return {{"datetime", TimeText::Iso8601(now)},
            {"utc_datetime", TimeText::Iso8601(LocalMoment{now.unixMs, 0})},
            {"utc_offset", TimeText::Offset(now.offsetSeconds)},
            {"unixtime", TimeText::UnixSeconds(now.unixMs)},
            {"client_ip", clientIp}};
}

} // namespace pombel::server
