#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenProperty.h"
#include "engine/tween/TweenShake.h"
#include "engine/tween/TweenValue.h"

namespace pombel {

class Transform;
class World;

// Runs every tween of a world. The world drives it once per frame, after the
// components' updates; tests drive it with Advance.
//
// Order within a step: tweens advance in creation order. A tween made during
// a step (say in a completion callback) is first advanced by the next step,
// never skipped and never twice. Killing any tween, this one or others,
// inside any callback is safe: it ends at once and is skipped from then on.
//
// Start values are read when a tween starts, after its delay (see Tween), so
// a chain of tweens continues from where each one ended.
//
// Other modules add one-line helpers on the setter core, binding the tween to
// the object that owns the property so the lambdas never outlive it:
//
//   TweenHandle TweenAnchoredPosition(RectTransform& rect, glm::vec2 to, float duration) {
//       return Tweens(rect.GetWorld())
//           .To<glm::vec2>([&rect] { return rect.AnchoredPosition(); },
//                          [&rect](const glm::vec2& v) { rect.SetAnchoredPosition(v); },
//                          to, duration)
//           .SetTarget(rect);
//   }
class TweenManager : public System, public Trackable {
public:
    // Shakes made without a Random of their own draw from this fixed seed, so
    // a run with the same inputs shakes the same way.
    static constexpr uint64_t DefaultShakeSeed = 0x7eed;

    explicit TweenManager(uint64_t shakeSeed = DefaultShakeSeed);
    ~TweenManager() override; // remaining tweens end without callbacks

    void Update(World& world) override;
    // One step: scaled tweens move by `scaledDeltaTime`, unscaled ones by
    // `unscaledDeltaTime`.
    void Advance(float scaledDeltaTime, float unscaledDeltaTime);

    // From `from` to `to`, writing each value through `setter` (which may be
    // empty: a timer is a tween of nothing with an OnComplete).
    template <TweenValue T>
    TweenHandle FromTo(T from, T to, float duration, TweenSetter<T> setter = {}) {
        return Add(std::make_unique<TweenProperty<T>>(from, to, std::move(setter), duration));
    }

    // From the value `getter` reads at the start to `to`.
    template <TweenValue T>
    TweenHandle To(TweenGetter<T> getter, TweenSetter<T> setter, T to, float duration) {
        if (!getter || !setter) Log::Error("Tween To needs both a getter and a setter");
        return Add(
            std::make_unique<TweenProperty<T>>(std::move(getter), std::move(setter), to, duration));
    }

    // A position shake around the value read at the start. A 3D shake with no
    // z strength stays in the x-y plane. Offsets are drawn now, from `random`
    // or the manager's own source.
    TweenHandle Shake(TweenGetter<glm::vec3> getter, TweenSetter<glm::vec3> setter,
                      const ShakeDef& def, Random* random = nullptr);
    TweenHandle Shake(TweenGetter<glm::vec2> getter, TweenSetter<glm::vec2> setter,
                      const ShakeDef& def, Random* random = nullptr);

    // Counts from `from` to `to`, writing each step's value rounded to the
    // nearest integer (halves to even) and exactly `to` at the end.
    TweenHandle Count(int from, int to, float duration, std::function<void(int)> writer);

    // Calls `call` once `seconds` have passed: a tween with a delay and a
    // completion only.
    TweenHandle DelayedCall(float seconds, std::function<void()> call);

    // Takes any tween, for kinds the helpers above do not cover.
    TweenHandle Add(std::unique_ptr<Tween> tween);

    // Kill by text id, by bound target, or everything; see Tween::Kill for
    // what `complete` does. Each returns how many tweens it ended.
    int Kill(std::string_view id, bool complete = false);
    int Kill(const Trackable& target, bool complete = false);
    int Kill(const Transform& target, bool complete = false); // tweens bound to its object
    int KillAll(bool complete = false);

    // True while a live tween with this id exists, delayed ones included.
    bool IsRunning(std::string_view id) const;
    size_t ActiveCount() const;
    Random& ShakeRandom() { return shakeRandom; }

private:
    friend class TweenHandle;

    struct Slot {
        std::unique_ptr<Tween> tween;
        uint32_t generation = 1; // handles of generation 0 never resolve
    };

    Tween* Resolve(uint32_t slot, uint32_t generation) const;
    template <typename Match> int KillWhere(const Match& match, bool complete);
    void Compact();

    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> running; // slot indices in creation order
    std::vector<uint32_t> created; // made during the current step; join `running` next step
    bool advancing = false;
    Random shakeRandom;
};

// The world's tween manager, made on first use.
TweenManager& Tweens(World& world);

} // namespace pombel
