/*
 * Turns a box under any transform into an upright shape: the eight corners go to world space,
 * where x and z give the hull and y the heights.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <array>

#include "engine/core/Transform.h"

namespace pombel {

PlanarShape BoxCollider::WorldShape() const {
    constexpr int CornerCount = 8;
    const Transform& t = GetTransform();
    const glm::vec3 half = size * 0.5f;
    std::array<glm::vec2, CornerCount> footprint{};
    float bottom = 0.0f;
    float top = 0.0f;
    for (int i = 0; i < CornerCount; ++i) {
        // The low three bits of i pick the corner: i = 5 is binary 101, so x and z take +1 and y
        // takes -1.
        const glm::vec3 sign{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f,
                             (i & 4) ? 1.0f : -1.0f};
        const glm::vec3 corner = t.TransformPoint(center + half * sign);
        footprint[i] = {corner.x, corner.z};
        // The first corner seeds both limits; starting from 0 would stretch a box that lies wholly
        // above or below height 0.
        bottom = i == 0 ? corner.y : std::min(bottom, corner.y);
        top = i == 0 ? corner.y : std::max(top, corner.y);
    }
    return PlanarShape::Hull(footprint.data(), CornerCount, bottom, top);
}

} // namespace pombel
