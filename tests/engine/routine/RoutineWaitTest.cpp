/*
 * Pins down the exact frame in which each kind of wait resumes. Small routines wait once and then
 * set a flag through a pointer, while the tests call Advance with chosen scaled and unscaled steps
 * and count frames until the flag changes. A wait is first checked in the Advance after the one
 * that began it, so even a condition that already holds costs one frame. Waits on a request also
 * show who keeps that request alive.
 */
#include "engine/routine/RoutineRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/SceneManager.h"

namespace pombel {
namespace {

// Sixty of these must count as one second although 1/60 has no exact float value; the expected
// frame numbers below depend on that tolerance.
constexpr float Frame = 1.0f / 60.0f;

// Runs a routine with a plain owner and counts frames, no world needed.
class RoutineWaitTest : public ::testing::Test {
protected:
    // Advances until `done` holds; returns the number of frames it took, or
    // -1 when it did not happen within `limit` frames.
    template <typename Pred>
    int FramesUntil(Pred done, float scaled = Frame, float unscaled = Frame, int limit = 10000) {
        // Counts from 1 because time is advanced before the check: a result of 1 means the very
        // first frame was enough.
        for (int frame = 1; frame <= limit; ++frame) {
            runner.Advance(scaled, unscaled);
            if (done()) return frame;
        }
        return -1;
    }

    Trackable owner;
    RoutineRunner runner;
};

Routine WaitThenMark(float seconds, bool* done) {
    co_await WaitSeconds(seconds);
    *done = true;
}

Routine WaitRealThenMark(float seconds, bool* done) {
    co_await WaitRealSeconds(seconds);
    *done = true;
}

TEST_F(RoutineWaitTest, BodyRunsUpToTheFirstWaitInsideStart) {
    std::vector<std::string> steps;
    // The vector comes in as a parameter, which is stored in the coroutine frame. A capture would
    // live in the lambda object instead, and the routine would depend on that object staying
    // alive.
    auto body = [](std::vector<std::string>* out) -> Routine {
        out->push_back("before");
        co_await NextFrame();
        out->push_back("after");
    };
    const RoutineHandle handle = runner.Start(owner, body(&steps));
    EXPECT_EQ(steps, std::vector<std::string>{"before"});
    EXPECT_TRUE(runner.IsRunning(handle));
    runner.Advance(Frame, Frame);
    EXPECT_EQ(steps, (std::vector<std::string>{"before", "after"}));
    EXPECT_FALSE(runner.IsRunning(handle));
}

TEST_F(RoutineWaitTest, RoutineWithoutWaitsEndsInsideStart) {
    bool done = false;
    // The wait of -1 seconds still suspends the body, so the handle is valid and the flag unset
    // when Start returns. One Advance of zero length is then enough to finish it.
    const RoutineHandle handle = runner.Start(owner, WaitThenMark(-1.0f, &done));
    EXPECT_TRUE(handle.IsValid());
    EXPECT_FALSE(done) << "even a negative wait lasts until the next frame";
    runner.Advance(0.0f, 0.0f);
    EXPECT_TRUE(done);
    EXPECT_EQ(runner.RunningCount(), 0u);
}

// The rule: resume in the first frame at which the summed frame time reaches
// the wait, with float rounding forgiven in both directions.
struct WaitCase {
    float seconds;
    float step;
    // Number of the frame that must set the flag, counted from 1.
    int frames;
};

TEST_F(RoutineWaitTest, ScaledWaitResumesInTheFrameItsTimeIsReached) {
    // For a wait of 1.0 in steps of 0.3 the sums are 0.3, 0.6, 0.9 and 1.2, so it resumes in frame
    // 4. Ten steps of 0.7 add up to slightly less than 7 in float and must still count as reached.
    const WaitCase cases[] = {
        {2.0f, 1.0f / 60.0f, 120},                  // 1/60 as a float is a little above 1/60
        {7.0f, 0.7f, 10},                           // 0.7 as a float is a little below 0.7
        {1.0f, 0.1f, 10},          {1.0f, 0.3f, 4}, // 0.9 is short, 1.2 is past
        {0.0f, 1.0f / 60.0f, 1},   {2.0f, 0.02f, 100},
    };
    for (const WaitCase& c : cases) {
        // Each case gets its own runner and flag, so no time or routine carries over from the case
        // before.
        RoutineRunner fresh;
        bool done = false;
        fresh.Start(owner, WaitThenMark(c.seconds, &done));
        int frames = -1;
        // The upper bound keeps a wait that never resumes from hanging the test; frames then stays
        // at -1 and the comparison below fails.
        for (int frame = 1; frame <= 100000 && frames < 0; ++frame) {
            fresh.Advance(c.step, c.step);
            if (done) frames = frame;
        }
        EXPECT_EQ(frames, c.frames) << c.seconds << " s in steps of " << c.step;
    }
}

TEST_F(RoutineWaitTest, ScaledWaitStallsAtTimeScaleZeroWhileRealWaitGoesOn) {
    bool scaledDone = false, realDone = false;
    runner.Start(owner, WaitThenMark(1.0f, &scaledDone));
    runner.Start(owner, WaitRealThenMark(1.0f, &realDone));
    // Scaled time stands still while unscaled time grows by 1/60 per frame, so only the real wait
    // of one second ends, in frame 60.
    EXPECT_EQ(FramesUntil([&] { return realDone; }, 0.0f, Frame), 60);
    // Ten more seconds of unscaled time must not leak into the scaled wait.
    for (int i = 0; i < 600; ++i)
        runner.Advance(0.0f, Frame);
    EXPECT_FALSE(scaledDone);
    // Time flows again: the scaled wait still has its whole second to go.
    EXPECT_EQ(FramesUntil([&] { return scaledDone; }), 60);
}

TEST_F(RoutineWaitTest, SlowTimeMakesScaledWaitsLonger) {
    bool scaledDone = false, realDone = false;
    runner.Start(owner, WaitThenMark(1.0f, &scaledDone));
    runner.Start(owner, WaitRealThenMark(1.0f, &realDone));
    int realAt = -1, scaledAt = -1;
    for (int frame = 1; frame <= 1000 && scaledAt < 0; ++frame) {
        // Scaled time grows by 1/120 per frame, so one scaled second takes 120 frames while one
        // real second takes 60.
        runner.Advance(Frame * 0.5f, Frame); // time scale 0.5
        // The loop runs on until the scaled wait ends, so this guard keeps the first frame in
        // which the real wait was seen done.
        if (realDone && realAt < 0) realAt = frame;
        if (scaledDone) scaledAt = frame;
    }
    EXPECT_EQ(realAt, 60);
    EXPECT_EQ(scaledAt, 120);
}

// Awaits again within the step that resumed it. The new wait must hold until the following frame,
// otherwise the counter would run ahead of the frame number.
Routine CountFrames(int* counter, int total) {
    for (int i = 0; i < total; ++i) {
        co_await NextFrame();
        ++*counter;
    }
}

TEST_F(RoutineWaitTest, NextFrameResumesOncePerFrame) {
    int counter = 0;
    const RoutineHandle handle = runner.Start(owner, CountFrames(&counter, 3));
    for (int frame = 1; frame <= 3; ++frame) {
        runner.Advance(Frame, Frame);
        EXPECT_EQ(counter, frame);
    }
    EXPECT_FALSE(runner.IsRunning(handle));
}

Routine WaitUntilFlag(const bool* flag, int* checks, bool* done) {
    // Captures the pointers by value, so the predicate sees later changes to the test's flag and
    // counts its own calls.
    co_await WaitUntil([flag, checks] {
        ++*checks;
        return *flag;
    });
    *done = true;
}

TEST_F(RoutineWaitTest, WaitUntilChecksOncePerFrameFromTheNextFrame) {
    bool flag = true; // already true: still waits for the next frame's check
    int checks = 0;
    bool done = false;
    runner.Start(owner, WaitUntilFlag(&flag, &checks, &done));
    EXPECT_EQ(checks, 0);
    EXPECT_FALSE(done);
    runner.Advance(Frame, Frame);
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(done);

    flag = false;
    checks = 0;
    done = false;
    runner.Start(owner, WaitUntilFlag(&flag, &checks, &done));
    // Five checks find the flag false and the sixth finds it true, so the count also shows that no
    // frame checks twice.
    for (int i = 0; i < 5; ++i)
        runner.Advance(0.0f, 0.0f); // time scale does not matter
    EXPECT_EQ(checks, 5);
    flag = true;
    runner.Advance(0.0f, 0.0f);
    EXPECT_EQ(checks, 6);
    EXPECT_TRUE(done);
}

// A single IsDone method is enough to satisfy Completable, as the assertion below confirms.
struct FakeRequest {
    bool done = false;
    bool IsDone() const { return done; }
};

static_assert(Completable<FakeRequest>);
static_assert(Completable<AsyncOperation>, "scene loads can be awaited");
static_assert(!Completable<int>);

// Moves its pointer into the wait, so from then on the wait holds the reference and the caller may
// drop its own.
Routine WaitForShared(std::shared_ptr<FakeRequest> request, bool* done) {
    co_await WaitFor(std::move(request));
    *done = true;
}

// The wait looks at the caller's object itself, not at a copy: the test sets done later and the
// routine notices. The object must therefore outlive the wait.
Routine WaitForReference(const FakeRequest* request, bool* done) {
    co_await WaitFor(*request);
    *done = true;
}

TEST_F(RoutineWaitTest, WaitForResumesWhenTheRequestIsDone) {
    auto shared = std::make_shared<FakeRequest>();
    FakeRequest local;
    bool sharedDone = false, localDone = false;
    runner.Start(owner, WaitForShared(shared, &sharedDone));
    runner.Start(owner, WaitForReference(&local, &localDone));
    // Observes the request without owning it, so expiry shows exactly when the last shared
    // reference is gone.
    std::weak_ptr<FakeRequest> watch = shared;
    shared.reset(); // the wait keeps the shared request alive
    for (int i = 0; i < 3; ++i)
        runner.Advance(Frame, Frame);
    EXPECT_FALSE(sharedDone);
    EXPECT_FALSE(localDone);
    ASSERT_FALSE(watch.expired());
    // The pointer from lock() is a temporary that dies with this statement; keeping it in a
    // variable would hold the request alive and break the expiry check below.
    watch.lock()->done = true;
    runner.Advance(Frame, Frame);
    EXPECT_TRUE(sharedDone);
    EXPECT_FALSE(localDone);
    EXPECT_TRUE(watch.expired()) << "released once the routine ended";
    local.done = true;
    runner.Advance(Frame, Frame);
    EXPECT_TRUE(localDone);
}

TEST_F(RoutineWaitTest, WaitForWithoutRequestWarnsAndGoesOn) {
    LogCapture log;
    bool done = false;
    // The warning is already logged inside Start, when the wait is set up. The routine then goes
    // on in the next frame instead of waiting for ever.
    runner.Start(owner, WaitForShared(nullptr, &done));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "WaitFor: no request"));
    runner.Advance(Frame, Frame);
    EXPECT_TRUE(done);
}

} // namespace
} // namespace pombel
