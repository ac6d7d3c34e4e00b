#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineWait.h"

namespace pombel {

// Names one started routine. Stays valid (and reads as not running) after
// the routine has ended.
struct RoutineHandle {
    uint64_t id = 0;
    bool IsValid() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Runs routines for their owners. Each frame (Update, after the components'
// updates) advances every routine, in the order they were started:
//
// - Start runs the body at once up to its first wait.
// - A wait is never polled in the frame it began: a routine started or
//   resumed during frame N is first checked in frame N+1. So a routine
//   started from inside another routine's step advances from the next frame.
// - A routine whose owner has been destroyed is stopped: its frame (and its
//   locals) is destroyed at the end of the frame the owner went, or at the
//   next advance, whichever comes first. Stop and StopAll do the same at once,
//   or, for a routine that is running right now, as soon as it next suspends.
// - An exception that escapes a routine is logged as an error naming the
//   owner and ends that routine only.
class RoutineRunner : public System {
public:
    RoutineRunner() = default;
    ~RoutineRunner() override;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    RoutineHandle Start(const Trackable& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Trackable& owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const;

    // Follows the world's clock: scaled and unscaled frame time, and the
    // world's frame count to tell which frame a wait began in.
    void UseClock(const Time& clock) { this->clock = &clock; }
    void Update(World& world) override;
    void EndOfFrame(World& world) override;

    // One frame for tests that drive the runner directly, without a world.
    void Advance(float scaledDeltaTime, float unscaledDeltaTime);

private:
    struct Task {
        uint64_t id = 0;
        WeakLife ownerLife;
        const Trackable* owner = nullptr; // only read while ownerLife holds
        Routine routine;
        int64_t waitFrame = 0; // frame in which the current wait began
        bool running = false;
        bool stopRequested = false;
        bool finished = false;
    };

    void AdvanceFrame(int64_t frame, const RoutineTick& tick);
    void Resume(Task& task, Routine::Handle leaf);
    void AfterResume(Task& task);
    void Finish(Task& task);
    void StopExpiredOwners();
    void Compact();
    Task* FindTask(RoutineHandle handle) const;
    int64_t CurrentFrame() const;
    // The innermost routine of an await chain: the one actually waiting.
    static Routine::Handle Leaf(Routine::Handle root);
    static std::string DescribeOwner(const Task& task);

    std::vector<std::unique_ptr<Task>> tasks; // start order; pointers stay put
    const Time* clock = nullptr;
    int64_t ownFrame = 0; // frame count when driven by Advance
    uint64_t nextId = 1;
    int busyDepth = 0;
};

// The world's routine runner, added on first use.
inline RoutineRunner& Routines(World& world) {
    RoutineRunner& runner = world.GetOrAddSystem<RoutineRunner>();
    runner.UseClock(world.time);
    return runner;
}

// Starts `routine` on the owner's world, stopped when the component goes.
inline RoutineHandle StartRoutine(Component& owner, Routine routine) {
    return Routines(owner.GetWorld()).Start(owner, std::move(routine));
}

} // namespace pombel
