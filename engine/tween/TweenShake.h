#pragma once

#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/tween/Tween.h"

namespace pombel {

class Random;

// A position shake: the value jumps between random offsets around where it
// was when the shake started and always ends exactly there.
struct ShakeDef {
    float duration = 1.0f;
    glm::vec3 strength{1.0f}; // largest offset on each axis
    int vibrato = 10;         // offsets per second
    float randomness = 90.0f; // degrees: 0 shakes back and forth on one line, 180 anywhere
    bool snapping = false;    // write whole numbers only
    bool fadeOut = true;      // offsets shrink to nothing towards the end
};

// The offsets one shake visits, drawn when the shake is made: the last is
// always zero. Planar shakes stay in the x-y plane (screen shakes); others
// go in any direction. Every offset lies within ±strength on each axis.
std::vector<glm::vec3> MakeShakeOffsets(const ShakeDef& def, Random& random, bool planar);

// The tween behind TweenManager::Shake: the value at any moment is the start
// value plus an offset on the path through the drawn offsets.
class TweenShake final : public Tween {
public:
    TweenShake(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
               const ShakeDef& def, std::vector<glm::vec3> offsets);

    const glm::vec3& StartValue() const { return start; }

protected:
    void Begin() override;
    void Evaluate(float eased) override;

private:
    glm::vec3 OffsetAt(float progress) const;

    std::function<glm::vec3()> getter;
    std::function<void(const glm::vec3&)> setter;
    std::vector<glm::vec3> offsets;
    bool snapping;
    glm::vec3 start{0.0f};
};

} // namespace pombel
