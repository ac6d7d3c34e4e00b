#pragma once

#include <coroutine>
#include <exception>

namespace pombel {

// The time one frame adds to a routine's waits.
struct RoutineTick {
    float scaledDeltaTime = 0.0f;   // follows the time scale
    float unscaledDeltaTime = 0.0f; // real time
};

// Base of everything a routine can wait on besides another routine. The
// runner polls the wait once per frame, never in the frame the wait began,
// and resumes the routine in the frame Poll first returns true.
//
// The awaiter lives in the routine's frame for as long as the routine is
// suspended on it, which is what lets the promise keep a plain pointer.
class RoutineAwaiter {
public:
    virtual ~RoutineAwaiter() = default;

    // Called once per frame while waiting; true resumes the routine.
    virtual bool Poll(const RoutineTick& tick) = 0;

    bool await_ready() const noexcept { return false; }
    template <typename Promise> void await_suspend(std::coroutine_handle<Promise> routine) {
        pollFailure = nullptr;
        Begin();
        routine.promise().BeginWait(*this);
    }
    // A Poll that threw hands its exception to the routine here, so the
    // routine can catch it like any other error of its own.
    void await_resume() const {
        if (pollFailure) std::rethrow_exception(pollFailure);
    }

protected:
    RoutineAwaiter() = default;
    RoutineAwaiter(const RoutineAwaiter&) = default;
    RoutineAwaiter& operator=(const RoutineAwaiter&) = default;

    // Called when a wait begins, so one awaiter can be awaited again.
    virtual void Begin() {}

private:
    friend class RoutineRunner;
    std::exception_ptr pollFailure;
};

} // namespace pombel
