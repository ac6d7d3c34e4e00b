#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace pombel::server {

// The server's configuration: <resources>/config/server.json, then the
// operator's <XDG config>/pombel-server/settings.json, then POMBEL_<KEY>
// environment variables, as the game's own settings (engine Settings).
// The command line wins over all of them.
struct ServerConfig {
    static constexpr const char* DefaultsFile = "server.json";
    static constexpr const char* FolderName = "pombel-server";
    static constexpr const char* DatabaseFileName = "server.db";

    std::string listen;             // "server_listen"
    std::filesystem::path database; // "server_database"; empty: the data folder's
    std::string apiKey;             // "server_api_key" (a secret: never logged)
    std::string appId;              // "server_app_id"
    int64_t clockOffsetSeconds = 0; // "server_clock_offset_seconds"

    static ServerConfig Load();
    // <XDG data>/pombel-server/server.db.
    static std::filesystem::path DefaultDatabase();
};

} // namespace pombel::server
