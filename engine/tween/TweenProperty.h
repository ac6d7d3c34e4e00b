#pragma once

#include <utility>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

namespace pombel {

// A tween of one value written through a setter. Either "to": the start is
// read through the getter when the tween starts; or "from-to": the start is
// given. With settings.relative the end is the start plus the given end.
template <TweenValue T> class TweenProperty final : public Tween {
public:
    using Traits = TweenValueTraits<T>;

    TweenProperty(std::function<T()> getter, std::function<void(const T&)> setter, T to,
                  float duration)
        : Tween(duration), getter(std::move(getter)), setter(std::move(setter)), given(to),
          start(to), end(to) {}

    TweenProperty(T from, T to, std::function<void(const T&)> setter, float duration)
        : Tween(duration), setter(std::move(setter)), given(to), start(from), end(to) {}

    const T& StartValue() const { return start; }
    const T& EndValue() const { return end; }

protected:
    void Begin() override {
        if (getter) start = getter();
        end = settings.relative ? Traits::Add(start, given) : given;
        change = Traits::Change(start, end);
    }

    void Evaluate(float eased) override {
        if (setter) setter(Traits::Lerp(start, end, eased));
    }

    void NextIncrement() override {
        start = end;
        end = Traits::Add(end, change);
    }

private:
    std::function<T()> getter; // empty for from-to tweens
    std::function<void(const T&)> setter;
    T given;
    T start;
    T end;
    T change{};
};

} // namespace pombel
