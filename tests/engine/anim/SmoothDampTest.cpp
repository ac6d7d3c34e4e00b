/*
 * Steps SmoothDamp frame by frame and compares the motion with the closed form of a critically
 * damped spring. The parameterised test carries value and velocity from one call into the next for
 * seven pairs of damp time and frame duration, so an easing that depended on the frame rate would
 * drift off the curve. Two further tests pin the edges: zero damp time, zero step, and a frame far
 * longer than the damp time.
 */
#include "engine/anim/SmoothDamp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace pombel {
namespace {

struct DampCase {
    float dampTime;
    float step; // frame duration
};

// A critically damped spring from rest: x(t) = 1 - (1 + wt) e^(-wt), w = 2 / T.
float Spring(float t, float dampTime) {
    // At t = dampTime this is 2, so the spring has covered 1 - 3e^-2, about 0.594 of the way.
    const float wt = 2.0f * t / dampTime;
    return 1.0f - (1.0f + wt) * std::exp(-wt);
}

// "Damp0_1At60Hz": the damp time and the frame rate.
std::string CaseName(const DampCase& c) {
    std::ostringstream name;
    // lround absorbs the float error in 1 / step; the dot is replaced below because gtest takes
    // only letters, digits and underscores in test names.
    name << "Damp" << c.dampTime << "At" << std::lround(1.0f / c.step) << "Hz";
    std::string text = name.str();
    std::replace(text.begin(), text.end(), '.', '_');
    return text;
}

void PrintTo(const DampCase& damp, std::ostream* out) {
    *out << CaseName(damp);
}

class SmoothDampConverges : public ::testing::TestWithParam<DampCase> {};

TEST_P(SmoothDampConverges, LikeACriticallyDampedSpringAtAnyFrameRate) {
    const DampCase c = GetParam();
    float value = 0.0f, velocity = 0.0f, previous = 0.0f, t = 0.0f;
    const auto steps = static_cast<int>(std::round(6.0f * c.dampTime / c.step));
    for (int i = 1; i <= steps; ++i) {
        value = SmoothDamp(value, 1.0f, velocity, c.dampTime, c.step);
        t += c.step;
        ASSERT_GE(value, previous) << "moves toward the target only, frame " << i;
        ASSERT_LE(value, 1.0f) << "never overshoots, frame " << i;
        previous = value;
        // At 144 Hz a damp time of 0.1 s is 14.4 frames, rounded to 14, so the curve is sampled at
        // the accumulated t and not at dampTime.
        if (i == static_cast<int>(std::round(c.dampTime / c.step))) {
            EXPECT_NEAR(value, Spring(t, c.dampTime), 0.03f) << "after one damp time";
        }
    }
    EXPECT_NEAR(value, 1.0f, 0.002f) << "settled after six damp times";
}

INSTANTIATE_TEST_SUITE_P(DampTimes, SmoothDampConverges,
                         ::testing::Values(DampCase{0.1f, 1.0f / 60.0f},
                                           DampCase{0.1f, 1.0f / 30.0f},
                                           DampCase{0.1f, 1.0f / 144.0f},
                                           DampCase{0.05f, 1.0f / 60.0f},
                                           DampCase{0.3f, 1.0f / 60.0f},
                                           DampCase{1.0f, 1.0f / 60.0f}, DampCase{2.0f, 0.02f}),
                         [](const auto& info) { return CaseName(info.param); });

TEST(SmoothDamp, ZeroDampTimeJumpsAndZeroStepStays) {
    float velocity = 3.0f;
    EXPECT_EQ(SmoothDamp(0.0f, 5.0f, velocity, 0.0f, 1.0f / 60.0f), 5.0f);
    EXPECT_EQ(velocity, 0.0f);
    EXPECT_EQ(SmoothDamp(2.0f, 5.0f, velocity, 0.1f, 0.0f), 2.0f);
}

TEST(SmoothDamp, ALongFrameStopsAtTheTargetInsteadOfPassingIt) {
    float velocity = 0.0f;
    float value = SmoothDamp(0.0f, 1.0f, velocity, 0.1f, 1.0f / 60.0f);
    // Five seconds is fifty damp times in one step, taken with the velocity the first frame built
    // up.
    value = SmoothDamp(value, 1.0f, velocity, 0.1f, 5.0f);
    EXPECT_LE(value, 1.0f);
    EXPECT_NEAR(value, 1.0f, 1e-3f);
    // Easing down works the same way.
    for (int i = 0; i < 120; ++i)
        value = SmoothDamp(value, -2.0f, velocity, 0.1f, 1.0f / 60.0f);
    EXPECT_NEAR(value, -2.0f, 1e-3f);
    EXPECT_GE(value, -2.0f);
}

} // namespace
} // namespace pombel
