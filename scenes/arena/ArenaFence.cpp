/*
 * Builds a ring of box colliders round the origin, after swapping an unusable definition for the
 * default one.
 */
#include "scenes/arena/ArenaFence.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "scenes/arena/ArenaDef.h"

namespace pombel {

namespace {

// With two sides, half a step would be a right angle, where the tangent below has no finite value.
constexpr int MinSides = 3;
constexpr int MaxSides = 64;
constexpr float MaxMeasure = 1000.0f;
// Each side runs this much past its corner, so the ring has no gaps.
constexpr float Overlap = 1.05f;

// NaN fails both comparisons and so counts as out of range.
bool InRange(float value) {
    return value > 0.0f && value <= MaxMeasure;
}

} // namespace

void BuildArenaFence(Scene& scene, const ArenaFenceDef& def, std::string_view arena) {
    ArenaFenceDef fence = def;
    const bool fits = fence.sides >= MinSides && fence.sides <= MaxSides && InRange(fence.radius) &&
                      InRange(fence.height) && InRange(fence.thickness);
    if (!fits) {
        Log::Error("Arena {}: the fence needs {} to {} sides and measures above 0 up to {}; the "
                   "default fence is built.",
                   arena, MinSides, MaxSides, MaxMeasure);
        fence = ArenaFenceDef{};
    }
    SceneObject& root = scene.CreateObject("Fence");
    const float step = glm::two_pi<float>() / static_cast<float>(fence.sides);
    // Measured at the outer faces, where the sides are longest. The defaults give 2 * 11.2 *
    // tan(11.25 degrees) * 1.05, about 4.68.
    const float along = 2.0f * (fence.radius + fence.thickness) * std::tan(step * 0.5f) * Overlap;
    for (int i = 0; i < fence.sides; ++i) {
        const float angle = step * static_cast<float>(i);
        SceneObject& side = scene.CreateObject("FenceSide", &root.GetTransform());
        const glm::vec3 out{std::sin(angle), 0.0f, std::cos(angle)};
        // Half the thickness further out puts the inner face on the radius: 10.6 + 0.3 = 10.9.
        side.GetTransform().SetPosition(out * (fence.radius + fence.thickness * 0.5f));
        // Needs the position set first; it turns the box's thin z axis towards the middle.
        side.GetTransform().LookAt(glm::vec3(0.0f));
        auto& box = side.AddComponent<BoxCollider>();
        box.size = {along, fence.height, fence.thickness};
        box.center = {0.0f, fence.height * 0.5f, 0.0f};
    }
}

} // namespace pombel
