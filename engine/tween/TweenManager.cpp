/*
 * Owns the tweens and steps each live one on every Advance, by scaled or unscaled time as its
 * settings ask. Tweens live in slots, and a handle names a slot plus its generation, so a handle
 * to a freed tween stops resolving even after the slot is reused. Two index lists point into the
 * slots: one is walked by the current pass, the other collects tweens added during it. Killing
 * only marks a tween dead; the slot is emptied at the end of a pass, once no callback is on the
 * stack.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/tween/TweenCounter.h"

namespace pombel {

TweenManager::TweenManager(uint64_t shakeSeed) : shakeRandom(shakeSeed) {}

TweenManager::~TweenManager() = default;

void TweenManager::Update(World& world) {
    Advance(world.time.deltaTime, world.time.unscaledDeltaTime);
}

namespace {

// A NaN, infinite or negative step becomes 0, which Tween::Step treats as no time passing, so one
// bad frame cannot corrupt elapsed times.
double CheckStep(float seconds, const char* clock) {
    if (std::isfinite(seconds) && seconds >= 0.0f) return seconds;
    Log::Warning("Tweens cannot step by {} {} seconds; standing still", seconds, clock);
    return 0.0;
}

} // namespace

void TweenManager::Advance(float scaledDeltaTime, float unscaledDeltaTime) {
    // A nested pass would end in Compact and could destroy the tween whose callback is still
    // running.
    if (advancing) {
        Log::Error("TweenManager::Advance called from inside a tween callback; ignored");
        return;
    }
    const double scaled = CheckStep(scaledDeltaTime, "scaled");
    const double unscaled = CheckStep(unscaledDeltaTime, "unscaled");

    // Tweens added during the previous pass join here, so their first step comes one Advance after
    // their creation.
    running.insert(running.end(), created.begin(), created.end());
    created.clear();

    advancing = true;
    // Indices, not iterators or references: callbacks may add slots. New
    // tweens go to `created`, so `running` keeps its size during the loop.
    for (size_t i = 0; i < running.size(); ++i) {
        // The tween is held by pointer, so this address stays valid even if a callback grows
        // `slots`. A callback earlier in the pass may have killed it, hence the check below.
        Tween* tween = slots[running[i]].tween.get();
        if (!tween->IsAlive()) continue;
        tween->Step(tween->settings.unscaled ? unscaled : scaled);
    }
    advancing = false;
    Compact();
}

void TweenManager::Compact() {
    // Dead tweens are freed only here, between steps, so that no tween is
    // destroyed while one of its callbacks is still on the stack.
    auto releaseDead = [this](uint32_t index) {
        Slot& slot = slots[index];
        if (slot.tween->IsAlive()) return false;
        slot.tween.reset();
        // Outdates every handle to the freed tween: one holding generation 4 no longer matches
        // once the slot is at 5.
        ++slot.generation;
        freeSlots.push_back(index);
        return true;
    };
    running.erase(std::remove_if(running.begin(), running.end(), releaseDead), running.end());
}

TweenHandle TweenManager::Add(std::unique_ptr<Tween> tween) {
    if (!tween) {
        Log::Error("TweenManager::Add was given no tween");
        return {};
    }
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].tween = std::move(tween);
    (advancing ? created : running).push_back(index);
    return TweenHandle(*this, index, slots[index].generation);
}

// A tween that is dead but not yet compacted already resolves to null, so handles go inactive at
// the moment of the kill.
Tween* TweenManager::Resolve(uint32_t slot, uint32_t generation) const {
    if (slot >= slots.size()) return nullptr;
    const Slot& s = slots[slot];
    if (s.generation != generation || !s.tween || !s.tween->IsAlive()) return nullptr;
    return s.tween.get();
}

TweenHandle TweenManager::Shake(TweenGetter<glm::vec3> getter, TweenSetter<glm::vec3> setter,
                                const ShakeDef& def, Random* random) {
    ShakeDef checked = def;
    checked.duration = Tween::CheckedDuration(def.duration);
    const bool planar = def.strength.z == 0.0f;
    // Offsets are made at creation, not when the delay ends, and from the checked duration, so
    // they and the tween agree on its length.
    auto offsets = MakeShakeOffsets(checked, random ? *random : shakeRandom, planar);
    return Add(std::make_unique<TweenShake>(std::move(getter), std::move(setter), checked,
                                            std::move(offsets)));
}

TweenHandle TweenManager::Shake(TweenGetter<glm::vec2> getter, TweenSetter<glm::vec2> setter,
                                const ShakeDef& def, Random* random) {
    std::function<glm::vec3()> flatGetter;
    // An empty getter stays empty; wrapped in a lambda it would look usable and throw when called.
    if (getter) flatGetter = [get = std::move(getter)] { return glm::vec3(get(), 0.0f); };
    std::function<void(const glm::vec3&)> flatSetter;
    if (setter) {
        flatSetter = [set = std::move(setter)](const glm::vec3& v) { set(glm::vec2(v)); };
    }
    ShakeDef flat = def;
    // Zero z strength selects the planar branch in the overload called below.
    flat.strength.z = 0.0f;
    return Shake(std::move(flatGetter), std::move(flatSetter), flat, random);
}

// A float holds whole numbers exactly only up to 16777216, so tweening 16777217 directly would
// already lose its last digit.
TweenHandle TweenManager::Count(int from, int to, float duration, std::function<void(int)> writer) {
    // Progress 0..1 rather than the number itself, so that large counts keep
    // every digit and the end is exact.
    return FromTo<float>(0.0f, 1.0f, duration,
                         [from, to, write = std::move(writer)](const float& progress) {
                             if (write) write(CountValueAt(from, to, progress));
                         });
}

// With no duration, the first step that reaches the delay also finishes the tween: for a 1 second
// delay, steps of 0.6 and 0.6 run the call in the second. Kill with `complete` runs it early; a
// plain kill drops it.
TweenHandle TweenManager::DelayedCall(float seconds, std::function<void()> call) {
    TweenHandle handle = Add(std::make_unique<Tween>(0.0f));
    return handle.SetDelay(seconds).OnComplete(std::move(call));
}

template <typename Match> int TweenManager::KillWhere(const Match& match, bool complete) {
    // Snapshot of the live tweens that match: callbacks run by the kills may
    // make new tweens (a restart under the same id), and those stay alive.
    std::vector<TweenHandle> matched;
    auto collect = [&](const std::vector<uint32_t>& indices) {
        for (uint32_t index : indices) {
            const Slot& slot = slots[index];
            if (slot.tween->IsAlive() && match(*slot.tween)) {
                matched.push_back(TweenHandle(*this, index, slot.generation));
            }
        }
    };
    collect(running);
    collect(created);
    int killed = 0;
    for (const TweenHandle& handle : matched) {
        // Resolve again: an earlier kill's callback may have ended this one.
        if (Tween* tween = Resolve(handle.slot, handle.generation)) {
            tween->Kill(complete);
            // Counts only kills made here: if three match and the first one's callback kills the
            // second, the result is 2.
            ++killed;
        }
    }
    return killed;
}

int TweenManager::Kill(std::string_view id, bool complete) {
    // Tweens have an empty id by default, so an empty one would match every unnamed tween.
    if (id.empty()) {
        Log::Warning("Kill by id needs an id; nothing killed");
        return 0;
    }
    return KillWhere([id](const Tween& tween) { return tween.settings.id == id; }, complete);
}

int TweenManager::Kill(const Trackable& target, bool complete) {
    return KillWhere([&target](const Tween& tween) { return tween.IsBoundTo(target); }, complete);
}

int TweenManager::Kill(const Transform& target, bool complete) {
    return Kill(static_cast<const Trackable&>(target.Object()), complete);
}

int TweenManager::KillAll(bool complete) {
    return KillWhere([](const Tween&) { return true; }, complete);
}

bool TweenManager::IsRunning(std::string_view id) const {
    if (id.empty()) return false;
    // The id first: it rules out nearly every tween on its length alone,
    // before the target's life is looked up.
    auto matches = [&](uint32_t index) {
        // An index in either list always has a tween behind it, because Compact empties the slot
        // and drops the index together.
        const Tween& tween = *slots[index].tween;
        return tween.settings.id == id && tween.IsAlive() && !tween.TargetGone();
    };
    return std::any_of(running.begin(), running.end(), matches) ||
           std::any_of(created.begin(), created.end(), matches);
}

// Unlike IsRunning, this still counts a tween whose target is gone until its next step or kill
// marks it dead.
size_t TweenManager::ActiveCount() const {
    auto alive = [&](uint32_t index) { return slots[index].tween->IsAlive(); };
    return static_cast<size_t>(std::count_if(running.begin(), running.end(), alive) +
                               std::count_if(created.begin(), created.end(), alive));
}

TweenManager& Tweens(World& world) {
    return world.GetOrAddSystem<TweenManager>();
}

} // namespace pombel
