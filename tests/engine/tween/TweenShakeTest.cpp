/*
 * Checks that a shake moves its value, stays within its strength, fades, can snap to whole
 * numbers, repeats exactly and returns to where it began. RunShake does the shared work: it starts
 * a shake on a local position, steps the manager at 60 frames per second until no tween is left
 * and returns each value written, in order. The tests then look at that list and need no knowledge
 * of the offsets themselves.
 */
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Random.h"

namespace pombel {
namespace {

constexpr float Step = 1.0f / 60.0f;

// Shakes a vec3 that starts at `start` and records every value written.
std::vector<glm::vec3> RunShake(TweenManager& tweens, const ShakeDef& def, glm::vec3 start,
                                Random* random = nullptr) {
    std::vector<glm::vec3> values;
    glm::vec3 position = start;
    tweens.Shake([&] { return position; },
                 [&](const glm::vec3& v) {
                     position = v;
                     values.push_back(v);
                 },
                 def, random);
    // The limit of 600 frames is 10 s; a shake that never ends then fails the check below instead
    // of hanging the test.
    for (int frame = 0; frame < 600 && tweens.ActiveCount() > 0; ++frame) {
        tweens.Advance(Step, Step);
    }
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    return values;
}

struct ShakeCase {
    const char* name;
    ShakeDef def;
};

// A field that a case leaves out keeps the default from ShakeDef, such as the duration of the
// third case.
const ShakeCase ShakeCases[] = {
    {"round end banner", {.duration = 2.0f, .strength = glm::vec3(25.0f), .vibrato = 10}},
    {"cannot afford", {.duration = 0.15f, .strength = glm::vec3(20.0f), .vibrato = 50}},
    {"uneven axes, steady",
     {.strength = {0.5f, 2.0f, 1.0f}, .randomness = 180.0f, .fadeOut = false}},
    {"flat", {.duration = 0.5f, .strength = {3.0f, 1.0f, 0.0f}, .randomness = 0.0f}},
};

TEST(TweenShake, EndsWhereItStartedAndStaysWithinStrength) {
    // Away from zero and different on each axis, so coming back to the start can't be confused
    // with coming back to zero.
    const glm::vec3 start{42.5f, -3.25f, 7.0f};
    for (const ShakeCase& c : ShakeCases) {
        SCOPED_TRACE(c.name);
        TweenManager tweens;
        const std::vector<glm::vec3> values = RunShake(tweens, c.def, start);
        ASSERT_GT(values.size(), 2u);
        // Exact, so that no small offset stays on the object after the shake.
        EXPECT_EQ(values.back(), start);
        float largest = 0.0f;
        for (const glm::vec3& v : values) {
            const glm::vec3 offset = glm::abs(v - start);
            for (int axis = 0; axis < 3; ++axis) {
                // Each axis is held to its own strength, so an axis of strength 0 must stay still.
                // The margin covers the rounding from adding the start and taking it off again.
                EXPECT_LE(offset[axis], c.def.strength[axis] + 1e-3f);
            }
            largest = std::max(largest, glm::length(offset));
        }
        // Rules out a shake that passes by hardly moving. With 25 on each axis the strength has a
        // length of about 43.3, so some offset has to be above 10.8.
        EXPECT_GT(largest, 0.25f * glm::length(c.def.strength)); // it really shook
    }
}

TEST(TweenShake, FadesOutTowardsTheEnd) {
    TweenManager tweens;
    const std::vector<glm::vec3> values =
        RunShake(tweens, {.duration = 2.0f, .strength = glm::vec3(25.0f)}, glm::vec3(0.0f));
    // 2 s at 60 frames per second give about 120 values, so roughly the first 30 are compared with
    // the last 30. The shake starts at zero, so the length of a value is its offset.
    const size_t quarter = values.size() / 4;
    float early = 0.0f, late = 0.0f;
    for (size_t i = 0; i < quarter; ++i)
        early = std::max(early, glm::length(values[i]));
    for (size_t i = values.size() - quarter; i < values.size(); ++i) {
        late = std::max(late, glm::length(values[i]));
    }
    EXPECT_LT(late, 0.5f * early);
}

TEST(TweenShake, SnapsToWholeNumbers) {
    TweenManager tweens;
    const std::vector<glm::vec3> values = RunShake(
        tweens, {.duration = 0.5f, .strength = glm::vec3(10.0f), .snapping = true}, {1, 2, 3});
    // The start is made of whole numbers too, so the value the shake returns to also passes.
    for (const glm::vec3& v : values)
        EXPECT_EQ(v, glm::round(v));
}

TEST(TweenShake, IsDeterministic) {
    const ShakeDef def{.duration = 1.0f, .strength = glm::vec3(5.0f)};
    TweenManager a, b;
    // No Random is given here, so two fresh managers have to produce the same values on their own.
    EXPECT_EQ(RunShake(a, def, glm::vec3(0.0f)), RunShake(b, def, glm::vec3(0.0f)));
    // Two generators with the same seed, since one that was used twice could have moved on during
    // the first run.
    Random seven(7), alsoSeven(7), eight(8);
    TweenManager c;
    const auto withSeven = RunShake(c, def, glm::vec3(0.0f), &seven);
    EXPECT_EQ(withSeven, RunShake(c, def, glm::vec3(0.0f), &alsoSeven));
    EXPECT_NE(withSeven, RunShake(c, def, glm::vec3(0.0f), &eight));
}

TEST(TweenShake, TwoDimensionalShakeOfAnAnchoredPosition) {
    TweenManager tweens;
    glm::vec2 anchored{42.5f, 0.0f};
    float largest = 0.0f;
    tweens.Shake([&] { return anchored; },
                 [&](const glm::vec2& v) {
                     anchored = v;
                     largest = std::max(largest, glm::length(v - glm::vec2(42.5f, 0.0f)));
                 },
                 {.duration = 0.15f, .strength = glm::vec3(20.0f), .vibrato = 50});
    // 20 frames are a third of a second, over twice the 0.15 s the shake lasts.
    for (int frame = 0; frame < 20; ++frame)
        tweens.Advance(Step, Step);
    EXPECT_EQ(anchored, glm::vec2(42.5f, 0.0f));
    EXPECT_GT(largest, 5.0f);
    // Both axes may reach 20 at the same time, which makes an offset of about 28.3.
    EXPECT_LE(largest, 20.0f * std::sqrt(2.0f));
}

} // namespace
} // namespace pombel
