/*
 * Reduces colliders to flat footprints, moves them between frames, and answers distance and sweep
 * tests against them. Circle and Hull build the shapes; Hull falls back to a circle when its
 * corners would not make a usable polygon. The tests rely on Hull's counter-clockwise order: the
 * inside lies left of each edge, the outward normal points right. CastCircle first asks
 * OverlapsCircle, and so DistanceTo, whether the circle starts on the target, then looks for the
 * earliest entry.
 */
#include "engine/physics/PlanarShape.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace pombel {
namespace {

constexpr int MaxHullInput = 16;

// Positive when `b` points counter-clockwise of `a`, zero when they are parallel: (1, 0) and (0,
// 1) give 1.
float Cross(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}

glm::vec2 Rotate(glm::vec2 v, float cosA, float sinA) {
    return {cosA * v.x - sinA * v.y, sinA * v.x + cosA * v.y};
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    // A segment of no length takes t = 0, which gives the distance to `a` instead of dividing by
    // zero.
    float t = lengthSquared > 0.0f ? glm::dot(p - a, ab) / lengthSquared : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// Smallest t in [0, maxT] where origin + t * direction is `radius` from `c`.
std::optional<float> RayCircle(glm::vec2 origin, glm::vec2 direction, float maxT, glm::vec2 c,
                               float radius) {
    // Solves t*t + 2*b*t + k = 0, which holds only for a unit `direction`. From (0, 0) along (1,
    // 0) to a circle of radius 2 at (5, 0): b = -5, k = 21, discriminant 4, t = 5 - 2 = 3.
    const glm::vec2 f = origin - c;
    const float b = glm::dot(f, direction);
    const float k = glm::dot(f, f) - radius * radius;
    const float discriminant = b * b - k;
    if (discriminant < 0.0f) return std::nullopt;
    // The smaller root is where the ray enters; from inside the circle it is negative and counts
    // as a miss.
    const float t = -b - std::sqrt(discriminant);
    if (t < 0.0f || t > maxT) return std::nullopt;
    return t;
}

// A sliver or a point: the circle around it keeps the reach.
PlanarShape EnclosingCircle(const glm::vec2* points, int pointCount, float bottom, float top) {
    // The mean of the points, so the circle holds them all but need not be the smallest. Without
    // points it stays at the origin and Circle raises the reach to MinRadius.
    glm::vec2 middle{0.0f};
    for (int i = 0; i < pointCount; ++i)
        middle += points[i];
    if (pointCount > 0) middle /= static_cast<float>(pointCount);
    float reach = 0.0f;
    for (int i = 0; i < pointCount; ++i)
        reach = std::max(reach, glm::distance(middle, points[i]));
    return PlanarShape::Circle(middle, reach, bottom, top);
}

} // namespace

PlanarShape PlanarShape::Circle(glm::vec2 center, float radius, float bottom, float top) {
    PlanarShape shape;
    shape.kind = Kind::Circle;
    shape.center = center;
    shape.radius = std::max(radius, MinRadius);
    shape.bottom = std::min(bottom, top);
    shape.top = std::max(bottom, top);
    return shape;
}

PlanarShape PlanarShape::Hull(const glm::vec2* points, int pointCount, float bottom, float top) {
    // Points past the limit are dropped here, which keeps the fixed arrays below from overflowing.
    pointCount = std::clamp(pointCount, 0, MaxHullInput);
    std::array<glm::vec2, MaxHullInput> sorted{};
    std::copy(points, points + pointCount, sorted.begin());
    if (pointCount < 3) return EnclosingCircle(sorted.data(), pointCount, bottom, top);
    std::sort(sorted.begin(), sorted.begin() + pointCount,
              [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });

    // Monotone chain: lower hull left to right, then upper hull back.
    std::array<glm::vec2, 2 * MaxHullInput> hull{};
    int size = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const int start = size;
        for (int n = 0; n < pointCount; ++n) {
            const glm::vec2 p = pass == 0 ? sorted[n] : sorted[pointCount - 1 - n];
            // Pops corners until the step to `p` turns left. `<=` also drops repeated points and
            // those on a straight line: (0, 0), (1, 0), (2, 0) keeps only the ends. `start + 2`
            // stops the second pass from eating into the lower hull.
            while (size >= start + 2 &&
                   Cross(hull[size - 1] - hull[size - 2], p - hull[size - 2]) <= 0.0f)
                --size;
            hull[size++] = p;
        }
        --size; // the last point starts the other chain
    }

    // Weld corners closer than the solver accepts.
    std::array<glm::vec2, 2 * MaxHullInput> welded{};
    int weldedCount = 0;
    for (int i = 0; i < size; ++i) {
        if (weldedCount > 0 && glm::distance(welded[weldedCount - 1], hull[i]) < WeldDistance)
            continue;
        welded[weldedCount++] = hull[i];
    }
    // The outline is closed, so the last corner can also lie too near the first, a pair the loop
    // above does not compare.
    while (weldedCount > 1 && glm::distance(welded[weldedCount - 1], welded[0]) < WeldDistance)
        --weldedCount;

    // Shoelace sum, positive for counter-clockwise corners; a unit square adds 0 + 1 + 1 + 0,
    // halved to 1.
    float area = 0.0f;
    for (int i = 0; i < weldedCount; ++i)
        area += Cross(welded[i], welded[(i + 1) % weldedCount]);
    area *= 0.5f;

    // The circle is drawn round the input points, not the welded corners, so welding costs no
    // reach. Hulls with more corners than `vertices` can hold end here too.
    if (weldedCount < 3 || weldedCount > MaxVertices || area < MinArea)
        return EnclosingCircle(sorted.data(), pointCount, bottom, top);

    PlanarShape shape;
    shape.kind = Kind::Polygon;
    shape.count = weldedCount;
    std::copy(welded.begin(), welded.begin() + weldedCount, shape.vertices.begin());
    glm::vec2 middle{0.0f};
    for (int i = 0; i < weldedCount; ++i)
        middle += welded[i];
    // For a polygon, center and radius form a bounding circle; DistanceTo works from the corners
    // alone.
    shape.center = middle / static_cast<float>(weldedCount);
    shape.radius = 0.0f;
    for (int i = 0; i < weldedCount; ++i)
        shape.radius = std::max(shape.radius, glm::distance(shape.center, welded[i]));
    shape.bottom = std::min(bottom, top);
    shape.top = std::max(bottom, top);
    return shape;
}

// Shifts, then turns back; ToWorld turns, then shifts, so the two undo each other. With origin (1,
// 0) and a quarter turn, (1, 2) becomes (2, 0) here. Heights stay as they are.
PlanarShape PlanarShape::ToLocal(glm::vec2 origin, float angle) const {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    PlanarShape local = *this;
    local.center = Rotate(center - origin, c, -s);
    for (int i = 0; i < count; ++i)
        local.vertices[i] = Rotate(vertices[i] - origin, c, -s);
    return local;
}

PlanarShape PlanarShape::ToWorld(glm::vec2 origin, float angle) const {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    PlanarShape world = *this;
    world.center = Rotate(center, c, s) + origin;
    for (int i = 0; i < count; ++i)
        world.vertices[i] = Rotate(vertices[i], c, s) + origin;
    return world;
}

// Corners are compared index by index, so the same polygon listed from another corner counts as
// different. Heights are not compared.
bool PlanarShape::SameFootprint(const PlanarShape& other, float tolerance) const {
    if (kind != other.kind || count != other.count) return false;
    if (glm::distance(center, other.center) > tolerance) return false;
    if (std::abs(radius - other.radius) > tolerance) return false;
    for (int i = 0; i < count; ++i) {
        if (glm::distance(vertices[i], other.vertices[i]) > tolerance) return false;
    }
    return true;
}

float PlanarShape::DistanceTo(glm::vec2 point) const {
    if (kind == Kind::Circle) return std::max(0.0f, glm::distance(point, center) - radius);
    bool inside = true;
    float nearest = INFINITY;
    for (int i = 0; i < count; ++i) {
        const glm::vec2 a = vertices[i];
        const glm::vec2 b = vertices[(i + 1) % count];
        // One edge with the point on its right is enough to put it outside.
        if (Cross(b - a, point - a) < 0.0f) inside = false;
        nearest = std::min(nearest, SegmentDistance(point, a, b));
    }
    return inside ? 0.0f : nearest;
}

std::optional<PlanarCastHit> CastCircle(const PlanarShape& target, glm::vec2 origin,
                                        glm::vec2 direction, float maxDistance, float radius) {
    if (maxDistance < 0.0f || target.OverlapsCircle(origin, radius)) return std::nullopt;

    if (target.kind == PlanarShape::Kind::Circle) {
        // Growing the target by the moving radius turns the sweep into a ray: radius 1 against
        // radius 2, centres 10 apart, stops at 7.
        const auto t =
            RayCircle(origin, direction, maxDistance, target.center, target.radius + radius);
        if (!t) return std::nullopt;
        const glm::vec2 normal = glm::normalize(origin + direction * *t - target.center);
        return PlanarCastHit{*t, target.center + normal * target.radius, normal};
    }

    // The swept circle meets the polygon grown by `radius`: its edges pushed
    // out along their normals, joined by arcs round the corners.
    std::optional<PlanarCastHit> best;
    auto consider = [&](float t, glm::vec2 point, glm::vec2 normal) {
        if (!best || t < best->distance) best = PlanarCastHit{t, point, normal};
    };
    for (int i = 0; i < target.count; ++i) {
        const glm::vec2 a = target.vertices[i];
        const glm::vec2 b = target.vertices[(i + 1) % target.count];
        const glm::vec2 edge = b - a;
        const float edgeLength = glm::length(edge);
        if (edgeLength <= 0.0f) continue;
        const glm::vec2 normal{edge.y / edgeLength, -edge.x / edgeLength};
        const float approach = glm::dot(normal, direction);
        // Only edges facing the sweep can be entered; this also keeps `approach` from being zero
        // in the division.
        if (approach < 0.0f) {
            const glm::vec2 offsetA = a + normal * radius;
            const float t = glm::dot(normal, offsetA - origin) / approach;
            if (t >= 0.0f && t <= maxDistance) {
                const glm::vec2 centre = origin + direction * t;
                const float along = glm::dot(centre - offsetA, edge) / (edgeLength * edgeLength);
                // Past the edge's ends the pushed-out line is not part of the outline; the corner
                // circles cover that stretch.
                if (along >= 0.0f && along <= 1.0f) consider(t, centre - normal * radius, normal);
            }
        }
        // The whole circle is tested, not just its arc. The rest lies within the grown polygon, so
        // it cannot give an earlier hit than the true entry.
        if (auto t = RayCircle(origin, direction, maxDistance, a, radius)) {
            consider(*t, a, glm::normalize(origin + direction * *t - a));
        }
    }
    return best;
}

} // namespace pombel
