/*
 * Turns an ArenaDef into scene objects, the world's light and fog, and the description of its
 * navigation mesh. ArenaProps lays the rings out as single props, and both the drawing and the
 * obstacles start from that list, so walkers go round what is seen. The list is made anew for each
 * of the two; they agree because a ring's jitter comes from its own seed. The overloads for
 * ArenaSceneryDef borrow the Forest's data and then take the same path.
 */
#include "scenes/arena/ArenaScenery.h"

#include <cmath>
#include <map>

#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/settings/ConfigService.h"
#include "scenes/arena/ArenaCatalog.h"
#include "scenes/arena/ArenaGround.h"
#include "scenes/arena/ArenaLoader.h"
#include "scenes/arena/ArenaPropKind.h"

namespace pombel {

namespace {

// The meadow's props turn by these steps one after another so no two look
// alike.
constexpr float TreeYawStep = 37.0f;
constexpr float RockYawStep = 61.0f;
constexpr float BushYawStep = 45.0f;

SceneObject& Place(Scene& scene, const char* name, const std::shared_ptr<Mesh>& mesh,
                   glm::vec3 position, float yaw, float scale, bool castShadow) {
    SceneObject& object = scene.CreateObject(name);
    object.GetTransform().SetLocalPosition(position);
    object.GetTransform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
    if (scale != 1.0f) object.GetTransform().SetLocalScale(glm::vec3(scale));
    object.AddComponent<MeshRenderer>(mesh, MeshRenderer::DefaultMaterial(), castShadow);
    return object;
}

void AddRing(const ArenaPropRingDef& ring, std::vector<ArenaPropDef>& out) {
    Random random(ring.seed);
    // With no kinds the count becomes 0, which keeps the modulo below from dividing by zero; a
    // negative count gives no props.
    const int count = ring.kinds.empty() ? 0 : std::max(ring.count, 0);
    for (int i = 0; i < count; ++i) {
        // Evenly spaced with half a step at either end, so a full circle
        // closes without a doubled prop.
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        // From 0 to 360 degrees with a count of 4, t is 0.125, 0.375, 0.625 and 0.875, which puts
        // the props at 45, 135, 225 and 315 degrees.
        const float compass = ring.fromDegrees + (ring.toDegrees - ring.fromDegrees) * t;
        const float radius = ring.radius + random.Range(-ring.radiusJitter, ring.radiusJitter);
        const float a = glm::radians(compass);
        // Sine goes to x and cosine to z, so 0 degrees lies along +z and 90 along +x. Adding the
        // compass angle to the yaw turns each prop with its place on the ring. The draws run in a
        // fixed order, radius, yaw, scale; adding or moving one changes the layout every seed
        // gives.
        out.push_back(
            {.kind = ring.kinds[static_cast<size_t>(i) % ring.kinds.size()],
             .at = {radius * std::sin(a), radius * std::cos(a)},
             .yaw = compass + ring.yaw + random.Range(-ring.yawJitter, ring.yawJitter),
             .scale = ring.scale * (1.0f + random.Range(-ring.scaleJitter, ring.scaleJitter))});
    }
}

float SettingInRange(const Settings& settings, const char* key, float fallback, float min,
                     float max) {
    const float value = settings.GetFloat(key, fallback);
    // Both ends are allowed. A NaN fails both comparisons and so ends in the fallback too.
    if (value >= min && value <= max) return value;
    Log::Warning("Setting {} is outside {} to {}; the arena uses {}", key, min, max, fallback);
    return fallback;
}

NavMeshDef WalkableGround(const ArenaGroundDef& ground, const Settings& settings) {
    NavMeshDef nav;
    // How big a walker is, and so how far the mesh keeps from edges, is a
    // setting; one out of range keeps the default rather than leave the arena
    // without a mesh.
    nav.settings.agentRadius =
        SettingInRange(settings, NavAgentRadiusSetting, nav.settings.agentRadius,
                       NavMeshBuildSettings::MinAgentSize, NavMeshBuildSettings::MaxAgentRadius);
    nav.settings.agentHeight =
        SettingInRange(settings, NavAgentHeightSetting, nav.settings.agentHeight,
                       NavMeshBuildSettings::MinAgentHeight, NavMeshBuildSettings::MaxAgentHeight);
    std::vector<glm::vec2> edge;
    // Fewer than three corners enclose no ground.
    const int sides = std::max(ground.sides, 3);
    for (int i = 0; i < sides; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
        // The corners lie on walkableRadius, so the middle of a side is nearer in: with 4 sides
        // and a radius of 10 it is about 7.07 from the centre.
        edge.emplace_back(ground.walkableRadius * std::cos(a), ground.walkableRadius * std::sin(a));
    }
    nav.ground.push_back(std::move(edge));
    return nav;
}

// The Forest's look with the given layout in place of its props.
ArenaDef Meadow(World& world, const ArenaSceneryDef& layout) {
    // When the Forest cannot be loaded the layout still gets placed, on ArenaDef's default ground.
    ArenaDef def = ArenaLoader::Load(world, ArenaName::Forest).value_or(ArenaDef{});
    def.props.clear();
    def.rings.clear();
    // The step is added before the yaw is used, and each call starts again from 0: trees stand at
    // 37, 74, 111 degrees and so on. Only x and z of a position are kept, as props stand on the
    // ground at y = 0.
    const auto add = [&def](const char* kind, const std::vector<glm::vec3>& where, float step) {
        float yaw = 0.0f;
        for (const glm::vec3& p : where)
            def.props.push_back({.kind = kind, .at = {p.x, p.z}, .yaw = yaw += step});
    };
    add("Tree", layout.trees, TreeYawStep);
    add("Rock", layout.rocks, RockYawStep);
    add("Bush", layout.bushes, BushYawStep);
    return def;
}

} // namespace

void ApplyArenaAir(World& world, const ArenaAirDef& air) {
    Environment& env = Graphics::Of(world).environment;
    env.lightDirection = air.lightDirection;
    env.lightColor = air.lightColor;
    env.lightIntensity = air.lightIntensity;
    env.ambientSky = air.ambientSky;
    env.ambientGround = air.ambientGround;
    // Fog is switched on and made linear for any arena, since the air data gives only its color,
    // start and end.
    env.fog.enabled = true;
    env.fog.mode = FogMode::Linear;
    env.fog.color = air.fogColor;
    env.fog.start = air.fogStart;
    env.fog.end = air.fogEnd;
    env.skyTop = air.skyTop;
    env.skyHorizon = air.skyHorizon;
    env.shadowColor = air.shadowColor;
}

// Single props come first, then the rings in their order. The work is done on a copy, so def keeps
// its rings and can be laid out again.
std::vector<ArenaPropDef> ArenaProps(const ArenaDef& def) {
    std::vector<ArenaPropDef> props = def.props;
    for (const ArenaPropRingDef& ring : def.rings)
        AddRing(ring, props);
    return props;
}

NavMeshDef ArenaNavMeshDef(const ArenaDef& def, const Settings& settings) {
    NavMeshDef nav = WalkableGround(def.ground, settings);
    for (const ArenaPropDef& prop : ArenaProps(def)) {
        const ArenaPropKind* kind = ArenaPropKind::Find(prop.kind);
        // Skipped without a message, because BuildArenaScenery reports the same prop when it
        // draws.
        if (!kind) continue;
        if (auto obstacle = kind->footprint.Obstacle(prop.at, prop.yaw, prop.scale))
            nav.obstacles.push_back(*obstacle);
    }
    return nav;
}

NavMeshDef BuildArenaScenery(Scene& scene, const ArenaDef& def) {
    Place(scene, "Ground", ArenaGroundMesh(def.ground), {}, 0.0f, 1.0f, false);
    // Its own copy names the arena in what it reports.
    ArenaPalette palette = def.palette;
    // Set before the first recipe runs, since ArenaPalette::Get puts the name in its errors. All
    // recipes share this one copy, so a missing color is reported once for the whole arena.
    palette.SetArenaName(def.name);
    // One model per kind, shared by all its props.
    std::map<const ArenaPropKind*, std::shared_ptr<Mesh>> models;
    for (const ArenaPropDef& prop : ArenaProps(def)) {
        const ArenaPropKind* kind = ArenaPropKind::Find(prop.kind);
        if (!kind) {
            Log::Error("Arena {}: there is no prop kind \"{}\"; left out.", def.name, prop.kind);
            continue;
        }
        // The lookup adds an empty pointer for a kind not met before. The reference lets the next
        // line store the model in the map, so later props of the kind find it there.
        std::shared_ptr<Mesh>& model = models[kind];
        if (!model) model = kind->mesh(palette);
        SceneObject& object = Place(scene, kind->name, model, {prop.at.x, 0.0f, prop.at.y},
                                    prop.yaw, prop.scale, kind->castShadow);
        if (kind->dress) kind->dress(object, palette);
    }
    // Only a description is returned; turning it into a mesh is left to the caller. The walker's
    // size comes from the world's settings, not from the arena.
    return ArenaNavMeshDef(def, Config(scene.GetWorld()).settings);
}

void ApplyArenaAir(World& world, const ArenaSceneryDef&) {
    const auto forest = ArenaLoader::Load(world, ArenaName::Forest);
    // Without the Forest's file the air falls back to ArenaAirDef's own defaults.
    ApplyArenaAir(world, forest ? forest->air : ArenaAirDef{});
}

NavMeshDef BuildArenaScenery(Scene& scene, const ArenaSceneryDef& layout) {
    // Ground, palette and walkable edge are the Forest's; the layout says where trees, rocks and
    // bushes stand.
    return BuildArenaScenery(scene, Meadow(scene.GetWorld(), layout));
}

} // namespace pombel
