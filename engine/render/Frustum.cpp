/*
 * Extracts the six clip planes from a view-projection matrix and tests spheres against them, with
 * a mesh's box first turned into a world-space sphere. The test is conservative: it may keep
 * something just outside a corner.
 */
#include "engine/render/Frustum.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace pombel {

Frustum::Frustum(const glm::mat4& m) {
    // Each plane is the fourth row of the matrix plus or minus one of the others.
    const auto row = [&](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    const glm::vec4 w = row(3);
    for (int axis = 0; axis < 3; ++axis) {
        planes[static_cast<size_t>(axis * 2)] = w + row(axis);
        planes[static_cast<size_t>(axis * 2 + 1)] = w - row(axis);
    }
    for (glm::vec4& p : planes) {
        const float length = glm::length(glm::vec3(p));
        // Unit normals make the plane equation a distance in world units, comparable with a
        // radius.
        if (length > 0.0f) p /= length;
    }
}

bool Frustum::IntersectsSphere(const glm::vec3& centre, float radius) const {
    for (const glm::vec4& p : planes) {
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    }
    return true;
}

bool Frustum::IntersectsBounds(const Bounds& bounds, const glm::mat4& model) const {
    const glm::vec3 centre(model * glm::vec4(bounds.Center(), 1.0f));
    // The largest axis scale keeps the sphere around the mesh: a scale of (1, 3, 1) triples the
    // radius.
    const float scale =
        std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                  glm::length(glm::vec3(model[2]))});
    return IntersectsSphere(centre, glm::length(bounds.Size()) * 0.5f * scale);
}

} // namespace pombel
