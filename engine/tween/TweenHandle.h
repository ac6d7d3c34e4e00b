#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace pombel {

class Transform;
class TweenManager;

// A small, copyable reference to one tween, with the fluent setters:
//
//   Tweens(world).To(getter, setter, 1.3f, 0.5f)
//       .SetEase(Ease::OutBack)
//       .SetLoops(EndlessLoops, LoopType::Yoyo)
//       .SetId("RoundTimerPulse");
//
// Checked by generation: once the tween has finished or been killed (or its
// manager is gone) the handle reads as inactive and every setter does
// nothing. Settings that shape the start (delay, relative) count only if set
// before the tween starts, which is why they are set right after creation.
class TweenHandle {
public:
    TweenHandle() = default;

    bool IsActive() const;  // alive: waiting out its delay or playing
    bool IsPlaying() const; // alive and past its delay
    int CompletedLoops() const;

    TweenHandle SetEase(Ease ease) const;
    TweenHandle SetDelay(float seconds) const;
    // `count` loops in all (EndlessLoops for endless); a yoyo with 2 loops
    // goes there and back once.
    TweenHandle SetLoops(int count, LoopType type = LoopType::Restart) const;
    TweenHandle SetId(std::string id) const;
    // Binds the tween to an object or component: it dies quietly when that
    // is destroyed, and Kill(target) reaches it. A Transform binds its object.
    TweenHandle SetTarget(const Trackable& target) const;
    TweenHandle SetTarget(const Transform& target) const;
    TweenHandle SetUnscaled(bool unscaled = true) const;
    TweenHandle SetRelative(bool relative = true) const;

    TweenHandle OnStart(std::function<void()> callback) const;
    TweenHandle OnUpdate(std::function<void()> callback) const;
    TweenHandle OnComplete(std::function<void()> callback) const;
    TweenHandle OnKill(std::function<void()> callback) const;

    // Same as TweenManager::Kill for just this tween.
    void Kill(bool complete = false) const;

    bool operator==(const TweenHandle& other) const {
        return manager == other.manager && slot == other.slot && generation == other.generation;
    }

private:
    friend class TweenManager;
    TweenHandle(TweenManager& manager, uint32_t slot, uint32_t generation);
    Tween* Resolve() const;

    TweenManager* manager = nullptr; // used only while managerLife holds
    WeakLife managerLife;
    uint32_t slot = 0;
    uint32_t generation = 0;
};

} // namespace pombel
