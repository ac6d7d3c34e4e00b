/*
 * Drives a coroutine runner by hand, frame by frame, without a world. The routines defined between
 * the tests write their steps into a trace, or hold a Probe that counts destructor calls, so a
 * test can compare both the order of steps and the moment a routine's locals die. Start runs a
 * body up to its first wait, and each later Advance resumes what is due. On top of that the tests
 * cover nesting, exceptions, stopping by handle or owner, and starting or stopping routines from
 * inside a step.
 */
#include "engine/routine/RoutineRunner.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"

namespace pombel {
namespace {

// Passed as both scaled and unscaled time, as at time scale 1. The 1000 second wait used below
// would need about 60000 such frames, so it never ends within a test.
constexpr float Frame = 1.0f / 60.0f;

using Trace = std::vector<std::string>;

// Records its own destruction: proves a routine's locals were destroyed.
struct Probe {
    explicit Probe(int* destroyed) : destroyed(destroyed) {}
    // A copy would run the destructor a second time and spoil the count, so copying is ruled out.
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    ~Probe() { ++*destroyed; }
    int* destroyed;
};

// Members are destroyed in reverse order, so the runner goes before the owner it refers to.
class RoutineRunnerTest : public ::testing::Test {
protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            runner.Advance(Frame, Frame);
    }

    Trackable owner;
    RoutineRunner runner;
    Trace trace;
};

// With zero frames the loop is skipped and the body runs from start to end without suspending.
Routine Child(Trace* trace, int frames) {
    trace->push_back("child start");
    for (int i = 0; i < frames; ++i)
        co_await NextFrame();
    trace->push_back("child end");
}

// Its own wait comes after the child's end, which lets a test tell apart the frame that ends the
// child and the frame that ends the parent.
Routine Parent(Trace* trace, int childFrames) {
    trace->push_back("parent start");
    co_await Child(trace, childFrames);
    trace->push_back("parent after child");
    co_await NextFrame();
    trace->push_back("parent end");
}

TEST_F(RoutineRunnerTest, AwaitedRoutineRunsAtOnceAndResumesItsParentWhenItEnds) {
    // Start runs the parent and the child up to the child's first wait. Frame 1 only moves the
    // child to its second wait, frame 2 ends it and carries the parent to its own wait, and frame
    // 3 ends the parent.
    runner.Start(owner, Parent(&trace, 2));
    EXPECT_EQ(trace, (Trace{"parent start", "child start"}));
    Frames(1);
    EXPECT_EQ(trace.size(), 2u);
    Frames(1); // the child ends and the parent goes on in the same frame
    EXPECT_EQ(trace, (Trace{"parent start", "child start", "child end", "parent after child"}));
    Frames(1);
    EXPECT_EQ(trace.back(), "parent end");
    EXPECT_EQ(runner.RunningCount(), 0u);
}

// With no child waits all four entries are written inside Start; only the parent's own NextFrame
// is left.
TEST_F(RoutineRunnerTest, AwaitedRoutineWithoutWaitsDoesNotCostAFrame) {
    runner.Start(owner, Parent(&trace, 0));
    EXPECT_EQ(trace, (Trace{"parent start", "child start", "child end", "parent after child"}));
}

Routine Throws(Trace* trace) {
    trace->push_back("throws");
    co_await NextFrame();
    throw std::runtime_error("broken record");
}

// The wait stands after the catch block because C++ does not allow co_await inside a handler.
Routine CatchesChild(Trace* trace) {
    try {
        co_await Throws(trace);
    } catch (const std::runtime_error& e) {
        trace->push_back(std::string("caught ") + e.what());
    }
    co_await NextFrame();
    trace->push_back("parent end");
}

TEST_F(RoutineRunnerTest, ExceptionOfAnAwaitedRoutineReachesItsParent) {
    LogCapture log;
    runner.Start(owner, CatchesChild(&trace));
    // Frame 1 resumes the child, which throws, and the parent catches and reaches its own wait.
    // Frame 2 ends the parent. As nothing escapes the outermost routine, no error is logged.
    Frames(2);
    EXPECT_EQ(trace, (Trace{"throws", "caught broken record", "parent end"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// Recurses before waiting, so depth 0 is the first to suspend and each outer level starts its own
// wait only after the inner one has ended.
Routine Nested(Trace* trace, int depth) {
    if (depth > 0) co_await Nested(trace, depth - 1);
    co_await NextFrame();
    trace->push_back("depth " + std::to_string(depth));
}

TEST_F(RoutineRunnerTest, DeepNestingUnwindsInOrder) {
    runner.Start(owner, Nested(&trace, 3));
    // One level ends per frame: Start descends to depth 0, then frames 1 to 4 finish depths 0, 1,
    // 2 and 3.
    Frames(4);
    EXPECT_EQ(trace, (Trace{"depth 0", "depth 1", "depth 2", "depth 3"}));
}

// Stays suspended until it is stopped, so the line after the wait must not run. That is why
// NestedProbes can pass a null trace.
Routine HoldsProbe(int* destroyed, Trace* trace) {
    Probe probe(destroyed);
    co_await WaitSeconds(1000.0f);
    trace->push_back("never");
}

// Keeps one probe in each of two nested coroutine frames, so ending it completely adds 2 to the
// count.
Routine NestedProbes(int* destroyed) {
    Probe outer(destroyed);
    co_await HoldsProbe(destroyed, nullptr);
}

TEST_F(RoutineRunnerTest, StopByHandleDestroysTheLocalsAtOnce) {
    int destroyed = 0;
    const RoutineHandle first = runner.Start(owner, HoldsProbe(&destroyed, &trace));
    const RoutineHandle second = runner.Start(owner, NestedProbes(&destroyed));
    Frames(3);
    EXPECT_TRUE(runner.IsRunning(first));
    runner.Stop(first);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(runner.IsRunning(first));
    EXPECT_TRUE(runner.IsRunning(second));
    runner.Stop(second); // both the parent's and the awaited child's locals
    EXPECT_EQ(destroyed, 3);
    runner.Stop(first); // stopping again, or a stale handle, is harmless
    runner.Stop(RoutineHandle{});
    Frames(1);
    EXPECT_TRUE(trace.empty());
}

// Reads the handle through a pointer only after its first wait, because the caller's variable is
// not assigned until Start has returned.
Routine StopsItself(RoutineRunner* runner, RoutineHandle* self, int* destroyed, Trace* trace) {
    Probe probe(destroyed);
    co_await NextFrame();
    runner->Stop(*self); // takes effect when this step suspends
    trace->push_back("after stop");
    co_await NextFrame();
    trace->push_back("never");
}

TEST_F(RoutineRunnerTest, RoutineCanStopItself) {
    int destroyed = 0;
    RoutineHandle self;
    self = runner.Start(owner, StopsItself(&runner, &self, &destroyed, &trace));
    // The step goes on past Stop to the next co_await and writes "after stop"; the probe is then
    // destroyed in the same frame, before Advance returns.
    Frames(1);
    EXPECT_EQ(trace, Trace{"after stop"});
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(runner.IsRunning(self));
    Frames(2);
    EXPECT_EQ(trace, Trace{"after stop"});
}

TEST_F(RoutineRunnerTest, StopAllStopsOnlyThatOwnersRoutines) {
    Trackable other;
    int destroyed = 0;
    runner.Start(owner, HoldsProbe(&destroyed, &trace));
    runner.Start(owner, HoldsProbe(&destroyed, &trace));
    const RoutineHandle kept = runner.Start(other, HoldsProbe(&destroyed, &trace));
    runner.StopAll(owner);
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(runner.IsRunning(kept));
    EXPECT_EQ(runner.RunningCount(), 1u);
}

TEST_F(RoutineRunnerTest, RoutineEndsWhenItsOwnerIsDestroyed) {
    // Held by pointer so that the owner can be destroyed in the middle of the test, while the
    // runner still has its routine.
    auto doomed = std::make_unique<Trackable>();
    int destroyed = 0;
    const RoutineHandle handle = runner.Start(*doomed, NestedProbes(&destroyed));
    Frames(2);
    doomed.reset();
    EXPECT_FALSE(runner.IsRunning(handle)) << "reads as stopped once the owner is gone";
    // Losing the owner has two stages: the handle reads as stopped at once, but the coroutine
    // frames are released in the next Advance. Until then the locals outlive the owner, so their
    // destructors must not use it.
    EXPECT_EQ(destroyed, 0);
    Frames(1);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(runner.RunningCount(), 0u);
}

TEST_F(RoutineRunnerTest, DestroyingTheRunnerDestroysEveryRoutine) {
    // Declared outside the inner block, since the probes still write to it while the runner is
    // being destroyed. One probe from the first routine and two from the nested pair make 3.
    int destroyed = 0;
    {
        RoutineRunner local;
        local.Start(owner, HoldsProbe(&destroyed, &trace));
        local.Start(owner, NestedProbes(&destroyed));
    }
    EXPECT_EQ(destroyed, 3);
}

// Calls Start while the runner is stepping this very routine, so the runner's list of routines
// grows during its own pass.
Routine StartsAnother(RoutineRunner* runner, const Trackable* owner, Trace* trace) {
    co_await NextFrame();
    trace->push_back("outer step");
    runner->Start(*owner, Child(trace, 1));
    trace->push_back("outer after start");
}

TEST_F(RoutineRunnerTest, RoutineStartedInsideAStepAdvancesFromTheNextFrame) {
    runner.Start(owner, StartsAnother(&runner, &owner, &trace));
    Frames(1);
    // The new routine's first part ran inside Start; its wait is not polled
    // in the frame it began, though the runner was still mid-pass.
    EXPECT_EQ(trace, (Trace{"outer step", "child start", "outer after start"}));
    Frames(1);
    EXPECT_EQ(trace.back(), "child end");
}

// The tag is taken by value so that it lives in the coroutine frame. A reference would point to a
// temporary string that is gone once the Start statement ends, before the first push.
Routine Tagged(Trace* trace, std::string tag) {
    for (int i = 0; i < 2; ++i) {
        co_await NextFrame();
        trace->push_back(tag);
    }
}

TEST_F(RoutineRunnerTest, RoutinesAdvanceInStartOrder) {
    runner.Start(owner, Tagged(&trace, "a"));
    runner.Start(owner, Tagged(&trace, "b"));
    runner.Start(owner, Tagged(&trace, "c"));
    Frames(2);
    EXPECT_EQ(trace, (Trace{"a", "b", "c", "a", "b", "c"}));
}

// The co_return is never reached, but it makes the function a coroutine. Without it the exception
// would leave the plain call itself, before Start was entered.
Routine ThrowsAtOnce() {
    throw std::invalid_argument("bad first step");
    co_return;
}

TEST_F(RoutineRunnerTest, EscapingExceptionIsLoggedAndEndsOnlyThatRoutine) {
    LogCapture log;
    // Both routines are due in the same frame and the failing one is first in line, so the healthy
    // one's two entries show that the pass continues after an exception.
    const RoutineHandle broken = runner.Start(owner, Throws(&trace));
    const RoutineHandle healthy = runner.Start(owner, Tagged(&trace, "healthy"));
    Frames(1);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "broken record"));
    EXPECT_FALSE(runner.IsRunning(broken));
    EXPECT_TRUE(runner.IsRunning(healthy));
    Frames(1);
    EXPECT_EQ(trace, (Trace{"throws", "healthy", "healthy"}));

    log.Clear();
    const RoutineHandle atOnce = runner.Start(owner, ThrowsAtOnce());
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "bad first step"));
    EXPECT_FALSE(runner.IsRunning(atOnce));
}

// Exceptions from the predicate surface at the co_await, so a try block around the wait can catch
// them. Without one they escape the routine like any other exception.
Routine PredicateThrows(Trace* trace, bool catchIt) {
    auto failing = []() -> bool { throw std::runtime_error("predicate failed"); };
    if (!catchIt) {
        co_await WaitUntil(failing);
        co_return;
    }
    try {
        co_await WaitUntil(failing);
    } catch (const std::exception& e) {
        trace->push_back(e.what());
    }
}

TEST_F(RoutineRunnerTest, ThrowingPredicateFailsInsideTheRoutine) {
    LogCapture log;
    runner.Start(owner, PredicateThrows(&trace, true));
    runner.Start(owner, PredicateThrows(&trace, false));
    Frames(1);
    EXPECT_EQ(trace, Trace{"predicate failed"});
    // Two predicates throw, but only the uncaught one counts as an error.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "predicate failed"));
    EXPECT_EQ(runner.RunningCount(), 0u);
}

TEST_F(RoutineRunnerTest, EmptyRoutineIsRefused) {
    LogCapture log;
    // A default-constructed Routine has no coroutine to run, so Start reports an error and returns
    // an invalid handle.
    Routine empty;
    EXPECT_FALSE(runner.Start(owner, std::move(empty)).IsValid());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

} // namespace
} // namespace pombel
