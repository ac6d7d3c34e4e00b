#pragma once

namespace pombel {

class ClipRegistry;

// The humanoid fighter's procedural clips, moving the bones of HumanoidRig.h.
namespace HumanoidClip {
inline constexpr const char* Idle = "Humanoid/Idle";
inline constexpr const char* Run = "Humanoid/Run";
inline constexpr const char* Turn = "Humanoid/Turn"; // input "turn": -1 left ... 1 right
inline constexpr const char* Stunned = "Humanoid/Stunned";
inline constexpr const char* Attack = "Humanoid/Attack";         // right arm
inline constexpr const char* AttackDual = "Humanoid/AttackDual"; // both arms in turn
} // namespace HumanoidClip

// The run carries the body forward at this speed (world units per second of
// clip time) at full "Forward": the fighter's top speed comes from here.
inline constexpr float HumanoidRunSpeed = 5.0f;

// The strike of an attack loop, as a share of the loop: the weapon sweeps
// across the front from the fighter's right to its left from 0 to this
// point, then returns high for the next one. The "Swing" event sits at its
// start.
inline constexpr float AttackStrikeEnd = 0.45f;

// Registers every clip above (once per world; a second call changes nothing).
void RegisterHumanoidClips(ClipRegistry& clips);

} // namespace pombel
