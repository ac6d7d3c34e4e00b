/*
 * Forwards each call to the tween that the handle names, looking it up afresh through the manager
 * instead of keeping a pointer to it. When the lookup fails, queries give false or 0 and setters
 * change nothing. Setters return a copy of the handle, so a chain can go on even after its tween
 * has ended.
 */
#include "engine/tween/TweenHandle.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"

namespace pombel {

TweenHandle::TweenHandle(TweenManager& owner, uint32_t slotIndex, uint32_t slotGeneration)
    : manager(&owner), managerLife(owner.Life()), slot(slotIndex), generation(slotGeneration) {}

Tween* TweenHandle::Resolve() const {
    // The life token must be tested before the manager is touched, because the raw pointer dangles
    // once the manager is destroyed.
    if (!manager || managerLife.expired()) return nullptr;
    return manager->Resolve(slot, generation);
}

bool TweenHandle::IsActive() const {
    return Resolve() != nullptr;
}

bool TweenHandle::IsPlaying() const {
    const Tween* tween = Resolve();
    return tween && tween->GetPhase() == Tween::Phase::Playing;
}

// A finished or killed tween also reads 0, so 0 alone does not mean that the tween is still in its
// first loop.
int TweenHandle::CompletedLoops() const {
    const Tween* tween = Resolve();
    return tween ? tween->CompletedLoops() : 0;
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (Tween* tween = Resolve()) tween->settings.ease = ease;
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    Tween* tween = Resolve();
    if (!tween) return *this;
    // NaN compares false with 0, so the sign test alone would let it through.
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        Log::Warning("Tween delay {} is not a time; starting without delay", seconds);
        seconds = 0.0f;
    }
    tween->settings.delay = seconds;
    return *this;
}

TweenHandle TweenHandle::SetLoops(int count, LoopType type) const {
    Tween* tween = Resolve();
    if (!tween) return *this;
    // Zero and counts below EndlessLoops become a single loop; the loop type is stored either way.
    if (count == 0 || count < EndlessLoops) {
        Log::Warning("Tween loop count {} makes no sense; playing once", count);
        count = 1;
    }
    tween->settings.loops = count;
    tween->settings.loopType = type;
    return *this;
}

TweenHandle TweenHandle::SetId(std::string id) const {
    if (Tween* tween = Resolve()) tween->settings.id = std::move(id);
    return *this;
}

TweenHandle TweenHandle::SetTarget(const Trackable& target) const {
    if (Tween* tween = Resolve()) tween->SetTarget(target);
    return *this;
}

TweenHandle TweenHandle::SetTarget(const Transform& target) const {
    // Binds the object, not the transform, which is the same Trackable that TweenManager::Kill
    // looks for when given a Transform. The cast selects the other overload.
    return SetTarget(static_cast<const Trackable&>(target.Object()));
}

TweenHandle TweenHandle::SetUnscaled(bool unscaled) const {
    if (Tween* tween = Resolve()) tween->settings.unscaled = unscaled;
    return *this;
}

TweenHandle TweenHandle::SetRelative(bool relative) const {
    if (Tween* tween = Resolve()) tween->settings.relative = relative;
    return *this;
}

TweenHandle TweenHandle::OnStart(std::function<void()> callback) const {
    // Each of the callback setters replaces the earlier callback; they do not add up.
    if (Tween* tween = Resolve()) tween->callbacks.onStart = std::move(callback);
    return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> callback) const {
    if (Tween* tween = Resolve()) tween->callbacks.onUpdate = std::move(callback);
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
    if (Tween* tween = Resolve()) tween->callbacks.onComplete = std::move(callback);
    return *this;
}

TweenHandle TweenHandle::OnKill(std::function<void()> callback) const {
    if (Tween* tween = Resolve()) tween->callbacks.onKill = std::move(callback);
    return *this;
}

void TweenHandle::Kill(bool complete) const {
    // The slot itself stays occupied until the manager's next Compact.
    if (Tween* tween = Resolve()) tween->Kill(complete);
}

} // namespace pombel
