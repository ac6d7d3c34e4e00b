#pragma once

namespace pombel {

class ClipRegistry;

// The monsters' walks. Each takes the inputs "forward" (the walking amount:
// 0 stands, 1 and above walks in full; monsters feed it their agent's
// speed) and "turn" (-1 left ... 1 right, the sideways part of the
// velocity), and moves in place: the navigation agent carries the body.
namespace MonsterClip {
inline constexpr const char* SlimeHop = "Slime/Hop";         // bones "Body", "Eyes"
inline constexpr const char* GhostFloat = "Ghost/Float";     // "Body", "Hem", "Arm.L", "Arm.R"
inline constexpr const char* EggletWaddle = "Egglet/Waddle"; // "Body", "Foot.L", "Foot.R"
} // namespace MonsterClip

// Registers the three walks (once per world).
void RegisterMonsterClips(ClipRegistry& clips);

} // namespace pombel
