/*
 * Checks routines as game code uses them, with a world that steps its own runner. StepFrames moves
 * the world on, Routines(world) gives access to the runner, and StartRoutine starts a routine
 * owned by a component. The tests compare world frame numbers to fix when waits resume, and count
 * destroyed probes to fix when routines end with their component, object or world. Destruction is
 * deferred, so a routine ends in the step after Destroy is called, not inside the call.
 */
#include "engine/routine/RoutineRunner.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

using test::FrameStep;
using test::StepFrames;

// The unnamed namespace keeps this type apart from the one of the same name in the runner tests,
// so both can be linked into one program.
struct Probe {
    explicit Probe(int* destroyed) : destroyed(destroyed) {}
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    ~Probe() { ++*destroyed; }
    int* destroyed;
};

// Writes the world's frame number on resuming. Callers preset the target to -1, which therefore
// reads as "still waiting".
Routine MarkAfter(const World* world, float seconds, bool real, int64_t* resumedFrame) {
    if (real) {
        co_await WaitRealSeconds(seconds);
    } else {
        co_await WaitSeconds(seconds);
    }
    *resumedFrame = world->time.frameCount;
}

// Starts its routine from a chosen hook, the way game code does.
class Waiter : public Component {
public:
    enum class From { Start, Update };
    From from = From::Start;
    float seconds = 2.0f;
    // The value -1 also means that no routine has been started yet, which is what Update tests.
    int64_t startedFrame = -1;
    int64_t resumedFrame = -1;

    void Start() override {
        if (from == From::Start) Begin();
    }
    void Update() override {
        // Update runs every frame, so the check on startedFrame limits it to a single start.
        if (from == From::Update && startedFrame < 0) Begin();
    }

private:
    void Begin() {
        startedFrame = GetWorld().time.frameCount;
        // The routine writes into a field of this component, so the component is also its owner:
        // it then does not go on after the component is gone.
        StartRoutine(*this, MarkAfter(&GetWorld(), seconds, false, &resumedFrame));
    }
};

TEST(RoutineWorld, TwoSecondWaitResumesAfter120FramesWhereverItBegan) {
    for (const Waiter::From from : {Waiter::From::Start, Waiter::From::Update}) {
        World world;
        Waiter& waiter = world.CreateObject("waiter").AddComponent<Waiter>();
        // Set before the first step, because the hooks that read it run during that step.
        waiter.from = from;
        StepFrames(world, 1);
        ASSERT_EQ(waiter.startedFrame, 1);
        // The routine begins in frame 1, so frames 2 to 121 supply the 120 steps of 1/60 that make
        // two seconds. After these 119 steps the world is at frame 120, one short.
        StepFrames(world, 119);
        EXPECT_EQ(waiter.resumedFrame, -1) << "not a frame early";
        StepFrames(world, 1);
        EXPECT_EQ(waiter.resumedFrame, 121) << "the frame it began in does not count";
    }
}

TEST(RoutineWorld, ScaledWaitStallsAtTimeScaleZeroWhileRealWaitGoesOn) {
    World world;
    SceneObject& owner = world.CreateObject("owner");
    int64_t scaledAt = -1, realAt = -1;
    // Started between frames, so the very first step already counts towards the wait. That gives
    // frame 60 here, against 61 for a one-second wait begun inside frame 1.
    Routines(world).Start(owner, MarkAfter(&world, 1.0f, false, &scaledAt));
    Routines(world).Start(owner, MarkAfter(&world, 1.0f, true, &realAt));
    world.time.timeScale = 0.0f;
    StepFrames(world, 600);
    EXPECT_EQ(realAt, 60);
    EXPECT_EQ(scaledAt, -1);
    world.time.timeScale = 1.0f;
    // None of the 600 stalled frames counted, so the scaled wait needs a full 60 more and ends in
    // frame 660.
    StepFrames(world, 60);
    EXPECT_EQ(scaledAt, 660);
}

// The wait is far longer than the tests run, so the probe is destroyed only when the routine is
// stopped or its runner goes away.
Routine Holds(int* destroyed) {
    Probe probe(destroyed);
    co_await WaitSeconds(100.0f);
}

TEST(RoutineWorld, RoutineStopsWithItsOwnerAtTheEndOfThatFrame) {
    World world;
    SceneObject& object = world.CreateObject("owner");
    Waiter& component = object.AddComponent<Waiter>();
    SceneObject& survivor = world.CreateObject("survivor");
    int destroyed = 0, survivorDestroyed = 0;
    const RoutineHandle onObject = Routines(world).Start(object, Holds(&destroyed));
    // Owned by the component, not the object. Destroying the object takes its component along, so
    // both routines end and the count reaches 2.
    const RoutineHandle onComponent = StartRoutine(component, Holds(&destroyed));
    Routines(world).Start(survivor, Holds(&survivorDestroyed));
    StepFrames(world, 3);
    EXPECT_TRUE(Routines(world).IsRunning(onObject));

    object.Destroy();
    EXPECT_EQ(destroyed, 0) << "destroy is deferred, and so is the stop";
    StepFrames(world, 1);
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(Routines(world).IsRunning(onObject));
    EXPECT_FALSE(Routines(world).IsRunning(onComponent));
    EXPECT_EQ(survivorDestroyed, 0);
    EXPECT_EQ(Routines(world).RunningCount(), 1u);
}

TEST(RoutineWorld, DestroyingAComponentStopsOnlyItsRoutines) {
    World world;
    SceneObject& object = world.CreateObject("owner");
    Waiter& component = object.AddComponent<Waiter>();
    int onComponent = 0, onObject = 0;
    StartRoutine(component, Holds(&onComponent));
    Routines(world).Start(object, Holds(&onObject));
    StepFrames(world, 1);
    // Only the component is destroyed here. The object lives on, and so does the routine that it
    // owns itself.
    component.Destroy();
    StepFrames(world, 1);
    EXPECT_EQ(onComponent, 1);
    EXPECT_EQ(onObject, 0);
}

// The handle is moved into the wait, while the test keeps its own to ask whether the load is done.
Routine WaitsForLoad(AsyncHandle load, int64_t* resumedFrame, const World* world) {
    co_await WaitFor(std::move(load));
    *resumedFrame = world->time.frameCount;
}

TEST(RoutineWorld, SceneLoadCanBeAwaited) {
    World world;
    world.Scenes().Register("Arena", [](Scene& scene) { scene.CreateObject("floor"); });
    SceneObject& owner = world.CreateObject("owner");
    // Keeps scene loading from destroying the owner, which would stop the waiting routine as well.
    world.Scenes().DontDestroyOnLoad(owner);
    int64_t resumedFrame = -1;
    AsyncHandle load = world.Scenes().LoadAsync("Arena", LoadMode::Additive);
    Routines(world).Start(owner, WaitsForLoad(load, &resumedFrame, &world));
    StepFrames(world, 1); // the load completes at the end of this frame
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(resumedFrame, -1);
    StepFrames(world, 1); // and the routine sees it in the next one
    EXPECT_EQ(resumedFrame, 2);
    EXPECT_NE(world.Find("floor"), nullptr);
}

// Throws only after a wait, so the exception escapes during a world step and not inside
// StartRoutine.
Routine FailsLater() {
    co_await NextFrame();
    throw std::runtime_error("out of arena");
}

TEST(RoutineWorld, EscapingExceptionNamesTheOwner) {
    World world;
    Waiter& component = world.CreateObject("Boss").AddComponent<Waiter>();
    StartRoutine(component, FailsLater());
    LogCapture log;
    StepFrames(world, 1);
    // Must stop the test on failure, since the next line reads the first entry.
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    const std::string& text = log.Entries().at(0).text;
    // For a component the owner is given as the object's name followed by the component's type in
    // brackets.
    EXPECT_NE(text.find("Boss (Waiter)"), std::string::npos) << text;
    EXPECT_NE(text.find("out of arena"), std::string::npos) << text;
}

TEST(RoutineWorld, WorldTeardownDestroysRemainingRoutines) {
    // Outlives the inner block, because the probe writes to it while the world is torn down.
    int destroyed = 0;
    {
        World world;
        Routines(world).Start(world.CreateObject("owner"), Holds(&destroyed));
        StepFrames(world, 1);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(RoutineWorld, AdvanceIsRefusedOnAWorldDrivenRunner) {
    World world;
    LogCapture log;
    // The world already advances this runner each frame; a manual call would count the same frame
    // time twice, so it is refused with an error.
    Routines(world).Advance(FrameStep, FrameStep);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "Advance"));
}

} // namespace
} // namespace pombel
