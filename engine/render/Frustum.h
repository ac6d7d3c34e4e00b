#pragma once

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Mesh.h"

namespace pombel {

// The six planes of a camera's view volume, for skipping what lies wholly
// outside it: software GL shades every vertex of a draw before it clips, so
// a mesh off the screen costs as much as one on it.
class Frustum {
public:
    // From projection x view (GL clip space).
    explicit Frustum(const glm::mat4& viewProjection);

    bool IntersectsSphere(const glm::vec3& centre, float radius) const;
    // The mesh's bounds under `model`, taken as the sphere around them.
    bool IntersectsBounds(const Bounds& bounds, const glm::mat4& model) const;

private:
    std::array<glm::vec4, 6> planes; // inside where dot(plane.xyz, p) + plane.w >= 0
};

} // namespace pombel
