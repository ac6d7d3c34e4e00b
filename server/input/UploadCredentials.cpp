#include "server/input/UploadCredentials.h"

#include <cctype>

namespace pombel::server {

namespace {

constexpr std::string_view BearerScheme = "bearer";

// Takes as long for a near miss as for a far one, so the answer's timing
// does not tell how much of a guessed key was right.
bool SameText(std::string_view a, std::string_view b) {
    unsigned difference = a.size() == b.size() ? 0u : 1u;
    for (size_t i = 0; i < a.size(); ++i) {
        const unsigned char other = i < b.size() ? static_cast<unsigned char>(b[i]) : 0u;
        difference |= static_cast<unsigned char>(a[i]) ^ other;
    }
    return difference == 0;
}

// "Bearer <token>", the scheme in any case.
bool BearerToken(std::string_view authorization, std::string_view& token) {
    if (authorization.size() <= BearerScheme.size() || authorization[BearerScheme.size()] != ' ')
        return false;
    for (size_t i = 0; i < BearerScheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(authorization[i])) != BearerScheme[i])
            return false;
    }
    token = authorization.substr(BearerScheme.size() + 1);
    return true;
}

} // namespace

UploadCredentials::UploadCredentials(std::string key, std::string id)
    : apiKey(std::move(key)), appId(std::move(id)) {}

bool UploadCredentials::Accepts(std::string_view authorization,
                                std::string_view appIdHeader) const {
    bool ok = true;
    if (!apiKey.empty()) {
        std::string_view token;
        ok = BearerToken(authorization, token) && SameText(apiKey, token);
    }
    if (!appId.empty()) ok = SameText(appId, appIdHeader) && ok;
    return ok;
}

} // namespace pombel::server
