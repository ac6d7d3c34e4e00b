#pragma once

#include <concepts>
#include <functional>
#include <memory>

#include "engine/core/Log.h"
#include "engine/routine/RoutineAwaiter.h"

namespace pombel {

// The waits a routine can co_await. Every wait suspends the routine until at
// least the next frame: the frame in which a wait begins never counts toward
// it, even when the wait would already be satisfied.

// Waits until `seconds` of scaled time have passed: longer while the time
// scale is low, forever while it is 0. The routine resumes in the first
// frame at which the scaled time since the wait began reaches `seconds`
// (less a relative tolerance for float rounding, see TimeTolerance), so
// WaitSeconds(2) with 1/60 s frames resumes in the 120th frame after it began.
class WaitSeconds : public RoutineAwaiter {
public:
    // Frame lengths are floats; summing them drifts by a few parts in 10^8.
    static constexpr double TimeTolerance = 1e-6;

    explicit WaitSeconds(float seconds) : seconds(seconds) {}
    bool Poll(const RoutineTick& tick) override {
        elapsed += FrameTime(tick);
        return elapsed >= static_cast<double>(seconds) * (1.0 - TimeTolerance);
    }
    double Elapsed() const { return elapsed; }

protected:
    void Begin() override { elapsed = 0.0; }
    virtual float FrameTime(const RoutineTick& tick) const { return tick.scaledDeltaTime; }

private:
    float seconds;
    double elapsed = 0.0;
};

// Like WaitSeconds, but counts real time, untouched by the time scale.
class WaitRealSeconds : public WaitSeconds {
public:
    explicit WaitRealSeconds(float seconds) : WaitSeconds(seconds) {}

protected:
    float FrameTime(const RoutineTick& tick) const override { return tick.unscaledDeltaTime; }
};

// Resumes in the next frame.
class NextFrame : public RoutineAwaiter {
public:
    bool Poll(const RoutineTick&) override { return true; }
};

// Checks `predicate` once per frame, from the frame after the wait began, and
// resumes in the first frame it returns true. A predicate that throws ends
// the wait and the exception is rethrown inside the routine.
class WaitUntil : public RoutineAwaiter {
public:
    explicit WaitUntil(std::function<bool()> predicate) : predicate(std::move(predicate)) {}
    bool Poll(const RoutineTick&) override { return !predicate || predicate(); }

private:
    std::function<bool()> predicate;
};

// Anything that finishes on its own and says so: scene loads, web requests.
template <typename T>
concept Completable = requires(const T& request) {
    { request.IsDone() } -> std::convertible_to<bool>;
};

// Waits until a request is done, checked once per frame. The shared form
// keeps the request alive for the wait; the reference form needs the caller
// to keep it alive. A missing request is logged and does not hold the
// routine past the next frame.
template <Completable T> WaitUntil WaitFor(std::shared_ptr<T> request) {
    if (!request) {
        Log::Warning("WaitFor: no request to wait for; resuming next frame");
        return WaitUntil([] { return true; });
    }
    return WaitUntil([request = std::move(request)] { return request->IsDone(); });
}

template <Completable T> WaitUntil WaitFor(const T& request) {
    return WaitUntil([request = &request] { return request->IsDone(); });
}

// A temporary would be gone before the first check.
template <Completable T> WaitUntil WaitFor(const T&& request) = delete;

} // namespace pombel
