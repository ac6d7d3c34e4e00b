#pragma once

#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace pombel {

// The menu's icons, drawn from signed distances like the built-in sprites
// (no art files) and named as interface pictures. Painted at their first
// use, so a headless run paints none. White icons take the image's color;
// the coin and the crown carry their own gold.
namespace MenuIcons {

inline constexpr std::string_view Coin = "menu/coin";
inline constexpr std::string_view Crown = "menu/crown";
inline constexpr std::string_view Gear = "menu/gear";
inline constexpr std::string_view Back = "menu/back";
inline constexpr std::string_view Play = "menu/play";
inline constexpr std::string_view Flag = "menu/flag";
inline constexpr std::string_view Shirt = "menu/shirt";
inline constexpr std::string_view Trophy = "menu/trophy";
inline constexpr std::string_view Bag = "menu/bag";
inline constexpr std::string_view Lock = "menu/lock";
inline constexpr std::string_view Ring = "menu/ring";
inline constexpr std::string_view Check = "menu/check";
inline constexpr std::string_view Plus = "menu/plus";
inline constexpr std::string_view Minus = "menu/minus";

inline constexpr int Size = 128; // pixels a side

// Offers every icon to the sprite registry (each is painted once per
// process, when first drawn).
void Register();

// A rounded frame `width` pixels wide inside a picture of `size` (a
// selection marker), offered and named on first ask.
std::string Frame(glm::ivec2 size, int radius, int width);

// The picture of a currency reward's icon ("Gutos", "Crowns"): the coin and
// the crown; any other name is taken as a picture's own.
std::string CurrencySprite(std::string_view icon);

} // namespace MenuIcons

} // namespace pombel
