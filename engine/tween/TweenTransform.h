#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Transform.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenShake.h"

namespace pombel {

class Random;

// How a tween to Euler angles turns.
enum class RotateMode {
    Shortest,  // the shortest way to the end orientation
    Beyond360, // angle by angle, so 0 to 720 turns twice
};

// Tweens of a transform, made on its world's TweenManager and bound to its
// scene object (they die quietly with it, and Kill(transform) ends them).
// Each starts from the transform's value at the tween's start; SetRelative
// makes the end value an offset from there.
TweenHandle TweenPosition(Transform& transform, const glm::vec3& to, float duration);
TweenHandle TweenLocalPosition(Transform& transform, const glm::vec3& to, float duration);
TweenHandle TweenScale(Transform& transform, const glm::vec3& to, float duration);
TweenHandle TweenScale(Transform& transform, float to, float duration);

TweenHandle TweenRotation(Transform& transform, const glm::vec3& eulerDegrees, float duration,
                          RotateMode mode = RotateMode::Shortest);
TweenHandle TweenLocalRotation(Transform& transform, const glm::vec3& eulerDegrees, float duration,
                               RotateMode mode = RotateMode::Shortest);
TweenHandle TweenLocalRotation(Transform& transform, const glm::quat& to, float duration);

// Turns by `eulerDegrees` on top of the rotation the transform has when the
// tween starts, about its own axes (Space::Self) or the world's. Full turns
// count: 360 about z spins once. With LoopType::Incremental every loop turns
// once more from where the last one stopped, for endless spinners.
TweenHandle TweenRotateBy(Transform& transform, const glm::vec3& eulerDegrees, float duration,
                          Space space = Space::Self);

// Shakes the local position and ends exactly where it started.
TweenHandle ShakePosition(Transform& transform, const ShakeDef& def, Random* random = nullptr);
TweenHandle ShakePosition(Transform& transform, float duration, float strength,
                          int vibrato = ShakeDef{}.vibrato,
                          float randomness = ShakeDef{}.randomness, bool snapping = false,
                          bool fadeOut = true);

} // namespace pombel
