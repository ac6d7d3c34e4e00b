/*
 * Checks the ease curves against a table of known values and the lookup between curves and their
 * names. The table has a row for each curve with its value at half and at a quarter of the way;
 * the two ends are the same for every curve, so they are checked without a column of their own.
 */
#include "engine/tween/TweenEase.h"

#include <gtest/gtest.h>

namespace pombel {
namespace {

// Used for the inner points only; the values at 0 and 1 have to match exactly.
constexpr float Tolerance = 1e-5f;

// Expected values may lie outside 0 to 1, since the back and elastic curves swing past their ends.
struct EaseCase {
    Ease ease;
    float atHalf;
    float atQuarter;
};

// Values worked out by hand from each curve's formula.
const EaseCase EaseCases[] = {
    {Ease::Linear, 0.5f, 0.25f},
    {Ease::InSine, 0.29289322f, 0.07612047f},
    {Ease::OutSine, 0.70710678f, 0.38268343f},
    {Ease::InOutSine, 0.5f, 0.14644661f},
    {Ease::InQuad, 0.25f, 0.0625f},
    {Ease::OutQuad, 0.75f, 0.4375f},
    {Ease::InOutQuad, 0.5f, 0.125f},
    {Ease::InCubic, 0.125f, 0.015625f},
    {Ease::OutCubic, 0.875f, 0.578125f},
    {Ease::InOutCubic, 0.5f, 0.0625f},
    {Ease::InQuart, 0.0625f, 0.00390625f},
    {Ease::OutQuart, 0.9375f, 0.68359375f},
    {Ease::InOutQuart, 0.5f, 0.03125f},
    {Ease::InQuint, 0.03125f, 0.0009765625f},
    {Ease::OutQuint, 0.96875f, 0.76269531f},
    {Ease::InOutQuint, 0.5f, 0.015625f},
    {Ease::InExpo, 0.03125f, 0.00552427f},
    {Ease::OutExpo, 0.96875f, 0.82322330f},
    {Ease::InOutExpo, 0.5f, 0.015625f},
    {Ease::InCirc, 0.13397460f, 0.03175416f},
    {Ease::OutCirc, 0.86602540f, 0.66143783f},
    {Ease::InOutCirc, 0.5f, 0.06698730f},
    {Ease::InBack, -0.08769750f, -0.06413656f},
    {Ease::OutBack, 1.08769750f, 0.81740969f},
    {Ease::InOutBack, 0.5f, -0.09968184f},
    {Ease::InElastic, -0.015625f, -0.00552427f},
    {Ease::OutElastic, 1.015625f, 0.91161165f},
    {Ease::InOutElastic, 0.5f, 0.01196944f},
    {Ease::InBounce, 0.234375f, 0.02734375f},
    {Ease::OutBounce, 0.765625f, 0.47265625f},
    {Ease::InOutBounce, 0.5f, 0.1171875f},
};

TEST(TweenEase, EveryCurveEndsExactlyAndPassesItsKnownPoints) {
    // A curve added to AllEases without a row here makes the lengths differ and stops the test.
    ASSERT_EQ(std::size(EaseCases), AllEases.size());
    for (const EaseCase& c : EaseCases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)));
        EXPECT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
        // For example, InQuad gives 0.5 * 0.5 = 0.25 at half and 0.0625 at a quarter, while
        // OutQuad gives 1 - 0.75 * 0.75 = 0.4375 at a quarter.
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.atHalf, Tolerance);
        EXPECT_NEAR(EaseValue(c.ease, 0.25f), c.atQuarter, Tolerance);
    }
}

TEST(TweenEase, ClampsProgressOutsideZeroToOne) {
    EXPECT_EQ(EaseValue(Ease::OutBack, -0.5f), 0.0f);
    EXPECT_EQ(EaseValue(Ease::InElastic, 1.5f), 1.0f);
    // NaN is neither below 0 nor above 1, so a plain range check would let it through; it has to
    // count as 0.
    EXPECT_EQ(EaseValue(Ease::Linear, std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(TweenEase, NamesRoundTrip) {
    for (Ease ease : AllEases)
        EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
    EXPECT_EQ(EaseName(Ease::InOutElastic), "InOutElastic");
    // An unknown name gives an empty result, not some default curve.
    EXPECT_FALSE(EaseFromName("OutWobble").has_value());
}

} // namespace
} // namespace pombel
