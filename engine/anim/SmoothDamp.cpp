#include "engine/anim/SmoothDamp.h"

namespace pombel {

namespace {
// Taylor terms of exp(-x) as a rational function: accurate for the step sizes
// a frame gives and never negative, so large steps stay stable.
constexpr float ExpTerm2 = 0.48f;
constexpr float ExpTerm3 = 0.235f;
} // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    if (smoothTime <= 0.0f) {
        velocity = 0.0f;
        return target;
    }
    if (deltaTime <= 0.0f) return current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + ExpTerm2 * x * x + ExpTerm3 * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // The approximation may step past the target on a long frame: stop there.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

} // namespace pombel
