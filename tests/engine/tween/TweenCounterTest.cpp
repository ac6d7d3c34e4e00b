/*
 * Checks how progress turns into whole numbers, first through RoundHalfToEven alone and then
 * through TweenManager::Count, whose written values are collected while fixed steps of time are
 * fed to Advance.
 */
#include "engine/tween/TweenCounter.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/TweenManager.h"

namespace pombel {
namespace {

TEST(TweenCounter, RoundsHalvesToEven) {
    // Halves go to the even neighbour on both sides of zero; 1e12 does not fit an int and is held
    // at the largest one.
    const std::pair<double, int> cases[] = {
        {2.5, 2},
        {3.5, 4},
        {0.5, 0},
        {1.5, 2},
        {-2.5, -2},
        {-3.5, -4},
        {2.4, 2},
        {2.6, 3},
        {-2.6, -3},
        {7.0, 7},
        {1e12, std::numeric_limits<int>::max()},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(RoundHalfToEven(value), expected) << value;
    }
}

TEST(TweenCounter, CountWritesRoundedStepsAndEndsExactlyOnB) {
    struct Case {
        int from, to;
        std::vector<int> expected; // at 0.25 s steps over 1 s, linear
    };
    // The last row needs more digits than a float holds: half of 123456789 is 61728394.5, which
    // goes to the even 61728394.
    const Case cases[] = {
        {0, 10, {2, 5, 8, 10}},  // 2.5 -> 2, 7.5 -> 8
        {0, 14, {4, 7, 10, 14}}, // 3.5 -> 4, 10.5 -> 10
        {10, 0, {8, 5, 2, 0}},   // counting down
        {0, 123456789, {30864197, 61728394, 92592592, 123456789}},
    };
    for (const Case& c : cases) {
        TweenManager tweens;
        std::vector<int> written;
        tweens.Count(c.from, c.to, 1.0f, [&](int v) { written.push_back(v); })
            .SetEase(Ease::Linear);
        for (int i = 0; i < 4; ++i)
            tweens.Advance(0.25f, 0.25f);
        EXPECT_EQ(written, c.expected) << c.from << " to " << c.to;
    }
}

TEST(TweenCounter, EasedCountStillEndsOnB) {
    TweenManager tweens;
    int shown = -1;
    tweens.Count(0, 37, 0.5f, [&](int v) { shown = v; }).SetEase(Ease::OutBack);
    // 31 steps make about 0.517 s, so the 0.5 s tween ends even if 30 added steps fall just short
    // of it. OutBack overshoots on the way, yet the last value must be 37.
    for (int i = 0; i < 31; ++i)
        tweens.Advance(1.0f / 60.0f, 1.0f / 60.0f);
    EXPECT_EQ(shown, 37);
}

} // namespace
} // namespace pombel
