#pragma once

#include <memory>

namespace pombel {

class Font;
class World;

// The game's font: the file named by the setting "font_path", else
// "font_fallback_path". Loaded once per process and path, so every text of
// every scene shares one atlas and one material ("_OutlineWidth" on it
// changes every text). Its pre-baked atlas is kept in the world's bake cache
// (Config(world).Bakes()). When neither file loads, the error names the
// settings and the returned font is invalid (it draws nothing).
std::shared_ptr<Font> DefaultFont(World& world);

inline constexpr const char* FontPathSetting = "font_path";
inline constexpr const char* FontFallbackPathSetting = "font_fallback_path";

} // namespace pombel
