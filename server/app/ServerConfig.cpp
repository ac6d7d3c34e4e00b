/*
 * Reads the server's settings through the same Settings and Paths as the game, from a shipped
 * defaults file and the operator's own file, and copies them into a plain struct that no longer
 * depends on either.
 */
#include "server/app/ServerConfig.h"

#include "engine/settings/Paths.h"
#include "engine/settings/Settings.h"

namespace pombel::server {

namespace {

constexpr const char* ListenKey = "server_listen";
constexpr const char* DatabaseKey = "server_database";
constexpr const char* ApiKeyKey = "server_api_key";
constexpr const char* AppIdKey = "server_app_id";
constexpr const char* ClockOffsetKey = "server_clock_offset_seconds";

// The game's folders are <XDG folder>/pombel; the server's sit beside them.
std::filesystem::path ServerFolder(const std::filesystem::path& gameFolder) {
    // Swaps the last folder name: "/home/me/.config/pombel" gives
    // "/home/me/.config/pombel-server". A path ending in a slash would lose only the slash, so the
    // game's folder must come without one.
    return gameFolder.parent_path() / ServerConfig::FolderName;
}

} // namespace

ServerConfig ServerConfig::Load() {
    const Paths paths = Paths::FromEnvironment();
    Settings settings;
    settings.Load(paths.ResourceDir() / Settings::DefaultsFolder / DefaultsFile,
                  ServerFolder(paths.ConfigDir()) / Settings::FileName);
    ServerConfig config;
    config.listen = settings.GetString(ListenKey);
    config.database = settings.GetString(DatabaseKey);
    config.apiKey = settings.GetString(ApiKeyKey);
    config.appId = settings.GetString(AppIdKey);
    config.clockOffsetSeconds = settings.GetInt(ClockOffsetKey);
    return config;
}

std::filesystem::path ServerConfig::DefaultDatabase() {
    return ServerFolder(Paths::FromEnvironment().DataDir()) / DatabaseFileName;
}

} // namespace pombel::server
