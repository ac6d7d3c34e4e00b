#pragma once

#include "engine/core/World.h"

namespace pombel::test {

// Frame step used by every test that drives a world: 60 frames per second.
inline constexpr float FrameStep = 1.0f / 60.0f;

// Steps `world` for `frames` frames of `step` seconds each.
void StepFrames(World& world, int frames, float step = FrameStep);
// Steps until `seconds` of real time have passed (rounded up to frames).
void StepSeconds(World& world, float seconds, float step = FrameStep);

} // namespace pombel::test
