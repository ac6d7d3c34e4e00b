/*
 * Checks how TweenManager plays tweens from start to end: easing, the value types it can blend,
 * relative ends, loops, delays, scaled and unscaled time, delayed calls, handles and bad input.
 * Time moves only when a test calls Advance with a scaled and an unscaled step, so each expected
 * value follows from the steps given. Tweens write through setters, mostly into a Property that
 * records the writes, and the handle returned at creation serves both to configure a tween and to
 * ask for its state.
 */
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/LogCapture.h"

namespace pombel {
namespace {

constexpr float Tolerance = 1e-5f;

// A float property with a getter and setter, recording every write.
struct Property {
    float value = 0.0f;
    // Lets a test tell a tween that has written nothing from one that wrote its start value.
    std::vector<float> writes;

    // The getter and setter capture this, so a Property must not move or go away while a tween
    // still uses them.
    TweenGetter<float> Getter() {
        return [this] { return value; };
    }
    TweenSetter<float> Setter() {
        return [this](const float& v) {
            value = v;
            writes.push_back(v);
        };
    }
};

TEST(TweenManager, EasesOutQuadUnlessToldAndLandsExactlyOnTheEnd) {
    TweenManager tweens;
    Property eased, linear;
    int completions = 0;
    tweens.To(eased.Getter(), eased.Setter(), 0.7f, 1.0f).OnComplete([&] { ++completions; });
    tweens.FromTo(0.1f, 0.7f, 1.0f, linear.Setter()).SetEase(Ease::Linear);

    tweens.Advance(0.5f, 0.5f);
    // At half time OutQuad is at 1 - 0.5 * 0.5 = 0.75 of the way to 0.7, while the linear tween is
    // at 0.1 + 0.5 * 0.6 = 0.4.
    EXPECT_NEAR(eased.value, 0.7f * 0.75f, Tolerance);
    EXPECT_NEAR(linear.value, 0.4f, Tolerance);
    tweens.Advance(0.5f, 0.5f);
    // Compared exactly: the last step has to land on the given end itself, because a start plus a
    // difference can miss it by a rounding error.
    EXPECT_EQ(eased.value, 0.7f);
    EXPECT_EQ(linear.value, 0.7f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(TweenManager, AnimatesVectorsColorsAndRotations) {
    TweenManager tweens;
    glm::vec2 size{0.0f};
    glm::vec3 position{0.0f};
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    tweens.FromTo<glm::vec2>({0, 0}, {4, 8}, 1.0f, [&](const glm::vec2& v) { size = v; })
        .SetEase(Ease::Linear);
    tweens
        .To<glm::vec3>([&] { return position; }, [&](const glm::vec3& v) { position = v; },
                       {2, 4, 6}, 1.0f)
        .SetEase(Ease::Linear);
    tweens
        .To<glm::vec4>([&] { return color; }, [&](const glm::vec4& v) { color = v; }, {1, 0, 0, 0},
                       1.0f)
        .SetEase(Ease::Linear);
    tweens
        .To<glm::quat>([&] { return rotation; }, [&](const glm::quat& q) { rotation = q; },
                       quarterTurn, 1.0f)
        .SetEase(Ease::Linear);

    tweens.Advance(0.5f, 0.5f);
    EXPECT_NEAR(size.y, 4.0f, Tolerance);
    EXPECT_NEAR(position.z, 3.0f, Tolerance);
    EXPECT_NEAR(color.g, 0.5f, Tolerance);
    EXPECT_NEAR(color.a, 0.5f, Tolerance);
    // Half of the 90 degree turn. The tolerance is wider because the angle has to be worked out of
    // the quaternion and turned into degrees.
    EXPECT_NEAR(glm::degrees(glm::angle(rotation)), 45.0f, 1e-3f);

    tweens.Advance(0.5f, 0.5f);
    EXPECT_EQ(size, glm::vec2(4, 8));
    EXPECT_EQ(color, glm::vec4(1, 0, 0, 0));
    EXPECT_EQ(rotation, quarterTurn);
}

TEST(TweenManager, QuaternionsTurnTheShortWay) {
    TweenManager tweens;
    glm::quat rotation = glm::angleAxis(glm::radians(170.0f), glm::vec3(0, 1, 0));
    // The two ends lie 20 degrees apart one way and 340 the other. Their quaternions have a
    // negative dot product, so blending them without flipping the sign of one would go the long
    // way, through 0.
    const glm::quat end = glm::angleAxis(glm::radians(-170.0f), glm::vec3(0, 1, 0));
    tweens
        .To<glm::quat>([&] { return rotation; }, [&](const glm::quat& q) { rotation = q; }, end,
                       1.0f)
        .SetEase(Ease::Linear);
    tweens.Advance(0.5f, 0.5f);
    // Through 180 degrees (20 degrees of turning), not back through 0.
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    // Halfway the turn is at 180 degrees, where forward points along -z; the long way would give
    // +1.
    EXPECT_NEAR(forward.z, -1.0f, 1e-4f);
}

TEST(TweenManager, RelativeEndIsStartPlusGiven) {
    TweenManager tweens;
    Property p;
    p.value = 2.0f;
    // The 5 is added to the 2 read at the start, so the tween ends at 7.
    tweens.To(p.Getter(), p.Setter(), 5.0f, 1.0f).SetRelative();
    tweens.Advance(1.0f, 1.0f);
    EXPECT_EQ(p.value, 7.0f);
}

struct LoopCase {
    const char* name;
    LoopType type;
    int loops;
    // A multiple of the 0.25 s step used below, so the run stops exactly at this time.
    float time;
    float expected;
    // Whether the tween has ended by then. Endless tweens never do, and two yoyo loops at 1 s are
    // only at the turn.
    bool completed;
};

// A linear tween from 0 to 10 over 1 s, sampled at known times.
const LoopCase LoopCases[] = {
    {"yoyo there", LoopType::Yoyo, 2, 0.5f, 5.0f, false},
    {"yoyo turn", LoopType::Yoyo, 2, 1.0f, 10.0f, false},
    {"yoyo back", LoopType::Yoyo, 2, 1.25f, 7.5f, false},
    {"yoyo two loops end home", LoopType::Yoyo, 2, 2.0f, 0.0f, true},
    {"yoyo three loops end away", LoopType::Yoyo, 3, 3.0f, 10.0f, true},
    {"yoyo endless", LoopType::Yoyo, EndlessLoops, 5.25f, 7.5f, false},
    {"restart jumps back", LoopType::Restart, 3, 1.25f, 2.5f, false},
    {"restart ends on end", LoopType::Restart, 3, 3.0f, 10.0f, true},
    {"incremental goes on", LoopType::Incremental, 3, 1.5f, 15.0f, false},
    {"incremental ends far", LoopType::Incremental, 3, 3.0f, 30.0f, true},
    {"incremental endless", LoopType::Incremental, EndlessLoops, 10.5f, 105.0f, false},
    {"one loop past the end", LoopType::Restart, 1, 7.0f, 10.0f, true},
};

TEST(TweenManager, LoopsFollowTheirType) {
    for (const LoopCase& c : LoopCases) {
        SCOPED_TRACE(c.name);
        TweenManager tweens;
        Property p;
        bool completed = false;
        TweenHandle handle = tweens.FromTo(0.0f, 10.0f, 1.0f, p.Setter())
                                 .SetEase(Ease::Linear)
                                 .SetLoops(c.loops, c.type)
                                 .OnComplete([&] { completed = true; });
        constexpr float Step = 0.25f; // exact in binary, so loop ends fall on steps
        // Two rows traced: endless yoyo at 5.25 s has five loops behind it and is a quarter into
        // one that runs backwards, so 10 - 2.5 = 7.5. Endless incremental at 10.5 s has ten loops
        // behind it and is half through the next, so 10 * 10 + 5 = 105.
        for (float t = 0.0f; t < c.time; t += Step)
            tweens.Advance(Step, Step);
        EXPECT_NEAR(p.value, c.expected, Tolerance);
        EXPECT_EQ(completed, c.completed);
        EXPECT_EQ(handle.IsActive(), !c.completed);
    }
}

TEST(TweenManager, LargeStepsCrossSeveralLoopsAtOnce) {
    TweenManager tweens;
    Property p;
    TweenHandle handle = tweens.FromTo(0.0f, 10.0f, 1.0f, p.Setter())
                             .SetEase(Ease::Linear)
                             .SetLoops(EndlessLoops, LoopType::Incremental);
    // One step over three whole loops and half of the fourth: 3 * 10 + 5 = 35. Only the finished
    // loops are counted, so CompletedLoops is 3.
    tweens.Advance(3.5f, 3.5f);
    EXPECT_NEAR(p.value, 35.0f, Tolerance);
    EXPECT_EQ(handle.CompletedLoops(), 3);
}

TEST(TweenManager, DelayComesBeforeTheFirstLoopOnly) {
    TweenManager tweens;
    Property p;
    TweenHandle handle = tweens.FromTo(0.0f, 10.0f, 1.0f, p.Setter())
                             .SetEase(Ease::Linear)
                             .SetDelay(0.5f)
                             .SetLoops(2, LoopType::Restart)
                             .SetId("Late");
    tweens.Advance(0.25f, 0.25f);
    EXPECT_TRUE(p.writes.empty());
    EXPECT_TRUE(tweens.IsRunning("Late"));
    // A tween in its delay is running for IsRunning but not yet playing for its handle.
    EXPECT_FALSE(handle.IsPlaying());
    // The step is longer than the 0.25 s of delay left, and the rest has to go into the loop; if
    // it were dropped, the value would still be 0.
    tweens.Advance(0.5f, 0.5f); // 0.25 s into the first loop
    EXPECT_TRUE(handle.IsPlaying());
    EXPECT_NEAR(p.value, 2.5f, Tolerance);
    tweens.Advance(1.0f, 1.0f); // 0.25 s into the second loop: no second delay
    EXPECT_NEAR(p.value, 2.5f, Tolerance);
    // The steps now add up to 2.5 s, which is the 0.5 s delay plus two loops of 1 s.
    tweens.Advance(0.75f, 0.75f);
    EXPECT_FALSE(tweens.IsRunning("Late"));
}

TEST(TweenManager, StartIsReadWhenTheTweenStartsSoChainsContinue) {
    TweenManager tweens;
    Property p;
    // Delayed: whatever happens to the value during the delay is the start.
    tweens.To(p.Getter(), p.Setter(), 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(1.0f);
    p.value = 6.0f;
    // The 1 s delay passes and half the tween plays: halfway from 6 to 10 is 8. A start read at
    // creation would have been 0 and given 5.
    tweens.Advance(1.5f, 1.5f);
    EXPECT_NEAR(p.value, 8.0f, Tolerance);

    // Chained: the second step starts where the first ended.
    TweenManager chain;
    Property q;
    chain.To(q.Getter(), q.Setter(), 4.0f, 1.0f).OnComplete([&] {
        chain.To(q.Getter(), q.Setter(), 2.0f, 1.0f).SetRelative().SetEase(Ease::Linear);
    });
    chain.Advance(1.0f, 1.0f);
    EXPECT_EQ(q.value, 4.0f);
    // The new tween reads the 4 as its start, so its relative end is 4 + 2 = 6 and half of its
    // time gives 5.
    chain.Advance(0.5f, 0.5f);
    EXPECT_NEAR(q.value, 5.0f, Tolerance);
    chain.Advance(0.5f, 0.5f);
    EXPECT_EQ(q.value, 6.0f);
}

TEST(TweenManager, UnscaledTweensRunWhileScaledTimeStands) {
    TweenManager tweens;
    Property scaled, unscaled;
    tweens.FromTo(0.0f, 1.0f, 1.0f, scaled.Setter()).SetEase(Ease::Linear);
    tweens.FromTo(0.0f, 1.0f, 1.0f, unscaled.Setter()).SetEase(Ease::Linear).SetUnscaled();
    // The first argument is scaled time and the second unscaled, so this is half a second of real
    // time with the game's time standing still.
    tweens.Advance(0.0f, 0.5f);
    EXPECT_TRUE(scaled.writes.empty()); // waits without even writing its start
    EXPECT_NEAR(unscaled.value, 0.5f, Tolerance);
    // The other way round: only scaled time passes, so the unscaled tween keeps its 0.5.
    tweens.Advance(0.25f, 0.0f);
    EXPECT_NEAR(scaled.value, 0.25f, Tolerance);
    EXPECT_NEAR(unscaled.value, 0.5f, Tolerance);
}

TEST(TweenManager, DelayedCallRunsOnceAfterItsTime) {
    TweenManager tweens;
    int calls = 0;
    tweens.DelayedCall(1.0f, [&] { ++calls; }).SetId("DelayedShopPrompt");
    // Adds 10 where the other call adds 1, so the total tells which have run: 10 is this one
    // alone, 11 both. A delay of 0 still waits for the next step.
    tweens.DelayedCall(0.0f, [&] { calls += 10; });
    EXPECT_EQ(calls, 0); // never synchronously
    tweens.Advance(0.5f, 0.5f);
    EXPECT_EQ(calls, 10);
    EXPECT_TRUE(tweens.IsRunning("DelayedShopPrompt"));
    tweens.Advance(0.5f, 0.5f);
    EXPECT_EQ(calls, 11);
    tweens.Advance(5.0f, 5.0f);
    EXPECT_EQ(calls, 11);
    EXPECT_FALSE(tweens.IsRunning("DelayedShopPrompt"));

    // An unscaled wait goes on at time scale 0.
    tweens.DelayedCall(1.0f, [&] { ++calls; }).SetUnscaled();
    tweens.Advance(0.0f, 1.0f);
    EXPECT_EQ(calls, 12);
}

TEST(TweenManager, HandlesOfEndedTweensAreHarmless) {
    Property p;
    TweenHandle handle;
    {
        TweenManager tweens;
        handle = tweens.FromTo(0.0f, 1.0f, 0.5f, p.Setter());
        TweenHandle reused;
        tweens.Advance(1.0f, 1.0f);
        EXPECT_FALSE(handle.IsActive());
        // The slot is reused; the old handle must not reach the new tween.
        reused = tweens.FromTo(5.0f, 6.0f, 1.0f, p.Setter());
        // Each call on the old handle has to do nothing and still return something to chain on. If
        // one got through, the new tween would wait 100 s, carry the id, fail the test on
        // completion or be killed.
        handle.SetDelay(100.0f).SetId("Stale").OnComplete([] { FAIL(); }).Kill(true);
        EXPECT_TRUE(reused.IsActive());
        EXPECT_FALSE(tweens.IsRunning("Stale"));
        tweens.Advance(1.0f, 1.0f);
        EXPECT_EQ(p.value, 6.0f);
        // Carries a handle out of the block. Its manager is destroyed at the closing brace, and
        // the handle has to notice that.
        handle = reused;
    }
    // The manager is gone too.
    EXPECT_FALSE(handle.IsActive());
    handle.SetEase(Ease::InBack).Kill(true);
    EXPECT_FALSE(TweenHandle().IsActive());
}

TEST(TweenManager, BadInputIsLoggedAndPlayedSafely) {
    LogCapture log;
    TweenManager tweens;
    Property p;
    int completions = 0;
    tweens.FromTo(0.0f, 3.0f, -1.0f, p.Setter()).OnComplete([&] { ++completions; });
    tweens.FromTo(0.0f, 1.0f, 1.0f).SetLoops(0).SetDelay(-2.0f).OnComplete([&] { ++completions; });
    // One warning each for the negative duration, the loop count of 0 and the negative delay.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
    tweens.Advance(std::numeric_limits<float>::quiet_NaN(), 0.0f);
    EXPECT_TRUE(p.writes.empty()); // a bad step stands still
    tweens.Advance(0.01f, 0.01f);
    EXPECT_EQ(p.value, 3.0f); // the zero-length tween ends on its first step
    // The steps add up to 1.01 s, enough for one loop of 1 s, so the negative delay was taken as
    // none.
    tweens.Advance(1.0f, 1.0f);
    EXPECT_EQ(completions, 2); // the bad loop count played once
    EXPECT_EQ(tweens.Kill(""), 0);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "Kill by id needs an id"));
}

} // namespace
} // namespace pombel
