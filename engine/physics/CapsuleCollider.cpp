/*
 * Places an upright capsule from its transformed centre and its scale, leaving rotation out of the
 * shape itself.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace pombel {

PlanarShape CapsuleCollider::WorldShape() const {
    const Transform& t = GetTransform();
    const glm::vec3 c = t.TransformPoint(center);
    // A mirrored object has negative scale, which must not make the radius or height negative.
    const glm::vec3 scale = glm::abs(t.LossyScale());
    const float r = radius * std::max(scale.x, scale.z);
    // Never shorter than the two caps: at scale 1, radius 0.5 and height 0.6 give max(0.6, 1.0) *
    // 0.5 = 0.5.
    const float halfHeight = std::max(height * scale.y, 2.0f * r) * 0.5f;
    return PlanarShape::Circle({c.x, c.z}, r, c.y - halfHeight, c.y + halfHeight);
}

} // namespace pombel
