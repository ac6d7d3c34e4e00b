#pragma once

namespace pombel {

// The pictures of the round's rewards, painted in their own colors at their
// first use: the Gutos coin and the crown under the names the battle pass
// records give their currencies' icons, the experience star, the video
// button's play mark and the banner's ribbon tails (white, for tinting).
namespace RewardIcons {
inline constexpr const char* Gutos = "Gutos";
inline constexpr const char* Crowns = "Crowns";
inline constexpr const char* Experience = "icon/experience";
inline constexpr const char* Play = "icon/play";
inline constexpr const char* RibbonTailLeft = "icon/ribbon_tail_left";
inline constexpr const char* RibbonTailRight = "icon/ribbon_tail_right";
inline constexpr int Size = 192; // pixels a side

// Registers every picture once per process; later calls do nothing.
void Register();
} // namespace RewardIcons

} // namespace pombel
