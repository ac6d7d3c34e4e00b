/*
 * Finds the interface font by trying the configured path and then the fallback path, each through
 * a cache that lives as long as the process.
 */
#include "engine/ui/FontLibrary.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/settings/ConfigService.h"
#include "engine/ui/Font.h"

namespace pombel {

namespace {

// The path alone is the key, so the bake cache matters only on a path's first load. An invalid
// font is kept as well, so a path that failed is not read again on later calls.
std::shared_ptr<Font> LoadCached(const std::string& path, const BakeCache& bakes) {
    static std::map<std::string, std::shared_ptr<Font>> fonts;
    auto& font = fonts[path];
    if (!font) font = Font::Load(path, {}, bakes);
    return font;
}

} // namespace

std::shared_ptr<Font> DefaultFont(World& world) {
    ConfigService& config = Config(world);
    const Settings& settings = config.settings;
    const std::string path = settings.GetString(FontPathSetting);
    std::shared_ptr<Font> font = LoadCached(path, config.Bakes());
    if (font->IsValid()) return font;
    const std::string fallback = settings.GetString(FontFallbackPathSetting);
    Log::Warning("The font of setting \"{}\" ({}) did not load; trying \"{}\".", FontPathSetting,
                 path, FontFallbackPathSetting);
    font = LoadCached(fallback, config.Bakes());
    // The invalid font is still returned, so callers get an object to query instead of null.
    if (!font->IsValid()) {
        Log::Error(
            "No font: neither setting \"{}\" ({}) nor \"{}\" ({}) names a readable TrueType file.",
            FontPathSetting, path, FontFallbackPathSetting, fallback);
    }
    return font;
}

} // namespace pombel
