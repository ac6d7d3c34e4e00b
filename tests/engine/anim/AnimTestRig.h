#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/World.h"

namespace pombel::test {

// Test clips, each as plain as the behaviour it shows:
//   "Test/Raise"  Arm turned ArmAngle degrees about +z; Leg lifted LegLift.
//   "Test/Lower"  Arm and Leg at rest (writes both, neutral).
//   "Test/Walk"   root velocity (0, 0, WalkSpeed), Leg bobbing.
//   "Test/Ramp"   Arm's x position equals the normalised time; RampLength s.
//   "Test/Lean"   Spine turned by input "lean" × 10 degrees about +z.
// All but Ramp last ClipLength seconds per loop.
inline constexpr float ArmAngle = 90.0f;
inline constexpr float LegLift = 0.5f;
inline constexpr float WalkSpeed = 3.0f;
inline constexpr float ClipLength = 1.0f;
inline constexpr float RampLength = 2.0f;
inline constexpr float LeanDegreesPerUnit = 10.0f;

void RegisterTestClips(World& world);

// Parses `controller` (a JSON text) as if read from <name>.json; fails the
// test on a parse error.
std::shared_ptr<const AnimatorController>
ParseTestController(World& world, const std::string& controller, const std::string& name = "Test");

// A root object "Rig" with bones Hips > Spine > Arm and Hips > Leg, and an
// Animator playing `controller`; woken (the build scope is closed).
struct TestRig {
    SceneObject* root = nullptr;
    Animator* animator = nullptr;
    Transform* arm = nullptr;
    Transform* leg = nullptr;
    Transform* spine = nullptr;
};
TestRig MakeTestRig(World& world, std::shared_ptr<const AnimatorController> controller);

// Degrees the transform's local rotation turns about +z.
float RollDegrees(const Transform& t);

} // namespace pombel::test
