#pragma once

#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/Mesh.h"

namespace pombel {

// Where a primitive sits inside the mesh being built. Rotation is Euler
// degrees in the engine's order (z, then x, then y).
struct MeshPose {
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
    glm::vec3 scale{1.0f};
    glm::mat4 Matrix() const;
};

inline constexpr glm::vec4 MeshWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Primitives are centred on the origin of their pose (given beside the
// definition, so designated initialisers stay warning-free); round ones stand
// along y.
struct BoxDef {
    glm::vec3 size{1.0f};
    glm::vec4 color = MeshWhite;
};
struct SphereDef {
    float radius = 0.5f;
    int segments = 10; // around y
    int rings = 6;     // pole to pole
    glm::vec4 color = MeshWhite;
};
struct CapsuleDef {
    float radius = 0.5f;
    float height = 2.0f; // end to end, caps included
    int segments = 10;
    int capRings = 3; // per half sphere
    glm::vec4 color = MeshWhite;
};
struct CylinderDef {
    float radius = 0.5f;
    float height = 1.0f;
    int segments = 12;
    glm::vec4 color = MeshWhite;
};
struct ConeDef {
    float radius = 0.5f; // of the base, at y = -height / 2
    float height = 1.0f;
    int segments = 12;
    glm::vec4 color = MeshWhite;
};
struct PlaneDef { // one-sided, facing +y
    glm::vec2 size{10.0f};
    int subdivisions = 1;
    glm::vec4 color = MeshWhite;
};
struct TorusDef { // ring around the y axis
    float majorRadius = 0.5f;
    float minorRadius = 0.15f;
    int segments = 16; // around the ring
    int sides = 8;     // around the tube
    glm::vec4 color = MeshWhite;
};
struct StarDef { // flat star in the x-y plane, thickness along z
    int points = 5;
    float outerRadius = 0.5f;
    float innerRadius = 0.22f;
    float thickness = 0.15f;
    glm::vec4 color = MeshWhite;
};
// A surface of revolution around y; the profile runs from top to bottom as
// (radius, y). A radius of 0 closes the surface at that end.
struct LatheDef {
    std::vector<glm::vec2> profile;
    int segments = 12;
    glm::vec4 color = MeshWhite;
};

// Composes flat-shaded meshes from primitives, each with its own pose and
// color, under a stack of transforms: the fighter rig, monsters and gear are
// built this way.
class MeshBuilder {
public:
    MeshBuilder& Box(const BoxDef& def, const MeshPose& pose = {});
    MeshBuilder& Sphere(const SphereDef& def, const MeshPose& pose = {});
    MeshBuilder& Capsule(const CapsuleDef& def, const MeshPose& pose = {});
    MeshBuilder& Cylinder(const CylinderDef& def, const MeshPose& pose = {});
    MeshBuilder& Cone(const ConeDef& def, const MeshPose& pose = {});
    MeshBuilder& Plane(const PlaneDef& def, const MeshPose& pose = {});
    MeshBuilder& Torus(const TorusDef& def, const MeshPose& pose = {});
    MeshBuilder& Star(const StarDef& def, const MeshPose& pose = {});
    MeshBuilder& Lathe(const LatheDef& def, const MeshPose& pose = {});

    // Raw triangle, wound clockwise seen from its front.
    MeshBuilder& Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color = MeshWhite);
    // Copies another mesh's triangles under `transform`; a tint multiplies
    // their colors.
    MeshBuilder& Append(const Mesh& mesh, const glm::mat4& transform = glm::mat4(1.0f),
                        glm::vec4 tint = MeshWhite);

    // Everything added until the matching pop is placed under `transform`.
    MeshBuilder& PushTransform(const glm::mat4& transform);
    MeshBuilder& PushPose(const MeshPose& pose) { return PushTransform(pose.Matrix()); }
    MeshBuilder& PopTransform();

    size_t TriangleCount() const { return vertices.size() / 3; }
    std::shared_ptr<Mesh> Build() const;
    void Clear();

private:
    // Adds a triangle given in primitive space, turned so that its front faces
    // along `outward`, then placed by `local` and the stack.
    void Oriented(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward, glm::vec4 color,
                  const glm::mat4& local);
    void Emit(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color, glm::vec2 ua = {0, 0},
              glm::vec2 ub = {0, 0}, glm::vec2 uc = {0, 0});
    glm::mat4 Top() const;

    std::vector<Vertex> vertices;
    std::vector<glm::mat4> stack;
};

} // namespace pombel
