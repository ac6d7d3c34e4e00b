/*
 * Turns primitive shapes and other meshes into one list of unshared triangles that Build hands out
 * as a mesh. Round shapes except the torus become a profile that Lathe sweeps around y. Lathe,
 * Box, Torus and Star send their triangles through Oriented, which fixes the winding, while Plane,
 * Triangle and Append handle mirroring themselves. All paths meet in Emit, which computes the face
 * normal and drops triangles with almost no area. Placement is baked in as each triangle is added,
 * so a transform must be pushed before the shapes it should move.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

#include "engine/core/Log.h"

namespace pombel {

namespace {

// Compared with the squared length of the cross product, not with the area: a right triangle with
// legs of 0.0005 gives 2.5e-7, squared 6.25e-14, and is dropped.
constexpr float DegenerateArea = 1e-12f;
constexpr int MinSegments = 3;

// w = 1 lets the translation act on the point; w is not divided out afterwards, so the matrix has
// to be affine.
glm::vec3 Apply(const glm::mat4& m, glm::vec3 p) {
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

glm::vec3 Around(float radius, float y, float angle) {
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

} // namespace

glm::mat4 MeshPose::Matrix() const {
    const glm::vec3 r = glm::radians(rotation);
    // z, then x, then y: the same order as Transform's Euler angles.
    const glm::quat q = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
                        glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                        glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // Read from the right: a point is scaled, then rotated, then moved. With scale 2 and position
    // (1, 0, 0), the point (1, 0, 0) lands on x = 3.
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(q) *
           glm::scale(glm::mat4(1.0f), scale);
}

glm::mat4 MeshBuilder::Top() const {
    return stack.empty() ? glm::mat4(1.0f) : stack.back();
}

MeshBuilder& MeshBuilder::PushTransform(const glm::mat4& transform) {
    // Each entry already contains the ones below it, so Top is the whole placement. The new matrix
    // goes on the right and so acts on points before the outer ones do.
    stack.push_back(Top() * transform);
    return *this;
}

MeshBuilder& MeshBuilder::PopTransform() {
    if (stack.empty()) {
        Log::Error("MeshBuilder: PopTransform without a matching push");
    } else {
        stack.pop_back();
    }
    return *this;
}

void MeshBuilder::Emit(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color, glm::vec2 ua,
                       glm::vec2 ub, glm::vec2 uc) {
    // The normal comes from the final positions, so uneven scaling needs no separate normal
    // matrix.
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float lengthSquared = glm::dot(n, n);
    if (lengthSquared <= DegenerateArea) return; // collapsed at a pole or a zero-height band
    const glm::vec3 normal = n / std::sqrt(lengthSquared);
    vertices.push_back({a, normal, color, ua});
    vertices.push_back({b, normal, color, ub});
    vertices.push_back({c, normal, color, uc});
}

void MeshBuilder::Oriented(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward,
                           glm::vec4 color, const glm::mat4& local) {
    // Callers may list corners in either order; outward only has to lie on the front side of the
    // face, and its length does not matter. The test is made before placement, in the space where
    // outward is given.
    if (glm::dot(glm::cross(b - a, c - a), outward) < 0.0f) std::swap(b, c);
    const glm::mat4 m = Top() * local;
    glm::vec3 wa = Apply(m, a), wb = Apply(m, b), wc = Apply(m, c);
    // A mirroring transform turns the winding inside out.
    if (glm::determinant(glm::mat3(m)) < 0.0f) std::swap(wb, wc);
    Emit(wa, wb, wc, color);
}

MeshBuilder& MeshBuilder::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color) {
    const glm::mat4 m = Top();
    glm::vec3 wa = Apply(m, a), wb = Apply(m, b), wc = Apply(m, c);
    if (glm::determinant(glm::mat3(m)) < 0.0f) std::swap(wb, wc);
    Emit(wa, wb, wc, color);
    return *this;
}

MeshBuilder& MeshBuilder::Box(const BoxDef& def, const MeshPose& pose) {
    const glm::mat4 local = pose.Matrix();
    const glm::vec3 h = def.size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = sign;
            // u and v follow axis in cyclic order, so for axis 1 they are 2 and 0. The corners run
            // round the face as (-,-), (+,-), (+,+), (-,+), so both triangles share the diagonal
            // from corner 0 to corner 2.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            glm::vec3 corner[4];
            for (int k = 0; k < 4; ++k) {
                corner[k][axis] = sign * h[axis];
                corner[k][u] = ((k == 1 || k == 2) ? 1.0f : -1.0f) * h[u];
                corner[k][v] = (k >= 2 ? 1.0f : -1.0f) * h[v];
            }
            Oriented(corner[0], corner[1], corner[2], n, def.color, local);
            Oriented(corner[0], corner[2], corner[3], n, def.color, local);
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Lathe(const LatheDef& def, const MeshPose& pose) {
    if (def.profile.size() < 2) {
        Log::Error("MeshBuilder: a lathe needs at least two profile points");
        return *this;
    }
    const int segments = std::max(def.segments, MinSegments);
    const glm::mat4 local = pose.Matrix();
    const float step = glm::two_pi<float>() / static_cast<float>(segments);
    // Each pair of neighbouring points forms one band. For a cylinder side from (0.5, 0.5) to
    // (0.5, -0.5) outward2 is (1, 0), straight out; for its top cap from (0, 0.5) to (0.5, 0.5) it
    // is (0, 0.5), straight up.
    for (size_t k = 0; k + 1 < def.profile.size(); ++k) {
        const glm::vec2 p0 = def.profile[k], p1 = def.profile[k + 1];
        // Profile runs top to bottom, so (-dy, dr) points out of the solid.
        const glm::vec2 outward2(-(p1.y - p0.y), p1.x - p0.x);
        for (int j = 0; j < segments; ++j) {
            const float a0 = step * static_cast<float>(j), a1 = step * static_cast<float>(j + 1);
            const float mid = (a0 + a1) * 0.5f;
            const glm::vec3 outward(outward2.x * std::cos(mid), outward2.y,
                                    outward2.x * std::sin(mid));
            const glm::vec3 a = Around(p0.x, p0.y, a0), b = Around(p0.x, p0.y, a1);
            const glm::vec3 c = Around(p1.x, p1.y, a1), d = Around(p1.x, p1.y, a0);
            // At radius 0 the two points of that ring coincide, so the quad shrinks to one
            // triangle and the other half is left out.
            if (p0.x > 0.0f) Oriented(a, b, c, outward, def.color, local);
            if (p1.x > 0.0f) Oriented(a, c, d, outward, def.color, local);
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Sphere(const SphereDef& def, const MeshPose& pose) {
    LatheDef lathe{.profile = {}, .segments = def.segments, .color = def.color};
    const int rings = std::max(def.rings, 2);
    for (int i = 0; i <= rings; ++i) {
        const float theta = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(rings);
        // sin(pi) in floats is not exactly 0, so both poles are set by hand for Lathe to see them
        // as closed.
        const float r = (i == 0 || i == rings) ? 0.0f : def.radius * std::sin(theta);
        lathe.profile.emplace_back(r, def.radius * std::cos(theta));
    }
    return Lathe(lathe, pose);
}

MeshBuilder& MeshBuilder::Capsule(const CapsuleDef& def, const MeshPose& pose) {
    LatheDef lathe{.profile = {}, .segments = def.segments, .color = def.color};
    const int capRings = std::max(def.capRings, 1);
    // Half the length of the straight part: height 2 and radius 0.5 leave 0.5. A height under
    // twice the radius gives 0, which makes a sphere.
    const float half = std::max(def.height * 0.5f - def.radius, 0.0f);
    for (int cap = 0; cap < 2; ++cap) {
        const float offset = cap == 0 ? half : -half;
        for (int i = 0; i <= capRings; ++i) {
            // t runs from pole to pole and reaches 0.5 twice, once per cap. With capRings 3 the
            // caps cover 0 to 3/6 and 3/6 to 6/6; the repeated equator, shifted by half and -half,
            // forms the straight side.
            const float t =
                static_cast<float>(cap * capRings + i) / static_cast<float>(2 * capRings);
            const float theta = glm::pi<float>() * t;
            const bool pole = (cap == 0 && i == 0) || (cap == 1 && i == capRings);
            const float r = pole ? 0.0f : def.radius * std::sin(theta);
            lathe.profile.emplace_back(r, offset + def.radius * std::cos(theta));
        }
    }
    return Lathe(lathe, pose);
}

MeshBuilder& MeshBuilder::Cylinder(const CylinderDef& def, const MeshPose& pose) {
    const float h = def.height * 0.5f;
    return Lathe({.profile = {{0.0f, h}, {def.radius, h}, {def.radius, -h}, {0.0f, -h}},
                  .segments = def.segments,
                  .color = def.color},
                 pose);
}

MeshBuilder& MeshBuilder::Cone(const ConeDef& def, const MeshPose& pose) {
    const float h = def.height * 0.5f;
    return Lathe({.profile = {{0.0f, h}, {def.radius, -h}, {0.0f, -h}},
                  .segments = def.segments,
                  .color = def.color},
                 pose);
}

MeshBuilder& MeshBuilder::Plane(const PlaneDef& def, const MeshPose& pose) {
    const int n = std::max(def.subdivisions, 1);
    const glm::mat4 m = Top() * pose.Matrix();
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
    const glm::vec2 cell = def.size / static_cast<float>(n);
    const glm::vec2 origin = -def.size * 0.5f;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const glm::vec2 uv0(static_cast<float>(i) / n, static_cast<float>(j) / n);
            const glm::vec2 uv1(static_cast<float>(i + 1) / n, static_cast<float>(j + 1) / n);
            const float x0 = origin.x + cell.x * i, x1 = x0 + cell.x;
            const float z0 = origin.y + cell.y * j, z1 = z0 + cell.y;
            // Clockwise seen from above (+y): (x0,z0) -> (x0,z1) -> (x1,z1).
            glm::vec3 a = Apply(m, {x0, 0, z0}), b = Apply(m, {x0, 0, z1});
            glm::vec3 c = Apply(m, {x1, 0, z1}), d = Apply(m, {x1, 0, z0});
            glm::vec2 ua = uv0, ub{uv0.x, uv1.y}, uc = uv1, ud{uv1.x, uv0.y};
            // Exchanging b and d reverses both triangles, and their uvs move with them so the
            // texture stays on the same corners.
            if (mirrored) {
                std::swap(b, d);
                std::swap(ub, ud);
            }
            Emit(a, b, c, def.color, ua, ub, uc);
            Emit(a, c, d, def.color, ua, uc, ud);
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Torus(const TorusDef& def, const MeshPose& pose) {
    const int segments = std::max(def.segments, MinSegments);
    const int sides = std::max(def.sides, MinSegments);
    const glm::mat4 local = pose.Matrix();
    const auto point = [&](int i, int j, glm::vec3* ringCentre) {
        const float u = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        const float v = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(sides);
        const float r = def.majorRadius + def.minorRadius * std::cos(v);
        if (ringCentre) *ringCentre = Around(def.majorRadius, 0.0f, u);
        return Around(r, def.minorRadius * std::sin(v), u);
    };
    for (int i = 0; i < segments; ++i) {
        for (int j = 0; j < sides; ++j) {
            glm::vec3 centre0, centre1;
            const glm::vec3 a = point(i, j, &centre0), b = point(i + 1, j, &centre1);
            const glm::vec3 c = point(i + 1, j + 1, nullptr), d = point(i, j + 1, nullptr);
            // Points from the tube's centre line to the middle of the quad. A direction from the
            // centre of the whole torus would face the wrong way on the inner side.
            const glm::vec3 tube = (a + b + c + d) * 0.25f - (centre0 + centre1) * 0.5f;
            Oriented(a, b, c, tube, def.color, local);
            Oriented(a, c, d, tube, def.color, local);
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Star(const StarDef& def, const MeshPose& pose) {
    const int points = std::max(def.points, 2);
    const glm::mat4 local = pose.Matrix();
    const float h = def.thickness * 0.5f;
    // Outline counter-clockwise in x-y, starting at the top tip.
    std::vector<glm::vec2> outline;
    for (int k = 0; k < points * 2; ++k) {
        const float angle =
            glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(k) / points;
        const float r = (k % 2 == 0) ? def.outerRadius : def.innerRadius;
        outline.emplace_back(r * std::cos(angle), r * std::sin(angle));
    }
    const glm::vec3 front(0, 0, -1), back(0, 0, 1);
    for (size_t k = 0; k < outline.size(); ++k) {
        const glm::vec2 p = outline[k], q = outline[(k + 1) % outline.size()];
        Oriented({0, 0, -h}, {p, -h}, {q, -h}, front, def.color, local);
        Oriented({0, 0, h}, {p, h}, {q, h}, back, def.color, local);
        // The edge turned a quarter clockwise, which points outward because the outline runs
        // counter-clockwise: from (1, 0) to (0, 1) it gives (1, 1).
        const glm::vec3 side(q.y - p.y, -(q.x - p.x), 0.0f);
        Oriented({p, -h}, {q, -h}, {q, h}, side, def.color, local);
        Oriented({p, -h}, {q, h}, {p, h}, side, def.color, local);
    }
    return *this;
}

// Stored normals are not copied, since Emit derives new ones, and the first corner's color is used
// for the whole triangle. On a bad index the call stops, but triangles added before it stay in the
// builder.
MeshBuilder& MeshBuilder::Append(const Mesh& mesh, const glm::mat4& transform, glm::vec4 tint) {
    const glm::mat4 m = Top() * transform;
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        if (idx[t] >= v.size() || idx[t + 1] >= v.size() || idx[t + 2] >= v.size()) {
            Log::Error("MeshBuilder: appended mesh has an index out of range");
            return *this;
        }
        const Vertex& a = v[idx[t]];
        Vertex b = v[idx[t + 1]], c = v[idx[t + 2]];
        if (mirrored) std::swap(b, c);
        Emit(Apply(m, a.position), Apply(m, b.position), Apply(m, c.position), a.color * tint, a.uv,
             b.uv, c.uv);
    }
    return *this;
}

// No vertex is shared, so index i is simply i. The vertices are copied, so the builder can go on
// adding and build again.
std::shared_ptr<Mesh> MeshBuilder::Build() const {
    std::vector<uint32_t> indices(vertices.size());
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<uint32_t>(i);
    return std::make_shared<Mesh>(vertices, std::move(indices));
}

// The stack goes too, so a push left unmatched does not affect the next mesh.
void MeshBuilder::Clear() {
    vertices.clear();
    stack.clear();
}

} // namespace pombel
