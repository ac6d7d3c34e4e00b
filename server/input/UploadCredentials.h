#pragma once

#include <string>
#include <string_view>

namespace pombel::server {

// What an upload must carry when the server is configured with it: the
// bearer key ("Authorization: Bearer <key>") and the app id ("X-App-Id"),
// as the game's uploader sends its attribution key and app id. An empty
// value is not checked.
class UploadCredentials {
public:
    UploadCredentials() = default;
    UploadCredentials(std::string apiKey, std::string appId);

    bool Required() const { return !apiKey.empty() || !appId.empty(); }
    // `authorization` and `appIdHeader` are the request's header values.
    bool Accepts(std::string_view authorization, std::string_view appIdHeader) const;

private:
    std::string apiKey;
    std::string appId;
};

} // namespace pombel::server
