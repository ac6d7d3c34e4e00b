#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/core/Log.h"

namespace pombel {

Tween::Tween(float duration) {
    settings.duration = CheckedDuration(duration);
}

float Tween::CheckedDuration(float seconds) {
    if (std::isfinite(seconds) && seconds >= 0.0f) return seconds;
    Log::Warning("Tween duration {} is not a time; the tween ends at once", seconds);
    return 0.0f;
}

Tween::~Tween() = default;

void Tween::SetTarget(const Trackable& value) {
    target = &value;
    targetLife = value.Life();
}

bool Tween::IsBoundTo(const Trackable& value) const {
    return target == &value && !targetLife.expired();
}

bool Tween::Invoke(std::function<void()>& callback) {
    if (callback) {
        // Called from a local so that the callback may replace itself (or the
        // tween's other callbacks) while it runs.
        std::function<void()> running = std::move(callback);
        running();
        if (!callback) callback = std::move(running);
    }
    return phase != Phase::Dead;
}

bool Tween::Start() {
    phase = Phase::Playing;
    // OnStart comes first so that it can place the value the tween starts from.
    if (!Invoke(callbacks.onStart)) return false;
    if (TargetGone()) {
        DieQuietly();
        return false;
    }
    Begin();
    return phase != Phase::Dead;
}

bool Tween::IsBackward() const {
    return settings.loopType == LoopType::Yoyo && completedLoops % 2 == 1;
}

void Tween::ApplyProgress(double progress) {
    const float local = static_cast<float>(IsBackward() ? 1.0 - progress : progress);
    Evaluate(EaseValue(settings.ease, local));
}

void Tween::Step(double seconds) {
    if (phase == Phase::Dead) return;
    if (TargetGone()) {
        DieQuietly();
        return;
    }
    // No time, no change: a scaled tween at time scale 0 neither starts nor
    // writes its value, and OnUpdate stays quiet.
    if (!(seconds > 0.0)) return;
    if (phase == Phase::Delayed) {
        delayElapsed += seconds;
        if (delayElapsed < settings.delay) return;
        seconds = delayElapsed - settings.delay;
        if (!Start()) return;
    }
    const double duration = settings.duration;
    loopElapsed += seconds;
    while (duration <= 0.0 || loopElapsed >= duration) {
        if (IsLastLoop()) {
            Finish();
            return;
        }
        loopElapsed = duration > 0.0 ? loopElapsed - duration : 0.0;
        ++completedLoops;
        if (settings.loopType == LoopType::Incremental) NextIncrement();
        // A zero-length endless tween would never leave this loop: it takes
        // one loop per step instead.
        if (duration <= 0.0 && settings.loops < 0) break;
    }
    ApplyProgress(duration > 0.0 ? loopElapsed / duration : 1.0);
    Invoke(callbacks.onUpdate);
}

void Tween::Finish() {
    // The last loop ends on its end value, or on its start value when a yoyo
    // plays it backwards; EaseValue pins both ends exactly.
    Evaluate(IsBackward() ? 0.0f : 1.0f);
    ++completedLoops;
    if (!Invoke(callbacks.onUpdate)) return;
    phase = Phase::Dead;
    Invoke(callbacks.onComplete);
    Invoke(callbacks.onKill);
}

void Tween::Kill(bool complete) {
    if (phase == Phase::Dead) return;
    if (TargetGone()) {
        DieQuietly();
        return;
    }
    if (!complete) {
        phase = Phase::Dead;
        Invoke(callbacks.onKill);
        return;
    }
    if (phase == Phase::Delayed && !Start()) return;
    if (settings.loops >= 0) {
        while (!IsLastLoop()) {
            ++completedLoops;
            if (settings.loopType == LoopType::Incremental) NextIncrement();
        }
    }
    Finish();
}

} // namespace pombel
