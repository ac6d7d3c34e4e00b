#include "scenes/arena/ArenaGround.h"

#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/render/MeshBuilder.h"
#include "scenes/arena/ArenaDef.h"

namespace pombel {

namespace {

// Patches lie just above the top and below the blob shadows (0.01 up).
constexpr float PatchHeight = 0.005f;
constexpr float PatchRadiusMin = 0.7f;
constexpr float PatchRadiusMax = 1.6f;
constexpr float PatchMargin = 1.8f; // patches keep this far inside the top's edge
constexpr float RippleYaw = 20.0f;  // the wind's way
constexpr float RippleYawJitter = 12.0f;
constexpr float RippleLengthMin = 1.4f;
constexpr float RippleLengthMax = 2.6f;
constexpr float RippleWidth = 0.12f;
constexpr float RippleSpacing = 0.32f;
constexpr float TileDepth = 0.12f;
constexpr float TileShade = 0.06f; // tiles vary this much in brightness

void Island(MeshBuilder& b, const ArenaGroundDef& d, float baseDepth) {
    b.Cylinder({.radius = d.rimRadius, .height = baseDepth, .segments = d.sides, .color = d.base},
               {.position = {0, -0.15f - baseDepth / 2, 0}});
    b.Cylinder({.radius = d.rimRadius, .height = 0.2f, .segments = d.sides, .color = d.rim},
               {.position = {0, -0.14f, 0}});
    b.Cylinder({.radius = d.radius, .height = 0.2f, .segments = d.sides, .color = d.top},
               {.position = {0, -0.1f, 0}});
}

// Soft round patches of lighter grass.
void Patches(MeshBuilder& b, const ArenaGroundDef& d) {
    Random random(d.seed);
    for (int i = 0; i < d.patches; ++i) {
        const glm::vec2 at = random.InsideUnitCircle() * (d.radius - PatchMargin);
        const float radius = random.Range(PatchRadiusMin, PatchRadiusMax);
        const float stretch = random.Range(0.6f, 1.0f);
        b.Cylinder({.radius = radius, .height = PatchHeight, .segments = 9, .color = d.accent},
                   {.position = {at.x, PatchHeight / 2, at.y},
                    .rotation = {0, random.Range(0.0f, 360.0f), 0},
                    .scale = {1.0f, 1.0f, stretch}});
    }
}

// Ripples the wind left in the sand: long thin streaks, all about one way,
// each a small run of parallel ones.
void Ripples(MeshBuilder& b, const ArenaGroundDef& d) {
    Random random(d.seed);
    for (int i = 0; i < d.patches; ++i) {
        const glm::vec2 at = random.InsideUnitCircle() * (d.radius - PatchMargin);
        const float yaw = RippleYaw + random.Range(-RippleYawJitter, RippleYawJitter);
        const int streaks = random.Range(2, 5);
        b.PushPose({.position = {at.x, 0, at.y}, .rotation = {0, yaw, 0}});
        for (int s = 0; s < streaks; ++s) {
            const float length = random.Range(RippleLengthMin, RippleLengthMax);
            b.Cylinder({.radius = 0.5f, .height = PatchHeight, .segments = 8, .color = d.rim},
                       {.position = {random.Range(-0.3f, 0.3f), PatchHeight / 2,
                                     static_cast<float>(s) * RippleSpacing},
                        .scale = {length, 1.0f, RippleWidth}});
        }
        b.PopTransform();
    }
}

// Square tiles on dark grout, every other one in the second tone, each a
// shade lighter or darker; only whole tiles inside the radius are laid.
void Tiles(MeshBuilder& b, const ArenaGroundDef& d) {
    b.Cylinder({.radius = d.rimRadius, .height = 0.6f, .segments = d.sides, .color = d.base},
               {.position = {0, -0.32f, 0}});
    Random random(d.seed);
    const float pitch = std::max(d.tileSize, 0.2f);
    const int half = static_cast<int>(std::ceil(d.radius / pitch));
    const float side = pitch - d.tileGap;
    for (int i = -half; i < half; ++i) {
        for (int k = -half; k < half; ++k) {
            const glm::vec2 centre{(static_cast<float>(i) + 0.5f) * pitch,
                                   (static_cast<float>(k) + 0.5f) * pitch};
            const glm::vec2 far = glm::abs(centre) + glm::vec2(side / 2);
            const float shade = 1.0f + random.Range(-TileShade, TileShade);
            if (glm::length(far) > d.radius) continue;
            const glm::vec4 tone = (i + k) % 2 == 0 ? d.top : d.accent;
            b.Box({.size = {side, TileDepth, side}, .color = {glm::vec3(tone) * shade, tone.a}},
                  {.position = {centre.x, -TileDepth / 2, centre.y}});
        }
    }
}

} // namespace

std::shared_ptr<Mesh> ArenaGroundMesh(const ArenaGroundDef& d) {
    MeshBuilder b;
    switch (d.style) {
    case ArenaGroundStyle::Grass:
        Island(b, d, 0.6f);
        Patches(b, d);
        break;
    case ArenaGroundStyle::Sand:
        // A low plateau: its rim steps down to the desert floor.
        Island(b, d, 0.3f);
        Ripples(b, d);
        b.Cylinder(
            {.radius = d.floorRadius, .height = 0.1f, .segments = d.sides * 2, .color = d.accent},
            {.position = {0, -0.35f, 0}});
        break;
    case ArenaGroundStyle::Tiles:
        Tiles(b, d);
        break;
    }
    return b.Build();
}

} // namespace pombel
