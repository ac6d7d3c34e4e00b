#pragma once

#include <span>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace pombel {

// One bone's pose as a clip writes it: an offset from the rig's rest pose
// (the pose the model was built in). The local rotation becomes
// rest * rotation, the position rest + position and the scale rest * scale,
// so the neutral values below leave a bone as it was built and clips never
// need to know a rig's proportions.
struct BoneSample {
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 position{0.0f};
    glm::vec3 scale{1.0f};
};

// What one sample of a clip produces. `bones` holds one entry per name of
// the clip's `bones` list, preset to neutral. Root motion is a velocity, per
// second of clip time, in the animated object's own axes (+z forward): the
// animator multiplies it by the clip time that passed, so playback speed
// scales the movement and a frozen clock moves nothing.
struct ClipFrame {
    std::span<BoneSample> bones{};
    glm::vec3 rootVelocity{0.0f};
    float rootYawVelocity = 0.0f; // degrees per clip second, about +y
};

// Samples a clip at a normalised time in [0, 1) (looping clips) or [0, 1]
// (one-shots). `inputs` holds one float per name of the clip's `inputs`
// list, read from the parameters the controller binds to them (0 unbound).
// A plain function: it runs for every clip of every animator each frame, and
// a pose is a function of its time and inputs alone.
using ClipSampler = void (*)(float normalizedTime, std::span<const float> inputs, ClipFrame& frame);

// A procedural animation clip: code, registered by name in the ClipRegistry
// and named by controllers.
struct AnimationClip {
    std::string name{};
    float length = 1.0f; // seconds per loop at speed 1
    std::vector<std::string> bones{};
    std::vector<std::string> inputs{};
    ClipSampler sample{};
};

} // namespace pombel
