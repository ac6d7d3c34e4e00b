/*
 * Supplies animation tests with clips whose poses are easy to predict, a controller parsed from
 * JSON text and a small skeleton with an Animator on its root. Register the clips before parsing,
 * because the parser is given the world's clip registry, then pass the controller to MakeTestRig.
 * The clips' bone names match the names of the rig's objects, so a rename has to be made in both
 * places.
 */
#include "tests/engine/anim/AnimTestRig.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include "engine/anim/AnimatorControllerParser.h"
#include "engine/anim/ClipRegistry.h"
#include "engine/resources/ResourceRecord.h"

namespace pombel::test {

namespace {
// Turns about z only, the one axis that RollDegrees can read back.
glm::quat Roll(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}
} // namespace

void RegisterTestClips(World& world) {
    ClipRegistry& clips = Clips(world);
    clips.Register({.name = "Test/Raise",
                    .length = ClipLength,
                    .bones = {"Arm", "Leg"},
                    .sample = [](float, std::span<const float>, ClipFrame& f) {
                        // Indices follow the clip's own bone list: here 0 is Arm and 1 is Leg,
                        // while in Test/Walk 0 is Leg.
                        f.bones[0].rotation = Roll(ArmAngle);
                        f.bones[1].position.y = LegLift;
                    }});
    // Names the same bones as Test/Raise but writes nothing, so the frame keeps the values it came
    // with.
    clips.Register({.name = "Test/Lower",
                    .length = ClipLength,
                    .bones = {"Arm", "Leg"},
                    .sample = [](float, std::span<const float>, ClipFrame&) {}});
    clips.Register({.name = "Test/Walk",
                    .length = ClipLength,
                    .bones = {"Leg"},
                    .sample = [](float t, std::span<const float>, ClipFrame& f) {
                        // One full swing as t goes from 0 to 1: 0.1 at t = 0.25 and -0.1 at t =
                        // 0.75.
                        f.bones[0].position.y = 0.1f * std::sin(glm::two_pi<float>() * t);
                        f.rootVelocity = {0.0f, 0.0f, WalkSpeed};
                    }});
    clips.Register({.name = "Test/Ramp",
                    .length = RampLength,
                    .bones = {"Arm"},
                    .sample = [](float t, std::span<const float>, ClipFrame& f) {
                        // The arm's x equals the sample time, so a test can read the clip's time
                        // off the pose.
                        f.bones[0].position.x = t;
                    }});
    clips.Register({.name = "Test/Lean",
                    .length = ClipLength,
                    .bones = {"Spine"},
                    .inputs = {"lean"},
                    .sample = [](float, std::span<const float> in, ClipFrame& f) {
                        // Inputs arrive in the order of the clip's input list, so in[0] is "lean".
                        f.bones[0].rotation = Roll(in[0] * LeanDegreesPerUnit);
                    }});
}

std::shared_ptr<const AnimatorController>
ParseTestController(World& world, const std::string& controller, const std::string& name) {
    ResourceRecord record;
    record.relativePath = name + ".json";
    record.file = record.relativePath;
    // Outside the try block: text that is not JSON throws nlohmann's own exception to the caller,
    // while a ResourceParseError becomes a test failure.
    record.data = nlohmann::json::parse(controller);
    try {
        return ParseAnimatorController(record, Clips(world));
    } catch (const ResourceParseError& e) {
        // Does not stop the test, so a caller has to check for null before using the controller.
        ADD_FAILURE() << "controller did not parse: " << e.what();
        return nullptr;
    }
}

TestRig MakeTestRig(World& world, std::shared_ptr<const AnimatorController> controller) {
    TestRig rig;
    {
        World::BuildScope build(world);
        rig.root = &world.CreateObject("Rig");
        // Arm hangs from Spine, and Spine and Leg from Hips. At rest the leg is at (0.2, 0.5, 0)
        // relative to the root, the sum of the Hips and Leg offsets.
        SceneObject& hips = world.CreateObject("Hips", &rig.root->GetTransform());
        hips.GetTransform().SetLocalPosition({0, 1, 0});
        SceneObject& spine = world.CreateObject("Spine", &hips.GetTransform());
        SceneObject& arm = world.CreateObject("Arm", &spine.GetTransform());
        arm.GetTransform().SetLocalPosition({0.5f, 0.5f, 0});
        SceneObject& leg = world.CreateObject("Leg", &hips.GetTransform());
        leg.GetTransform().SetLocalPosition({0.2f, -0.5f, 0});
        rig.animator = &rig.root->AddComponent<Animator>(std::move(controller));
        // Plain pointers to transforms the world owns; the rig must not be used after the world is
        // gone.
        rig.arm = &arm.GetTransform();
        rig.leg = &leg.GetTransform();
        rig.spine = &spine.GetTransform();
    }
    return rig;
}

float RollDegrees(const Transform& t) {
    const glm::quat q = t.LocalRotation();
    // A turn by a about z has z = sin(a/2) and w = cos(a/2), so the doubled atan2 gives a back:
    // for 90 degrees both are about 0.707, atan2 gives 45 degrees, and doubling makes 90.
    return glm::degrees(2.0f * std::atan2(q.z, q.w));
}

} // namespace pombel::test
