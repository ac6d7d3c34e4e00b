/*
 * Advances a world by a number of frames or by a time converted to frames.
 */
#include "tests/support/TestWorld.h"

#include <cmath>

namespace pombel::test {

void StepFrames(World& world, int frames, float step) {
    for (int i = 0; i < frames; ++i)
        world.Step(step);
}

void StepSeconds(World& world, float seconds, float step) {
    // The small subtraction keeps rounding noise from adding a frame: 60.00001 still gives 60.
    StepFrames(world, static_cast<int>(std::ceil(seconds / step - 1e-4f)), step);
}

} // namespace pombel::test
