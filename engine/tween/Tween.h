#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/tween/TweenEase.h"

namespace pombel {

// What happens when a loop ends and another follows.
enum class LoopType {
    Restart,     // jump back to the start value
    Yoyo,        // play backwards, then forwards again
    Incremental, // go on from where the loop ended, adding the change again
};

// Loop count meaning "until killed".
inline constexpr int EndlessLoops = -1;

// Settings a tween reads; set through TweenHandle.
struct TweenSettings {
    float duration = 0.0f; // seconds per loop
    float delay = 0.0f;    // seconds before the first loop
    int loops = 1;         // EndlessLoops for endless
    LoopType loopType = LoopType::Restart;
    Ease ease = DefaultEase;
    bool unscaled = false; // follow real time, not the time scale
    bool relative = false; // end value = start value + the given end
    std::string id;        // text id for Kill(id) and IsRunning(id)
};

struct TweenCallbacks {
    std::function<void()> onStart;    // when the delay is over, before start values are read
    std::function<void()> onUpdate;   // after every step that changed the value
    std::function<void()> onComplete; // after the last loop, or on Kill(complete = true)
    std::function<void()> onKill;     // whenever the tween ends, except by its target dying
};

// One tween: timing, loops, easing and callbacks. What it animates comes
// from a subclass (a property through a setter, a shake, nothing at all for
// a delayed call). Owned by the TweenManager; game code holds a TweenHandle.
//
// Start values are read when the tween starts, that is at its first step
// after the delay, not when it is created. A chain of tweens each started in
// the previous one's OnComplete therefore goes on from where the previous
// one ended.
class Tween {
public:
    enum class Phase { Delayed, Playing, Dead };

    // `duration` is seconds per loop; a negative or non-finite one is logged
    // and taken as zero.
    explicit Tween(float duration);
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    TweenSettings settings;
    TweenCallbacks callbacks;

    // A bound tween dies quietly once its target is freed: no callback and no
    // setter call after that.
    void SetTarget(const Trackable& target);
    bool IsBoundTo(const Trackable& target) const;
    bool TargetGone() const { return target && targetLife.expired(); }

    // `seconds` when it is a usable duration, else 0 with a warning.
    static float CheckedDuration(float seconds);

    Phase GetPhase() const { return phase; }
    bool IsAlive() const { return phase != Phase::Dead; }
    int CompletedLoops() const { return completedLoops; }

    // Moves the tween on by `seconds` of its own clock; a step of no time does
    // nothing at all.
    void Step(double seconds);
    // Ends the tween. With `complete` it jumps to its final value and runs
    // OnComplete (an endless tween finishes its current loop); without, the
    // value stays where it is and OnComplete is skipped. OnKill runs either way.
    void Kill(bool complete);
    // Ends the tween without a single callback (its target is gone).
    void DieQuietly() { phase = Phase::Dead; }

protected:
    // Reads start values; called once, when the delay is over.
    virtual void Begin() {}
    // Writes the value at `eased` progress through the current loop
    // (0 = loop start, 1 = loop end; Back and Elastic go beyond).
    virtual void Evaluate(float /*eased*/) {}
    // Incremental loops: the next loop starts where this one ended.
    virtual void NextIncrement() {}

private:
    bool Start();
    bool IsLastLoop() const { return settings.loops >= 0 && completedLoops + 1 >= settings.loops; }
    bool IsBackward() const;
    void ApplyProgress(double progress);
    void Finish();
    bool Invoke(std::function<void()>& callback);

    Phase phase = Phase::Delayed;
    double delayElapsed = 0.0;
    double loopElapsed = 0.0;
    int completedLoops = 0;
    const Trackable* target = nullptr; // compared only while targetLife holds
    WeakLife targetLife;
};

} // namespace pombel
