#pragma once

#include <concepts>
#include <functional>
#include <type_traits>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace pombel {

// The kinds of value a tween can animate. Colors are glm::vec4, alphas are
// floats, Euler angles are glm::vec3 (animated number by number, so they may
// go beyond 360) and glm::quat turns the shortest way.
template <typename T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, glm::vec2> ||
    std::same_as<T, glm::vec3> || std::same_as<T, glm::vec4> || std::same_as<T, glm::quat>;

// Getter and setter of an animated property. type_identity keeps them out of
// template deduction, so plain lambdas can be passed and T comes from the
// end value.
template <typename T> using TweenGetter = std::type_identity_t<std::function<T()>>;
template <typename T> using TweenSetter = std::type_identity_t<std::function<void(const T&)>>;

// How a value is interpolated and offset: Change is what one loop adds, Add
// applies a change (relative end values, incremental loops).
template <TweenValue T> struct TweenValueTraits {
    // a*(1-t) + b*t rather than a + (b-a)*t: it gives exactly a at 0 and
    // exactly b at 1, so finished tweens land on their end value.
    static T Lerp(const T& a, const T& b, float t) { return a * (1.0f - t) + b * t; }
    static T Change(const T& from, const T& to) { return to - from; }
    static T Add(const T& value, const T& change) { return value + change; }
};

template <> struct TweenValueTraits<glm::quat> {
    static glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t) {
        if (t == 0.0f) return a;
        if (t == 1.0f) return b;
        return glm::normalize(glm::slerp(a, b, t)); // slerp takes the shorter arc
    }
    // Changes are rotations applied in the value's own frame.
    static glm::quat Change(const glm::quat& from, const glm::quat& to) {
        return glm::inverse(from) * to;
    }
    static glm::quat Add(const glm::quat& value, const glm::quat& change) {
        return glm::normalize(value * change);
    }
};

} // namespace pombel
