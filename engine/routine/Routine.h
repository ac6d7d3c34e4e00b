#pragma once

#include <concepts>
#include <coroutine>
#include <exception>
#include <type_traits>
#include <utility>

#include "engine/routine/RoutineAwaiter.h"

namespace pombel {

// A timed sequence written as a C++20 coroutine:
//
//     Routine Blink(Renderer& r) {
//         r.SetVisible(false);
//         co_await WaitSeconds(0.2f);
//         r.SetVisible(true);
//     }
//
// A Routine does nothing until it is handed to a RoutineRunner (Start) or
// awaited by another routine. It owns its coroutine frame: destroying the
// Routine destroys the frame and with it every local of the body.
//
// Only the waits of RoutineWait.h and other Routines can be awaited inside a
// routine; anything else does not compile. Parameters are copied into the
// frame, but a lambda's captures are not: write routines as functions or
// member functions, not as capturing lambdas.
class Routine {
public:
    class promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // False for a moved-from or default-constructed Routine.
    bool IsValid() const { return static_cast<bool>(handle); }
    // The body has run to its end (or ended with an exception).
    bool IsDone() const { return !handle || handle.done(); }

    // Awaiting a routine runs it at once up to its first wait; the awaiting
    // routine resumes, in the same frame, as soon as the awaited one ends.
    // An exception that ends the awaited routine is rethrown in the awaiter.
    class Awaiter {
    public:
        explicit Awaiter(Handle child) : child(child) {}
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const;

    private:
        Handle child;
    };
    Awaiter operator co_await() & noexcept { return Awaiter(handle); }
    Awaiter operator co_await() && noexcept { return Awaiter(handle); }

    class promise_type {
    public:
        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        // Lazy: the runner (or the awaiting routine) starts the body.
        std::suspend_always initial_suspend() const noexcept { return {}; }
        auto final_suspend() const noexcept { return FinalAwaiter{}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { failure = std::current_exception(); }

        template <typename A>
        requires std::derived_from<std::remove_cvref_t<A>, RoutineAwaiter> std::remove_cvref_t<A>
        await_transform(A&& awaiter)
        const { return std::forward<A>(awaiter); }
        Awaiter await_transform(Routine& routine) const noexcept { return Awaiter(routine.handle); }
        Awaiter await_transform(Routine&& routine) const noexcept {
            return Awaiter(routine.handle);
        }

        void BeginWait(RoutineAwaiter& awaiter) noexcept { wait = &awaiter; }

    private:
        friend class Routine;
        friend class RoutineRunner;

        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            // Hands control back to the awaiting routine, if any.
            std::coroutine_handle<> await_suspend(Handle finished) const noexcept {
                Handle parent = finished.promise().parent;
                if (parent) return parent;
                return std::noop_coroutine();
            }
            void await_resume() const noexcept {}
        };

        RoutineAwaiter* wait = nullptr; // what this routine waits on, if anything
        Handle parent;                  // the routine awaiting this one
        Handle child;                   // the routine this one awaits
        std::exception_ptr failure;     // what ended the body, if it threw
    };

private:
    friend class RoutineRunner;
    explicit Routine(Handle handle) : handle(handle) {}
    void Reset() noexcept {
        if (handle) handle.destroy();
        handle = {};
    }

    Handle handle;
};

inline std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
    child.promise().parent = parent;
    parent.promise().child = child;
    return child; // start the child right away
}

inline void Routine::Awaiter::await_resume() const {
    if (!child) return;
    promise_type& done = child.promise();
    if (done.parent) done.parent.promise().child = {};
    done.parent = {};
    if (done.failure) std::rethrow_exception(std::exchange(done.failure, nullptr));
}

} // namespace pombel
