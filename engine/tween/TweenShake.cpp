#include "engine/tween/TweenShake.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/tween/TweenEase.h"

namespace pombel {

namespace {

// Out and back at the least, however short or slow the shake.
constexpr int MinimumShakeOffsets = 2;
constexpr float FullTurnDegrees = 360.0f;
constexpr float HalfTurnDegrees = 180.0f;
// How the value moves between two offsets: smooth, and never past either.
constexpr Ease SegmentEase = Ease::InOutSine;
constexpr float DegenerateAxis = 1e-4f;

glm::vec3 RandomDirection(Random& random) {
    // Uniform on the sphere: uniform height, uniform angle around.
    const float z = random.Range(-1.0f, 1.0f);
    const float angle = glm::radians(random.Range(0.0f, FullTurnDegrees));
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

// The previous direction turned around, then tilted by up to `randomness`
// degrees about an axis across it.
glm::vec3 NextDirection(const glm::vec3& previous, float randomness, Random& random) {
    const glm::vec3 back = -previous;
    glm::vec3 axis{0.0f};
    while (glm::length(axis) < DegenerateAxis)
        axis = glm::cross(back, RandomDirection(random));
    const float tilt = glm::radians(random.Range(-randomness, randomness));
    return glm::normalize(glm::angleAxis(tilt, glm::normalize(axis)) * back);
}

} // namespace

std::vector<glm::vec3> MakeShakeOffsets(const ShakeDef& def, Random& random, bool planar) {
    const int count =
        std::max(MinimumShakeOffsets,
                 static_cast<int>(std::lround(static_cast<double>(def.vibrato) * def.duration)));
    const float randomness = std::clamp(def.randomness, 0.0f, HalfTurnDegrees);
    std::vector<glm::vec3> offsets;
    offsets.reserve(static_cast<size_t>(count));

    float angle = random.Range(0.0f, FullTurnDegrees);
    glm::vec3 direction = RandomDirection(random);
    for (int i = 0; i < count - 1; ++i) {
        if (planar) {
            if (i > 0) angle += HalfTurnDegrees + random.Range(-randomness, randomness);
            direction = {std::cos(glm::radians(angle)), std::sin(glm::radians(angle)), 0.0f};
        } else if (i > 0) {
            direction = NextDirection(direction, randomness, random);
        }
        const float reach =
            def.fadeOut ? static_cast<float>(count - 1 - i) / static_cast<float>(count - 1) : 1.0f;
        // Clamped so rounding in the rotations never leaves the strength box.
        offsets.push_back(glm::clamp(direction, -1.0f, 1.0f) * def.strength * reach);
    }
    offsets.emplace_back(0.0f);
    return offsets;
}

TweenShake::TweenShake(std::function<glm::vec3()> getter,
                       std::function<void(const glm::vec3&)> setter, const ShakeDef& def,
                       std::vector<glm::vec3> offsets)
    : Tween(def.duration), getter(std::move(getter)), setter(std::move(setter)),
      offsets(std::move(offsets)), snapping(def.snapping) {
    // The shake's own path carries the motion; the tween's time runs evenly.
    settings.ease = Ease::Linear;
}

void TweenShake::Begin() {
    if (getter) start = getter();
}

glm::vec3 TweenShake::OffsetAt(float progress) const {
    if (offsets.empty()) return glm::vec3(0.0f);
    const float scaled = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(offsets.size());
    const size_t segment = std::min(static_cast<size_t>(scaled), offsets.size() - 1);
    const glm::vec3 from = segment == 0 ? glm::vec3(0.0f) : offsets[segment - 1];
    const float t = EaseValue(SegmentEase, scaled - static_cast<float>(segment));
    return from * (1.0f - t) + offsets[segment] * t;
}

void TweenShake::Evaluate(float eased) {
    if (!setter) return;
    // Both ends are the start itself, never a rounded or offset copy of it.
    if (eased <= 0.0f || eased >= 1.0f) {
        setter(start);
        return;
    }
    glm::vec3 value = start + OffsetAt(eased);
    if (snapping) value = glm::round(value);
    setter(value);
}

} // namespace pombel
