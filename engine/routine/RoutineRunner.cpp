/*
 * Runs coroutines on behalf of owners, advancing them once per frame. Start runs a body up to its
 * first wait; after that AdvanceFrame polls the innermost wait of each task and resumes it when
 * ready, and AfterResume decides whether the task ends or waits on. Ending goes through Finish,
 * which destroys the frame but leaves the task in the list. Compact removes finished tasks only
 * while busyDepth is zero, because bodies and destructors can call back into the runner while a
 * loop is walking the list.
 */
#include "engine/routine/RoutineRunner.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace pombel {
namespace {

std::string DescribeFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

} // namespace

std::string RoutineRunner::DescribeOwner(const Task& task) {
    // Tested first, because the raw owner pointer must not be touched once the owner is gone.
    if (task.ownerLife.expired()) return "a destroyed owner";
    if (const auto* component = dynamic_cast<const Component*>(task.owner)) {
        return component->ToString();
    }
    if (const auto* object = dynamic_cast<const SceneObject*>(task.owner)) {
        return "'" + object->Name() + "'";
    }
    return "an untyped owner";
}

RoutineRunner::~RoutineRunner() {
    // Locals of a routine may stop or start routines as they go; the flags
    // turn those calls into no-ops while everything is torn down.
    ++busyDepth;
    for (size_t i = 0; i < tasks.size(); ++i)
        Finish(*tasks[i]);
    tasks.clear();
}

RoutineHandle RoutineRunner::Start(const Trackable& owner, Routine routine) {
    if (!routine.IsValid() || routine.handle.done()) {
        Log::Error("RoutineRunner: cannot start a routine that is empty or already ran");
        return {};
    }
    if (routine.handle.promise().parent) {
        Log::Error("RoutineRunner: cannot start a routine another routine is awaiting");
        return {};
    }
    auto task = std::make_unique<Task>();
    task->id = nextId++;
    task->ownerLife = owner.Life();
    task->owner = &owner;
    task->routine = std::move(routine);
    // Tasks are held by unique_ptr, so this reference stays good when the body starts more
    // routines and the vector grows.
    Task& started = *task;
    tasks.push_back(std::move(task));
    const RoutineHandle handle{started.id};

    ++busyDepth; // the body may start or stop routines; keep the list in place
    // The body may end right here; the returned handle then no longer reads as running.
    Resume(started, started.routine.handle);
    --busyDepth;
    if (busyDepth == 0) Compact();
    return handle;
}

void RoutineRunner::Stop(RoutineHandle handle) {
    Task* task = FindTask(handle);
    if (!task || task->finished) return;
    if (task->running) {
        // A running coroutine cannot have its frame destroyed under it. The flag is acted on in
        // AfterResume, once the body has suspended, so code up to its next wait still runs.
        task->stopRequested = true;
        return;
    }
    Finish(*task);
    if (busyDepth == 0) Compact();
}

void RoutineRunner::StopAll(const Trackable& owner) {
    const WeakLife life = owner.Life();
    // Indexed: stopping runs destructors, which may start new routines.
    for (size_t i = 0; i < tasks.size(); ++i) {
        Task& task = *tasks[i];
        if (task.finished || task.owner != &owner) continue;
        // Equal addresses are not enough, since a new owner can be placed where a destroyed one
        // was. The lives belong to the same owner when neither orders before the other.
        if (task.ownerLife.owner_before(life) || life.owner_before(task.ownerLife)) continue;
        if (task.running) {
            task.stopRequested = true;
        } else {
            Finish(task);
        }
    }
    if (busyDepth == 0) Compact();
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    const Task* task = FindTask(handle);
    return task && !task->finished && !task->stopRequested && !task->ownerLife.expired();
}

size_t RoutineRunner::RunningCount() const {
    return static_cast<size_t>(std::count_if(tasks.begin(), tasks.end(), [](const auto& task) {
        return !task->finished && !task->stopRequested && !task->ownerLife.expired();
    }));
}

void RoutineRunner::Update(World& world) {
    // From the first Update on, frames are counted by the world's clock and Advance is refused.
    clock = &world.time;
    AdvanceFrame(world.time.frameCount,
                 RoutineTick{world.time.deltaTime, world.time.unscaledDeltaTime});
}

void RoutineRunner::EndOfFrame(World&) {
    if (busyDepth != 0) return;
    StopExpiredOwners();
    Compact();
}

void RoutineRunner::Advance(float scaledDeltaTime, float unscaledDeltaTime) {
    if (clock) {
        Log::Error("RoutineRunner: Advance is for runners without a world clock; ignored");
        return;
    }
    AdvanceFrame(++ownFrame, RoutineTick{scaledDeltaTime, unscaledDeltaTime});
}

void RoutineRunner::AdvanceFrame(int64_t frame, const RoutineTick& tick) {
    if (busyDepth != 0) {
        Log::Error("RoutineRunner: a routine tried to advance its own runner; ignored");
        return;
    }
    ++busyDepth;
    StopExpiredOwners();
    // Routines started during this pass sit past `count` and wait for the
    // next frame.
    const size_t count = tasks.size();
    for (size_t i = 0; i < count; ++i) {
        Task& task = *tasks[i];
        if (task.finished) continue;
        // Checked again for each task, because a routine resumed earlier in this pass may have
        // destroyed this owner.
        if (task.ownerLife.expired()) {
            Finish(task);
            continue;
        }
        // A wait that began in frame 10 is stored with waitFrame 10, so it is first polled in
        // frame 11.
        if (task.waitFrame >= frame) continue;
        const Routine::Handle leaf = Leaf(task.routine.handle);
        RoutineAwaiter* wait = leaf.promise().wait;
        if (wait) {
            bool ready = false;
            try {
                ready = wait->Poll(tick);
            } catch (...) {
                // Kept for the awaiter's await_resume, which rethrows it inside the routine; being
                // ready is what gets the routine resumed.
                wait->pollFailure = std::current_exception();
                ready = true;
            }
            if (!ready) continue;
            // Cleared before resuming, because the awaiter lives in the coroutine frame and may be
            // gone afterwards, and the body may register its next wait during the resume.
            leaf.promise().wait = nullptr;
        }
        Resume(task, leaf);
    }
    --busyDepth;
    Compact();
}

void RoutineRunner::Resume(Task& task, Routine::Handle leaf) {
    task.running = true;
    // When the leaf ends, its final suspend passes control to the routine awaiting it, so one call
    // can run several levels up the chain.
    leaf.resume();
    task.running = false;
    AfterResume(task);
}

void RoutineRunner::AfterResume(Task& task) {
    Routine::promise_type& root = task.routine.handle.promise();
    // Only the outermost routine counts: an awaited one that threw has its exception rethrown in
    // its awaiter, and it reaches this log only if nobody on the way caught it.
    if (task.routine.handle.done()) {
        if (root.failure) {
            Log::Error("Routine {} of {} ended by an exception: {}", task.id, DescribeOwner(task),
                       DescribeFailure(root.failure));
            root.failure = nullptr;
        }
        Finish(task);
        return;
    }
    if (task.stopRequested) {
        Finish(task);
        return;
    }
    // Taken after the body has suspended again, so the new wait is not polled in the frame it
    // began.
    task.waitFrame = CurrentFrame();
}

void RoutineRunner::Finish(Task& task) {
    if (task.finished) return;
    task.finished = true;
    // Destroying the frame runs the locals' destructors, which may call back
    // into the runner: the task already reads as finished, and the list is
    // not compacted under the caller's feet.
    ++busyDepth;
    { Routine done = std::move(task.routine); }
    --busyDepth;
}

void RoutineRunner::StopExpiredOwners() {
    for (size_t i = 0; i < tasks.size(); ++i) {
        Task& task = *tasks[i];
        if (!task.finished && !task.running && task.ownerLife.expired()) Finish(task);
    }
}

void RoutineRunner::Compact() {
    // Finish has already moved the routine out of each task removed here, so erasing runs no
    // coroutine locals that could call back during the erase.
    std::erase_if(tasks, [](const std::unique_ptr<Task>& task) { return task->finished; });
}

RoutineRunner::Task* RoutineRunner::FindTask(RoutineHandle handle) const {
    if (!handle.IsValid()) return nullptr;
    // Ids grow with start order, and so does the list.
    auto it = std::lower_bound(
        tasks.begin(), tasks.end(), handle.id,
        [](const std::unique_ptr<Task>& task, uint64_t id) { return task->id < id; });
    if (it == tasks.end() || (*it)->id != handle.id) return nullptr;
    return it->get();
}

Routine::Handle RoutineRunner::Leaf(Routine::Handle root) {
    Routine::Handle leaf = root;
    // If A awaits B and B awaits C, this gives C, the one whose wait must be polled. A child link
    // is dropped when the awaiting routine resumes.
    while (leaf.promise().child)
        leaf = leaf.promise().child;
    return leaf;
}

int64_t RoutineRunner::CurrentFrame() const {
    return clock ? clock->frameCount : ownFrame;
}

} // namespace pombel
