#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <array>

#include <glm/mat4x4.hpp>

#include "engine/core/Transform.h"

namespace pombel {

PlanarShape BoxCollider::WorldShape() const {
    constexpr int CornerCount = 8;
    // One look at the pose for all eight corners (TransformPoint would ask
    // for it, and check it is clean, once per corner).
    const glm::mat4& localToWorld = GetTransform().LocalToWorld();
    const glm::vec3 half = size * 0.5f;
    std::array<glm::vec2, CornerCount> footprint{};
    float bottom = 0.0f;
    float top = 0.0f;
    for (int i = 0; i < CornerCount; ++i) {
        const glm::vec3 sign{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f,
                             (i & 4) ? 1.0f : -1.0f};
        const glm::vec3 corner{localToWorld * glm::vec4(center + half * sign, 1.0f)};
        footprint[i] = {corner.x, corner.z};
        bottom = i == 0 ? corner.y : std::min(bottom, corner.y);
        top = i == 0 ? corner.y : std::max(top, corner.y);
    }
    return PlanarShape::Hull(footprint.data(), CornerCount, bottom, top);
}

} // namespace pombel
