/*
 * Checks the ways a tween can end before its time: killed by id, by target or with all others,
 * from outside or from inside a callback, or because its target was freed. The tests start tweens
 * on a TweenManager, move time with Advance and compare the written value with the number of
 * update, complete and kill callbacks. A plain kill leaves the value where it stands and skips
 * completion, a completing kill writes the end value first, and a freed target silences its tweens
 * altogether.
 */
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pombel {
namespace {

constexpr float Tolerance = 1e-5f;

// Something a tween can be bound to, freed at will.
struct Target : Trackable {
    float value = 0.0f;
};

// A linear 0 -> 10 tween over 1 s that counts its callbacks.
struct Probe {
    float value = 0.0f;
    int updates = 0;
    int completions = 0;
    int kills = 0;

    // The callbacks capture this, so a Probe must stay where it is for as long as its tween can
    // call back. The returned handle lets a test add a delay, loops or a target.
    TweenHandle Start(TweenManager& tweens, std::string id = {}) {
        return tweens.FromTo(0.0f, 10.0f, 1.0f, [this](const float& v) { value = v; })
            .SetEase(Ease::Linear)
            .SetId(std::move(id))
            .OnUpdate([this] { ++updates; })
            .OnComplete([this] { ++completions; })
            .OnKill([this] { ++kills; });
    }
};

TEST(TweenKill, ByIdWithoutCompletingLeavesTheValueAndSkipsCompletion) {
    TweenManager tweens;
    Probe a, b, other;
    a.Start(tweens, "InvulnerabilityBlue");
    b.Start(tweens, "InvulnerabilityBlue").SetDelay(5.0f);
    other.Start(tweens, "InvulnerabilityRed");
    tweens.Advance(0.5f, 0.5f);

    // The second tween is still waiting out its delay, yet it counts as live: it is part of the 2
    // and its kill callback runs.
    EXPECT_EQ(tweens.Kill("InvulnerabilityBlue"), 2);
    EXPECT_NEAR(a.value, 5.0f, Tolerance);
    EXPECT_EQ(a.completions + b.completions, 0);
    EXPECT_EQ(a.kills + b.kills, 2);
    EXPECT_FALSE(tweens.IsRunning("InvulnerabilityBlue"));
    EXPECT_TRUE(tweens.IsRunning("InvulnerabilityRed"));

    tweens.Advance(0.25f, 0.25f);
    EXPECT_NEAR(a.value, 5.0f, Tolerance); // killed tweens stay where they were
    EXPECT_EQ(b.updates, 0);
    // The other id went on alone: 0.75 s of a linear 0 to 10 is 7.5.
    EXPECT_NEAR(other.value, 7.5f, Tolerance);
}

struct CompleteCase {
    const char* name;
    int loops;
    LoopType type;
    float expected;
};

// Kill(complete) jumps to where the last loop would end.
const CompleteCase CompleteCases[] = {
    {"once", 1, LoopType::Restart, 10.0f},
    {"yoyo there and back", 2, LoopType::Yoyo, 0.0f},
    {"incremental three", 3, LoopType::Incremental, 30.0f},
    {"endless finishes its loop", EndlessLoops, LoopType::Restart, 10.0f},
};

TEST(TweenKill, WithCompleteJumpsToTheEndAndCompletes) {
    for (const CompleteCase& c : CompleteCases) {
        SCOPED_TRACE(c.name);
        TweenManager tweens;
        Probe p;
        p.Start(tweens, "Bar").SetLoops(c.loops, c.type);
        tweens.Advance(0.25f, 0.25f);
        // The jump starts at 2.5 in each case. Two yoyo loops end back at 0 and three incremental
        // ones at 3 * 10 = 30. An endless tween has no last loop, so it ends the current one at
        // 10.
        EXPECT_EQ(tweens.Kill("Bar", true), 1);
        EXPECT_NEAR(p.value, c.expected, Tolerance);
        EXPECT_EQ(p.completions, 1);
        EXPECT_EQ(p.kills, 1);
        // More time must not complete a tween that the kill has already completed.
        tweens.Advance(1.0f, 1.0f);
        EXPECT_EQ(p.completions, 1);
    }
}

TEST(TweenKill, WithCompleteStartsADelayedTweenFirst) {
    TweenManager tweens;
    float value = 3.0f;
    tweens.To([&] { return value; }, [&](const float& v) { value = v; }, 2.0f, 1.0f)
        .SetRelative()
        .SetDelay(10.0f)
        .SetId("Late");
    // The tween is still in its delay, so its start has not been read. Completing it has to read
    // the 3 first and then add the relative 2 to get 5.
    tweens.Kill("Late", true);
    EXPECT_EQ(value, 5.0f);
}

TEST(TweenKill, ByTargetReachesOnlyItsTweens) {
    TweenManager tweens;
    Target label, rect;
    Probe onLabel, onRect;
    onLabel.Start(tweens).SetTarget(label);
    onRect.Start(tweens).SetTarget(rect);
    tweens.Advance(0.5f, 0.5f);
    EXPECT_EQ(tweens.Kill(label), 1);
    // The first call already took the only tween of this target, so there is none left to count.
    EXPECT_EQ(tweens.Kill(label), 0);
    EXPECT_EQ(onLabel.kills, 1);
    EXPECT_EQ(onRect.kills, 0);
    // Only the tween on rect is left. It stands at 5 and is taken to exactly 10 by the completing
    // kill.
    EXPECT_EQ(tweens.KillAll(true), 1);
    EXPECT_EQ(onRect.value, 10.0f);
    EXPECT_EQ(onRect.completions, 1);
}

TEST(TweenKill, IsRunningWhileAnyLiveTweenHasTheId) {
    TweenManager tweens;
    EXPECT_FALSE(tweens.IsRunning("PlayerAnimWeightOn"));
    // A delay of 0.2 s and 0.3 s of play end at 0.5 s. The steps below reach 0.1 s, 0.3 s and 0.55
    // s, one for each state.
    TweenHandle handle = tweens.FromTo(0.0f, 1.0f, 0.3f).SetId("PlayerAnimWeightOn").SetDelay(0.2f);
    EXPECT_TRUE(tweens.IsRunning("PlayerAnimWeightOn")); // before its first step
    tweens.Advance(0.1f, 0.1f);
    EXPECT_TRUE(tweens.IsRunning("PlayerAnimWeightOn")); // delayed
    tweens.Advance(0.2f, 0.2f);
    EXPECT_TRUE(tweens.IsRunning("PlayerAnimWeightOn")); // playing
    tweens.Advance(0.25f, 0.25f);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_FALSE(tweens.IsRunning("PlayerAnimWeightOn"));
}

TEST(TweenKill, FreedTargetEndsItsTweensQuietly) {
    TweenManager tweens;
    auto target = std::make_unique<Target>();
    // The getter and setter hold a raw pointer, so one call after the reset would touch freed
    // memory. The 0.5 s delay keeps this tween from starting before that, so setterCalls has to
    // stay 0.
    Target* raw = target.get();
    Probe probe;
    int setterCalls = 0;
    probe.Start(tweens, "Bound").SetTarget(*target);
    tweens
        .To([raw] { return raw->value; },
            [raw, &setterCalls](const float& v) {
                raw->value = v;
                ++setterCalls;
            },
            1.0f, 1.0f)
        .SetTarget(*target)
        .SetDelay(0.5f);
    tweens.Advance(0.25f, 0.25f);
    const int updatesBefore = probe.updates;
    target.reset();

    // No callback of any kind and no setter call on the freed object, whether
    // the tween is stepped, killed or completed.
    tweens.Advance(1.0f, 1.0f);
    EXPECT_FALSE(tweens.IsRunning("Bound"));
    tweens.Kill("Bound", true);
    tweens.KillAll(true);
    EXPECT_EQ(probe.updates, updatesBefore);
    EXPECT_EQ(probe.completions + probe.kills, 0);
    EXPECT_EQ(setterCalls, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);

    // Killed with completion before any step notices the target is gone.
    auto second = std::make_unique<Target>();
    Probe again;
    again.Start(tweens, "Again").SetTarget(*second);
    second.reset();
    // No step has run since the reset, so IsRunning itself has to leave out a tween whose target
    // is gone.
    EXPECT_FALSE(tweens.IsRunning("Again"));
    tweens.Kill("Again", true);
    EXPECT_EQ(again.updates + again.completions + again.kills, 0);
}

TEST(TweenKill, TweensMadeInCallbacksStartNextStepExactlyOnce) {
    TweenManager tweens;
    std::vector<float> writes;
    tweens.FromTo(0.0f, 1.0f, 0.5f).OnComplete([&] {
        tweens.FromTo(0.0f, 10.0f, 1.0f, [&](const float& v) { writes.push_back(v); })
            .SetEase(Ease::Linear);
    });
    tweens.Advance(0.5f, 0.5f); // completes the first, makes the second
    EXPECT_TRUE(writes.empty());
    // The first write is 2.5, from this step alone. Had the new tween also been given the 0.5 s of
    // the step that made it, it would stand at 7.5.
    tweens.Advance(0.25f, 0.25f);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_NEAR(writes[0], 2.5f, Tolerance);
    tweens.Advance(0.25f, 0.25f);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_NEAR(writes[1], 5.0f, Tolerance);
}

TEST(TweenKill, KillingInsideCallbacksIsSafe) {
    TweenManager tweens;
    Probe later, sibling;
    int selfUpdates = 0;
    // Kills itself and a tween created after it from its first update.
    TweenHandle self = tweens.FromTo(0.0f, 1.0f, 1.0f).SetId("Self");
    later.Start(tweens, "Later");
    // Set only now, after the second tween exists, so that the first update can reach both.
    self.OnUpdate([&] {
        ++selfUpdates;
        tweens.Kill("Self");
        tweens.Kill("Later", true);
    });
    tweens.Advance(0.25f, 0.25f);
    EXPECT_EQ(selfUpdates, 1);
    EXPECT_EQ(later.value, 10.0f);
    EXPECT_EQ(later.completions, 1);
    // One update also shows that the tween was finished before its own turn in this step and was
    // not stepped again afterwards.
    EXPECT_EQ(later.updates, 1); // only the update of the jump to the end

    // A completion that kills everything, including a restart it just made.
    sibling.Start(tweens, "Sibling");
    // Runs in the next step. The first KillAll completes the sibling and ends the tween below,
    // whose kill callback makes a new one; after the second call nothing may be left, the new
    // tween included.
    tweens.DelayedCall(0.0f, [&] {
        tweens.KillAll(true);
        tweens.KillAll();
    });
    tweens.FromTo(0.0f, 1.0f, 1.0f).SetId("Restarted").OnKill([&] {
        tweens.FromTo(0.0f, 1.0f, 1.0f).SetId("Restarted");
    });
    tweens.Advance(0.25f, 0.25f);
    EXPECT_EQ(sibling.completions, 1);
    EXPECT_EQ(sibling.kills, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    tweens.Advance(1.0f, 1.0f);
    // One update comes from its own turn in the step and one from the jump to the end; the last
    // step adds none.
    EXPECT_EQ(sibling.updates, 2);
}

TEST(TweenKill, RestartByIdFromTheCurrentValue) {
    // The pattern for restartable tweens: kill by id (not completing), then
    // start again from wherever the value stands.
    TweenManager tweens;
    float weight = 0.0f;
    auto raise = [&] {
        // Finds nothing on the first call, which is allowed; on the second it removes the tween
        // that would otherwise keep writing to the same value.
        tweens.Kill("PlayerAnimWeightOn");
        tweens.To([&] { return weight; }, [&](const float& v) { weight = v; }, 1.0f, 0.5f)
            .SetEase(Ease::Linear)
            .SetId("PlayerAnimWeightOn");
    };
    raise();
    tweens.Advance(0.25f, 0.25f);
    EXPECT_NEAR(weight, 0.5f, Tolerance);
    raise();
    // The second tween starts at 0.5, and half of its time covers half of the way left, giving
    // 0.75. The first tween would have reached 1 by now.
    tweens.Advance(0.25f, 0.25f);
    EXPECT_NEAR(weight, 0.75f, Tolerance);
    EXPECT_EQ(tweens.ActiveCount(), 1u);
}

} // namespace
} // namespace pombel
