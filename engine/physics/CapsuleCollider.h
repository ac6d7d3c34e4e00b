#pragma once

#include "engine/physics/Collider.h"

namespace pombel {

// An upright capsule: `height` is its full height, caps included (never less
// than its diameter). On the ground plane a circle of `radius`; a tilted
// capsule keeps its upright footprint.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;

    PlanarShape WorldShape() const override;
    glm::vec3 ShapeSize() const override { return glm::vec3(radius, height, 0.0f); }
};

} // namespace pombel
