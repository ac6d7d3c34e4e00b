#pragma once

#include "engine/physics/Collider.h"

namespace pombel {

// A box of `size` round `center` in the object's local space. Its footprint
// is the outline of the box as seen from above, whatever its rotation, and
// it spans the heights of its lowest and highest corners.
class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};

    PlanarShape WorldShape() const override;
    glm::vec3 ShapeSize() const override { return size; }
};

} // namespace pombel
