/*
 * Draws many values from generators with fixed seeds, so each run tests the same numbers, and
 * checks repeatability, bounds and spread.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace pombel {
namespace {

TEST(Random, SameSeedGivesSameSequence) {
    Random a(7), b(7), c(8);
    bool anyDifferent = false;
    for (int i = 0; i < 100; ++i) {
        const uint64_t va = a.Next();
        EXPECT_EQ(va, b.Next());
        anyDifferent |= va != c.Next();
    }
    EXPECT_TRUE(anyDifferent);
}

TEST(Random, IntegerRangeExcludesUpperBound) {
    Random random(3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = random.Range(5, 9);
        ASSERT_GE(v, 5);
        ASSERT_LE(v, 8);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{5, 6, 7, 8}));
    // An empty or reversed range returns the lower argument.
    EXPECT_EQ(random.Range(4, 4), 4);
    EXPECT_EQ(random.Range(4, 2), 4);
}

TEST(Random, FloatRangeIncludesBothEnds) {
    Random random(11);
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 200000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1.0f - 1e-4f);
    const float r = random.Range(-2.0f, 3.0f);
    EXPECT_GE(r, -2.0f);
    EXPECT_LE(r, 3.0f);
}

TEST(Random, InsideUnitCircleStaysInsideAndCoversIt) {
    Random random(5);
    int quadrants[4] = {};
    for (int i = 0; i < 4000; ++i) {
        const glm::vec2 p = random.InsideUnitCircle();
        ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f + 1e-5f);
        // A negative x adds 1 and a negative y adds 2, so (-0.5, 0.5) counts in slot 1. An even
        // spread puts about 1000 of the 4000 points in each, and 800 leaves room for chance.
        ++quadrants[(p.x >= 0 ? 0 : 1) + (p.y >= 0 ? 0 : 2)];
    }
    for (int q : quadrants)
        EXPECT_GT(q, 800);
}

} // namespace
} // namespace pombel
