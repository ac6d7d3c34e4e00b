/*
 * Flattens a scaled sphere to a ground circle whose heights reach one radius either side of its
 * centre.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace pombel {

PlanarShape SphereCollider::WorldShape() const {
    const Transform& t = GetTransform();
    const glm::vec3 c = t.TransformPoint(center);
    // Mirrored axes scale negatively; only their size matters.
    const glm::vec3 scale = glm::abs(t.LossyScale());
    const float r = radius * std::max({scale.x, scale.y, scale.z});
    return PlanarShape::Circle({c.x, c.z}, r, c.y - r, c.y + r);
}

} // namespace pombel
