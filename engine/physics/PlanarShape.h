#pragma once

#include <array>
#include <optional>

#include <glm/vec2.hpp>

namespace pombel {

// A collider as the flat arena sees it: a footprint on the ground plane,
// in (x, z) coordinates, and the range of heights it spans. Footprints are
// circles or convex polygons listed counter-clockwise in (x, z).
struct PlanarShape {
    static constexpr int MaxVertices = 8;
    // Hulls thinner than this, or with corners closer than the weld
    // distance, become circles: the solver cannot use a sliver.
    static constexpr float MinArea = 1e-4f;
    static constexpr float WeldDistance = 5e-3f;
    static constexpr float MinRadius = 1e-3f;

    enum class Kind { Circle, Polygon };

    Kind kind = Kind::Circle;
    glm::vec2 center{0.0f}; // circles
    float radius = MinRadius;
    std::array<glm::vec2, MaxVertices> vertices{}; // polygons
    int count = 0;
    float bottom = 0.0f;
    float top = 0.0f;

    static PlanarShape Circle(glm::vec2 center, float radius, float bottom, float top);
    // The convex hull of `points` (at most 16); slivers become circles.
    static PlanarShape Hull(const glm::vec2* points, int pointCount, float bottom, float top);

    // The same shape seen from a frame at `origin` turned by `angle` radians
    // (counter-clockwise in (x, z)), and back.
    PlanarShape ToLocal(glm::vec2 origin, float angle) const;
    PlanarShape ToWorld(glm::vec2 origin, float angle) const;

    bool SameFootprint(const PlanarShape& other, float tolerance) const;
    bool OverlapsHeight(float otherBottom, float otherTop) const {
        return bottom <= otherTop && otherBottom <= top;
    }

    // Distance from `point` to the footprint; 0 inside.
    float DistanceTo(glm::vec2 point) const;
    bool OverlapsCircle(glm::vec2 circleCenter, float circleRadius) const {
        return DistanceTo(circleCenter) < circleRadius;
    }
};

struct PlanarCastHit {
    float distance = 0.0f;
    glm::vec2 point{0.0f};  // on the footprint's edge
    glm::vec2 normal{0.0f}; // out of the footprint, against the cast
};

// Sweeps a circle of `radius` from `origin` along the unit `direction` up to
// `maxDistance`. A footprint the circle already overlaps at its start is not
// hit: a caster standing inside its own trigger does not see it.
std::optional<PlanarCastHit> CastCircle(const PlanarShape& target, glm::vec2 origin,
                                        glm::vec2 direction, float maxDistance, float radius);

} // namespace pombel
