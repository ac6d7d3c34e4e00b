#pragma once

#include <string>
#include <string_view>

namespace pombel::server {

// An e-mail address as a report may show it: enough to tell two senders
// apart at a glance, not enough to write to them. "alice@example.com" reads
// "a***@e***.com"; an empty address reads "-".
class EmailMask {
public:
    static std::string Mask(std::string_view email);
};

} // namespace pombel::server
