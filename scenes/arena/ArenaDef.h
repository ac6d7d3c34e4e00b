#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/CameraView.h"
#include "scenes/arena/ArenaPalette.h"

namespace pombel {

// One arena as resources/Arenas/<name>/arena.json describes it: the ground,
// the air, the props by kind and the backdrop's view. The defaults are those
// of a plain grass island, so a file only lists what it changes.

enum class ArenaGroundStyle {
    Grass, // an island of grass on a rim and a band of soil, floating in the sky
    Sand,  // a sand plateau on a desert floor that runs out into the haze
    Tiles, // a floor of stone tiles on dark grout
};

struct ArenaGroundDef {
    ArenaGroundStyle style = ArenaGroundStyle::Grass;
    float radius = 11.0f; // the top's edge
    float rimRadius = 11.6f;
    int sides = 40;
    float walkableRadius = 10.4f; // the navigation mesh's edge
    glm::vec4 top{0.47f, 0.78f, 0.31f, 1.0f};
    glm::vec4 rim{0.36f, 0.62f, 0.27f, 1.0f};
    glm::vec4 base{0.62f, 0.45f, 0.30f, 1.0f};
    // Grass: the lighter patches; Sand: the desert floor (ripples take the
    // rim's color); Tiles: every other tile.
    glm::vec4 accent{0.55f, 0.83f, 0.36f, 1.0f};
    int patches = 0;           // Grass: lighter patches on the top; Sand: runs of ripples
    float floorRadius = 80.0f; // Sand: how far the desert floor runs
    float tileSize = 1.5f;     // Tiles: tile pitch; tiles leave a gap of grout between them
    float tileGap = 0.08f;
    uint32_t seed = 1; // the patches' and tiles' small variations
};

struct ArenaAirDef {
    glm::vec3 lightDirection{-0.45f, -1.0f, 0.35f};
    glm::vec3 lightColor{1.0f, 0.96f, 0.88f};
    float lightIntensity = 0.62f;
    glm::vec3 ambientSky{0.50f, 0.55f, 0.66f};
    glm::vec3 ambientGround{0.36f, 0.32f, 0.30f};
    glm::vec4 fogColor{0.80f, 0.91f, 1.0f, 1.0f};
    float fogStart = 18.0f;
    float fogEnd = 48.0f;
    glm::vec4 skyTop{0.33f, 0.62f, 0.98f, 1.0f};
    glm::vec4 skyHorizon{0.80f, 0.91f, 1.0f, 1.0f};
    glm::vec4 shadowColor{0.05f, 0.08f, 0.12f, 0.45f};
};

// The values of the arena scene's SceneSettings (shadows of the fighters, the
// main camera's background), kept here for the round's wiring to apply.
struct ArenaSceneSettingsDef {
    bool characterShadowsActive = true;
    CameraClearFlags cameraClearFlags = CameraClearFlags::Sky;
    glm::vec4 cameraClearColor{0.19f, 0.30f, 0.47f, 1.0f};
};

// An invisible fence of boxes round the walkable ground: fighters' bodies
// stop there. Few sides keep the static colliders cheap.
struct ArenaFenceDef {
    float radius = 10.6f; // to the inner face of each side
    int sides = 16;
    float height = 2.0f;
    float thickness = 0.6f;
};

// One prop: a kind from the arena prop kinds, where it stands on the ground
// (x, z), its turn about the vertical and its size.
struct ArenaPropDef {
    std::string kind;
    glm::vec2 at{0.0f};
    float yaw = 0.0f;
    float scale = 1.0f;
};

// Props spaced along an arc round the middle, each turned to face outwards
// (plus `yaw`): walls, a rim of trees, dunes. The kinds take turns (a wall,
// a wall, a wall with a banner). Angles are compass degrees: 0 is +z (away
// from the round's camera), 90 is +x. The jitters vary each prop a little,
// the same way every time.
struct ArenaPropRingDef {
    std::vector<std::string> kinds;
    float radius = 11.0f;
    int count = 8;
    float fromDegrees = 0.0f;
    float toDegrees = 360.0f;
    float yaw = 0.0f;
    float scale = 1.0f;
    float scaleJitter = 0.0f; // a fraction of the scale
    float yawJitter = 0.0f;   // degrees either way
    float radiusJitter = 0.0f;
    uint32_t seed = 1;
};

struct ArenaMonsterDef {
    std::string templateId;
    glm::vec2 at{0.0f};
};

// The arena behind the menu: a camera drifting slowly round the middle, and a
// few monsters wandering about.
struct ArenaBackdropDef {
    glm::vec3 target{0.0f, 0.5f, 0.0f};
    float orbitRadius = 16.0f;
    float height = 9.0f;
    float startDegrees = 200.0f;   // compass degrees round the target
    float degreesPerSecond = 3.0f; // the drift
    float bobHeight = 0.5f;        // the camera rises and sinks this much
    float bobSeconds = 10.0f;      // once in this long
    float fieldOfView = 50.0f;
    std::vector<ArenaMonsterDef> monsters;
    float wanderRadius = 3.0f;
    float idleSecondsMin = 1.0f; // a pause between walks
    float idleSecondsMax = 3.5f;
};

struct ArenaDef {
    std::string name;
    ArenaGroundDef ground;
    ArenaAirDef air;
    ArenaSceneSettingsDef sceneSettings;
    ArenaFenceDef fence;
    ArenaBackdropDef backdrop;
    ArenaPalette palette;
    std::vector<ArenaPropDef> props;
    std::vector<ArenaPropRingDef> rings;
};

} // namespace pombel
