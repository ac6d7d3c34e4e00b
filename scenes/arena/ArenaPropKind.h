#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/nav/NavMesh.h"

namespace pombel {

class ArenaPalette;
class Mesh;
class SceneObject;

// What walkers go round, at a prop's scale 1: nothing (flowers, bones: they
// walk over them), an upright cylinder or a box along the prop's own x and z.
struct ArenaPropFootprint {
    enum class Shape { None, Cylinder, Box };

    Shape shape = Shape::None;
    float radius = 0.5f;
    glm::vec2 size{1.0f};
    float height = 2.0f;

    // The obstacle of a prop standing at `at` (x, z), turned by `yaw`
    // degrees and scaled by `scale`; none for Shape::None.
    std::optional<NavObstacle> Obstacle(glm::vec2 at, float yaw, float scale) const;
};

// Decoration walkers pass over, and props beyond the walkable edge.
inline constexpr ArenaPropFootprint NoFootprint{};

// One kind of prop: its model, made once per arena from the arena's palette
// and shared by every prop of the kind, and what walkers go round.
struct ArenaPropKind {
    const char* name = "";
    ArenaPropFootprint footprint;
    bool castShadow = true;
    std::shared_ptr<Mesh> (*mesh)(const ArenaPalette&) = nullptr;
    // Parts that are more than the model (a torch's flame, glow and sparks);
    // may be null.
    void (*dress)(SceneObject& prop, const ArenaPalette&) = nullptr;

    // Every kind of every arena, by name; null for a name none has.
    static const ArenaPropKind* Find(std::string_view name);
    static std::vector<const ArenaPropKind*> All();
};

} // namespace pombel
