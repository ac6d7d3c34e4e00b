/*
 * Reduces an address to the first character of the local part and of the domain, plus the domain's
 * last ending. Text without an '@' is masked as a single part.
 */
#include "server/report/EmailMask.h"

#include "server/input/Utf8Text.h"

namespace pombel::server {

namespace {

constexpr std::string_view Hidden = "***";
constexpr std::string_view NoAddress = "-";

// Head keeps a multi-byte first character whole; an empty part becomes just "***".
std::string FirstAndHidden(std::string_view part) {
    return std::string(Utf8Text::Head(part, 1)) + std::string(Hidden);
}

} // namespace

std::string EmailMask::Mask(std::string_view email) {
    if (email.empty()) return std::string(NoAddress);
    const size_t at = email.rfind('@');
    if (at == std::string_view::npos) return FirstAndHidden(email);
    const std::string_view domain = email.substr(at + 1);
    const size_t dot = domain.rfind('.');
    // The top-level domain says little about the sender and helps spot typos.
    const std::string_view ending = dot == std::string_view::npos ? "" : domain.substr(dot);
    return FirstAndHidden(email.substr(0, at)) + "@" +
           FirstAndHidden(domain.substr(0, dot == 0 ? 0 : dot)) + std::string(ending);
}

} // namespace pombel::server
