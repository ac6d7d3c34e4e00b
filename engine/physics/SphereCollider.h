#pragma once

#include "engine/physics/Collider.h"

namespace pombel {

// A sphere; on the ground plane a circle. Its radius grows with the
// largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    PlanarShape WorldShape() const override;
    glm::vec3 ShapeSize() const override { return glm::vec3(radius, 0.0f, 0.0f); }
};

} // namespace pombel
