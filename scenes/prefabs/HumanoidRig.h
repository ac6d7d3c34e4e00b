#pragma once

namespace pombel {

// The names every humanoid model and every humanoid clip agree on.
namespace HumanoidBone {
inline constexpr const char* Hips = "Hips";
inline constexpr const char* Spine = "Spine";
inline constexpr const char* Chest = "Chest";
inline constexpr const char* Neck = "Neck"; // carries the head
inline constexpr const char* UpperArmL = "UpperArm.L";
inline constexpr const char* LowerArmL = "LowerArm.L";
inline constexpr const char* HandL = "Hand.L";
inline constexpr const char* UpperArmR = "UpperArm.R";
inline constexpr const char* LowerArmR = "LowerArm.R";
inline constexpr const char* HandR = "Hand.R";
inline constexpr const char* UpperLegL = "UpperLeg.L";
inline constexpr const char* LowerLegL = "LowerLeg.L";
inline constexpr const char* FootL = "Foot.L";
inline constexpr const char* UpperLegR = "UpperLeg.R";
inline constexpr const char* LowerLegR = "LowerLeg.R";
inline constexpr const char* FootR = "Foot.R";
} // namespace HumanoidBone

} // namespace pombel
