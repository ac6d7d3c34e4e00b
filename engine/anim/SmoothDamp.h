#pragma once

namespace pombel {

// Critically damped smoothing of `current` toward `target`: the motion of a
// spring that settles without overshoot, reaching the target in roughly
// `smoothTime` seconds (about 98% after 3 × smoothTime). `velocity` carries
// the spring's speed from one call to the next. A smoothTime of 0 or less
// jumps to the target; a deltaTime of 0 or less changes nothing.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

} // namespace pombel
