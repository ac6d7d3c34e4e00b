#pragma once

namespace pombel::MenuLayout {

// The menu is laid out for the 1080 x 1920 reference canvas; every
// off-screen place is derived from it: right of the screen is x = Width,
// left x = -Width, below y = -Height, half below y = -Height / 2.
inline constexpr float Width = 1080.0f;
inline constexpr float Height = 1920.0f;
inline constexpr float HalfHeight = Height * 0.5f;

} // namespace pombel::MenuLayout
