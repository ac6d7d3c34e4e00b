/*
 * Turns a curve and a progress into an eased value, and maps curves to their names and back.
 * EaseValue settles both ends and out-of-range input itself, so Evaluate sees only progress
 * strictly between 0 and 1 and its formulas need not be exact at the ends. The power and bounce
 * curves share small helpers, and their "In" forms mirror or reuse the "Out" ones. Name lookup
 * works by position, which ties the enum, AllEases and EaseNames to one order.
 */
#include "engine/tween/TweenEase.h"

#include <cmath>
#include <numbers>

namespace pombel {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
// Overshoot of the Back curves (about 10 %), and the wider one of InOutBack.
constexpr float BackOvershoot = 1.70158f;
constexpr float BackInOutOvershoot = BackOvershoot * 1.525f;
// Elastic: period of the wobble, in units of t.
constexpr float ElasticPeriod = 2.0f * Pi / 3.0f;
constexpr float ElasticInOutPeriod = 2.0f * Pi / 4.5f;
// Bounce: four parabolas of falling height.
constexpr float BounceScale = 7.5625f;
// BounceScale is the square of this span, so the first parabola, starting at 0, reaches 1 at t = 1
// / 2.75, about 0.364.
constexpr float BounceSpan = 2.75f;

float Power(float t, int exponent) {
    float r = 1.0f;
    for (int i = 0; i < exponent; ++i)
        r *= t;
    return r;
}

float InPower(float t, int exponent) {
    return Power(t, exponent);
}
float OutPower(float t, int exponent) {
    return 1.0f - Power(1.0f - t, exponent);
}
// The factor 2^(exponent - 1) makes the halves meet at 0.5: with exponent 3 and t = 0.5 the first
// formula gives 4 * 0.125 = 0.5, the second 1 - 1 / 2 = 0.5.
float InOutPower(float t, int exponent) {
    if (t < 0.5f) return Power(2.0f, exponent - 1) * Power(t, exponent);
    return 1.0f - Power(-2.0f * t + 2.0f, exponent) / 2.0f;
}

// Each later branch shifts t so that its parabola bottoms out at 0, then adds the height of that
// low point, chosen so neighbouring arcs meet at 1. For t = 0.5 the second branch applies: the
// shifted t is -0.125 / 2.75, giving 0.015625 + 0.75 = 0.765625.
float OutBounce(float t) {
    if (t < 1.0f / BounceSpan) return BounceScale * t * t;
    if (t < 2.0f / BounceSpan) {
        t -= 1.5f / BounceSpan;
        return BounceScale * t * t + 0.75f;
    }
    if (t < 2.5f / BounceSpan) {
        t -= 2.25f / BounceSpan;
        return BounceScale * t * t + 0.9375f;
    }
    t -= 2.625f / BounceSpan;
    return BounceScale * t * t + 0.984375f;
}

// Expects t strictly between 0 and 1; EaseValue is the gate. Outside that range the circle curves
// could take the root of a negative number.
float Evaluate(Ease ease, float t) {
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * Pi / 2.0f);
    case Ease::OutSine:
        return std::sin(t * Pi / 2.0f);
    case Ease::InOutSine:
        return -(std::cos(Pi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
        return InPower(t, 2);
    case Ease::OutQuad:
        return OutPower(t, 2);
    case Ease::InOutQuad:
        return InOutPower(t, 2);
    case Ease::InCubic:
        return InPower(t, 3);
    case Ease::OutCubic:
        return OutPower(t, 3);
    case Ease::InOutCubic:
        return InOutPower(t, 3);
    case Ease::InQuart:
        return InPower(t, 4);
    case Ease::OutQuart:
        return OutPower(t, 4);
    case Ease::InOutQuart:
        return InOutPower(t, 4);
    case Ease::InQuint:
        return InPower(t, 5);
    case Ease::OutQuint:
        return OutPower(t, 5);
    case Ease::InOutQuint:
        return InOutPower(t, 5);
    case Ease::InExpo:
        // Tends to 2^-10, about 0.001, at t = 0 rather than to 0; the pinned end in EaseValue
        // hides that small step.
        return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f
                        : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                        : (std::sqrt(1.0f - Power(-2.0f * t + 2.0f, 2)) + 1.0f) / 2.0f;
    case Ease::InBack:
        // Negative while t is below 1.70158 / 2.70158, about 0.63, which is the pull back before
        // the move. OutBack mirrors it and stays above 1 from about t = 0.37.
        return (BackOvershoot + 1.0f) * t * t * t - BackOvershoot * t * t;
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return 1.0f + (BackOvershoot + 1.0f) * u * u * u + BackOvershoot * u * u;
    }
    case Ease::InOutBack: {
        const float c = BackInOutOvershoot;
        if (t < 0.5f) return (4.0f * t * t * ((c + 1.0f) * 2.0f * t - c)) / 2.0f;
        const float u = 2.0f * t - 2.0f;
        return (u * u * ((c + 1.0f) * u + c) + 2.0f) / 2.0f;
    }
    case Ease::InElastic:
        // The sine repeats every 0.3 of t. The 10.75 sets its phase so that at t = 1 the angle is
        // -0.75 * 2 pi / 3 = -pi / 2, the sine is -1 and the result reaches 1.
        return -std::exp2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * ElasticPeriod);
    case Ease::OutElastic:
        return std::exp2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * ElasticPeriod) + 1.0f;
    case Ease::InOutElastic: {
        // At t = 0.5 the angle is -1.125 * 2 pi / 4.5 = -pi / 2, so wave is -1 and both branches
        // give 0.5.
        const float wave = std::sin((20.0f * t - 11.125f) * ElasticInOutPeriod);
        return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * wave) / 2.0f
                        : (std::exp2(-20.0f * t + 10.0f) * wave) / 2.0f + 1.0f;
    }
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                        : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value that is no enumerator; it eases linearly, matching the "Linear" that
    // EaseName gives for it.
    return t;
}

constexpr std::array<std::string_view, AllEases.size()> EaseNames = {
    "Linear",      "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",
    "InOutQuad",   "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",  "OutQuart",
    "InOutQuart",  "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",   "OutExpo",
    "InOutExpo",   "InCirc",    "OutCirc",    "InOutCirc",    "InBack",   "OutBack",
    "InOutBack",   "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
    "InOutBounce",
};

// EaseName indexes by enum value while EaseFromName returns the AllEases entry at the name's
// position, so the two are inverses only while these orders agree.
constexpr bool NamesFollowTheEnum() {
    for (size_t i = 0; i < AllEases.size(); ++i) {
        if (static_cast<size_t>(AllEases[i]) != i) return false;
    }
    return true;
}
static_assert(NamesFollowTheEnum(), "AllEases and EaseNames list the curves in enum order");

} // namespace

float EaseValue(Ease ease, float t) {
    // The ends are pinned so that a finished tween lands exactly on its end
    // value whatever rounding the curve's formula has at 0 and 1.
    if (!(t > 0.0f)) return 0.0f; // also catches NaN
    if (t >= 1.0f) return 1.0f;
    return Evaluate(ease, t);
}

std::string_view EaseName(Ease ease) {
    // A negative enum value turns into a huge index here, so the one upper bound check covers it
    // too.
    const auto index = static_cast<size_t>(ease);
    return index < EaseNames.size() ? EaseNames[index] : std::string_view("Linear");
}

// Exact, case-sensitive match: "outquad" yields nullopt, and the caller picks the fallback.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (size_t i = 0; i < EaseNames.size(); ++i) {
        if (EaseNames[i] == name) return AllEases[i];
    }
    return std::nullopt;
}

} // namespace pombel
