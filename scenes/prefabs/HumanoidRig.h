#pragma once

#include <array>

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

// The sixteen gear attach points, named and ordered as the equipment slots
// (Head = 0 ... LeftFoot = 15). Each is a child transform of the bone it
// rides on, so gear hung there moves with the animation. Gear templates hang
// with their own local pose relative to the point; at rest every point is
// turned like the model (+z forward, +y up), so a weapon whose blade runs
// along its +z points forward from the hand.
inline constexpr int AttachPointCount = 16;
inline constexpr std::array<const char*, AttachPointCount> AttachPointNames = {
    "Head",      "RightShoulder", "LeftShoulder", "TopTorso",  "LowTorso", "RightArm",
    "LeftArm",   "RightWrist",    "LeftWrist",    "RightHand", "LeftHand", "Waist",
    "RightKnee", "LeftKnee",      "RightFoot",    "LeftFoot"};

} // namespace pombel
