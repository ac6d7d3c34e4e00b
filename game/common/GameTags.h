#pragma once

namespace pombel {

// Object tags the game compares against.
namespace Tags {
inline constexpr const char* Player = "Player";       // the player's fighter
inline constexpr const char* Character = "Character"; // every fighter's body
inline constexpr const char* Weapon = "Weapon";       // a weapon's trigger
inline constexpr const char* Star = "Star";           // the bonus-experience pick-up
} // namespace Tags

// Named physics layers. Their numbers are fixed when the templates register
// (the layer matrix is set up by name).
namespace Layers {
inline constexpr const char* Default = "Default";
inline constexpr const char* Slime = "Slime"; // every monster
inline constexpr const char* Character = "Character";
} // namespace Layers

} // namespace pombel
