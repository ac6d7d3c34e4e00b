/*
 * Builds the slime, ghost and egglet monsters and their death puffs on a root object handed in by
 * the caller. A monster builder makes its meshes once, hangs them on named child parts, then gives
 * the root its physics, navigation, animation and the kind's own component. The numbers come
 * mostly from one const data object per kind, whose body block feeds the shared helpers. The puff
 * builders take their color from that same block, so a monster and its puff stay matched, while
 * the monster itself holds only the puff's id. Part names have to agree with the bone names in
 * MonsterClips.h.
 */
#include "scenes/prefabs/MonsterPrefabs.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleEffect.h"
#include "game/arena/Egglet.h"
#include "game/arena/Ghost.h"
#include "game/arena/Slime.h"
#include "game/arena/Targetable.h"
#include "game/common/GameTags.h"
#include "scenes/prefabs/PrefabCatalog.h"
#include "scenes/prefabs/PrefabParts.h"

namespace pombel {

namespace {

const glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 Pupil{0.10f, 0.10f, 0.16f, 1.0f};
const glm::vec4 Blush{1.0f, 0.55f, 0.62f, 1.0f};

// What every kind sets the same way, with its own numbers.
struct MonsterBody {
    // The kinds fill this struct with designated initializers, which must follow the order of
    // declaration, so moving a field here means moving it in all three blocks below. A field left
    // out keeps its default, or becomes zero or null if it has none.
    const char* controller;
    float triggerRadius;
    float triggerHeight = 1.4f; // from the ground: fighters' blades pass at 0.6 to 1.2
    float agentSpeed;
    // No kind overrides the agent's radius and height, so a change here reaches all three.
    float agentRadius = 0.45f;
    float agentHeight = 1.0f;
    float shadowRadius;
    // Each life wanders within a radius drawn between these.
    float wanderMinDistance;
    // Keep this at or above wanderMinDistance, as the kinds do: 2 to 4.5 for the slime, 3 to 6 for
    // the ghost, 1.5 to 3.5 for the egglet.
    float wanderMaxDistance;
    const char* deathEffect;
    glm::vec4 puffColor;
};

// Every size, offset and color of the three kinds, in one place.
struct SlimeData {
    MonsterBody body{.controller = ControllerName::Slime,
                     .triggerRadius = 0.55f,
                     .agentSpeed = 2.0f,
                     .shadowRadius = 0.55f,
                     .wanderMinDistance = 2.0f,
                     .wanderMaxDistance = 4.5f,
                     .deathEffect = PrefabId::SlimePuff,
                     .puffColor = {0.62f, 0.90f, 1.0f, 0.95f}};
    glm::vec4 color{0.30f, 0.78f, 0.98f, 1.0f};
    glm::vec4 shine{0.80f, 0.96f, 1.0f, 1.0f};
    float radius = 0.55f;
    float squat = 0.78f; // height / width
    glm::vec3 eyes{0.0f, 0.52f, 0.42f};
    float eyeSpacing = 0.19f;
};

struct GhostData {
    MonsterBody body{.controller = ControllerName::Ghost,
                     .triggerRadius = 0.5f,
                     .agentSpeed = 2.4f,
                     .shadowRadius = 0.42f,
                     .wanderMinDistance = 3.0f,
                     .wanderMaxDistance = 6.0f,
                     .deathEffect = PrefabId::GhostPuff,
                     .puffColor = {0.86f, 0.82f, 1.0f, 0.95f}};
    glm::vec4 color{0.93f, 0.91f, 1.0f, 1.0f};
    glm::vec4 hem{0.78f, 0.74f, 0.98f, 1.0f};
    glm::vec4 mouth{0.30f, 0.16f, 0.36f, 1.0f};
    float floatHeight = 0.42f;
    float radius = 0.5f;
    int hemPoints = 9;
    glm::vec3 arm{0.47f, 0.42f, 0.05f}; // right; the left mirrors it
};

struct EggletData {
    MonsterBody body{.controller = ControllerName::Egglet,
                     .triggerRadius = 0.45f,
                     .agentSpeed = 1.8f,
                     .shadowRadius = 0.42f,
                     .wanderMinDistance = 1.5f,
                     .wanderMaxDistance = 3.5f,
                     .deathEffect = PrefabId::EggletPuff,
                     .puffColor = {1.0f, 0.95f, 0.72f, 0.95f}};
    glm::vec4 shell{1.0f, 0.96f, 0.84f, 1.0f};
    glm::vec4 spots{0.62f, 0.86f, 0.55f, 1.0f};
    glm::vec4 beak{1.0f, 0.62f, 0.18f, 1.0f};
    glm::vec4 feet{1.0f, 0.55f, 0.15f, 1.0f};
    float bodyLift = 0.1f;               // the feet show beneath
    glm::vec3 foot{0.15f, 0.03f, 0.06f}; // right; the left mirrors it
};

// These are const and default-initialized, so a plain number added to one of the structs without a
// default value stops the build here.
const SlimeData SlimeLook;
const GhostData GhostLook;
const EggletData EggletLook;

// Adds a pair of eyes looking along +z, each made of a white ball, a pupil and a glint. The sizes
// follow the eye's radius, so one call suits all three faces.
void AddEyes(MeshBuilder& b, glm::vec3 centre, float spacing, float size) {
    for (const float side : {-1.0f, 1.0f}) {
        const glm::vec3 at = centre + glm::vec3(spacing * side, 0.0f, 0.0f);
        b.Sphere({.radius = size, .segments = 8, .rings = 5, .color = White}, {.position = at});
        // The pupil is pushed forward until it breaks through the white. For size 0.13 its radius
        // is 0.0715 and its centre lies 0.081 ahead, so it reaches 0.152 and stands 0.022 proud.
        b.Sphere({.radius = size * 0.55f, .segments = 7, .rings = 4, .color = Pupil},
                 {.position = at + glm::vec3(0.0f, 0.01f, size * 0.62f)});
        // The glint's sideways and upward offsets are fixed lengths and are not multiplied by
        // side, so both eyes catch the light on the same side. Only its size and depth scale with
        // the eye.
        b.Sphere({.radius = size * 0.2f, .segments = 5, .rings = 3, .color = White},
                 {.position = at + glm::vec3(0.03f, 0.04f, size * 0.95f)});
    }
}

// The physics, navigation and animation every kind carries.
void AddMonsterBody(SceneObject& root, const MonsterBody& def) {
    World& world = root.GetWorld();
    // Ghosts and egglets go on the slime layer too, so a collision or query rule set for that
    // layer covers every kind built here.
    root.SetLayer(PhysicsLayer(world, Layers::Slime));
    auto& body = root.AddComponent<Rigidbody>();
    // Gravity and turning by physics are off because the navigation agent is what carries the
    // body.
    body.useGravity = false;
    body.freezeRotation = true;
    auto& trigger = root.AddComponent<CapsuleCollider>();
    trigger.isTrigger = true;
    trigger.radius = def.triggerRadius;
    trigger.height = def.triggerHeight;
    // Half the height lifts the capsule so that it starts at the root's origin: a height of 1.4
    // puts the centre at 0.7. The ghost's trigger starts there as well, though its visible body
    // floats.
    trigger.center = {0.0f, def.triggerHeight * 0.5f, 0.0f};
    auto& agent = root.AddComponent<NavAgent>();
    agent.speed = def.agentSpeed;
    agent.radius = def.agentRadius;
    agent.height = def.agentHeight;
    Animator& animator = root.AddComponent<Animator>(Controllers(world).Get(def.controller));
    // The walks move in place, so the clip must not drive the root as well as the agent.
    animator.applyRootMotion = false;
    // The trigger sits on the root: the rig is only for the eye.
    animator.cullingMode = AnimatorCullingMode::CullUpdateTransforms;
    AddBlobShadow(root, def.shadowRadius);
    root.AddComponent<Targetable>();
}

// The kind's own component with the kind's wandering and death effect.
template <typename Kind> void AddMonsterKind(SceneObject& root, const MonsterBody& def) {
    Kind& monster = root.AddComponent<Kind>();
    monster.wanderMinDistance = def.wanderMinDistance;
    monster.wanderMaxDistance = def.wanderMaxDistance;
    monster.deathParticleSystemGameobject = def.deathEffect;
}

void BuildDeathPuff(SceneObject& root, glm::vec4 color) {
    ParticleSettings puff = DeathPuffSettings();
    // The puff starts by itself, so whoever spawns it has nothing more to call.
    puff.playOnAwake = true;
    puff.colorStart = color;
    // Same color with zero alpha: the slime's puff goes from alpha 0.95 to 0 and fades without
    // shifting in hue.
    puff.colorEnd = glm::vec4(glm::vec3(color), 0.0f);
    root.AddComponent<ParticleEffect>(puff);
}

} // namespace

void BuildSlime(SceneObject& root) {
    // Built on the first call and reused by every later slime, as are the other static meshes
    // below.
    static const auto blob = [] {
        MeshBuilder b;
        // Raising the ball by its squashed half height rests it on the ground: 0.55 * 0.78 =
        // 0.429, so it spans 0 to 0.858.
        b.Sphere({.radius = SlimeLook.radius, .segments = 14, .rings = 8, .color = SlimeLook.color},
                 {.position = {0, SlimeLook.radius * SlimeLook.squat, 0},
                  .scale = {1.0f, SlimeLook.squat, 1.0f}});
        b.Sphere({.radius = 0.12f, .segments = 7, .rings = 4, .color = SlimeLook.shine},
                 {.position = {-0.22f, 0.72f, 0.18f}, .scale = {1.0f, 0.6f, 1.0f}});
        for (const float side : {-1.0f, 1.0f})
            b.Sphere({.radius = 0.07f, .segments = 7, .rings = 4, .color = Blush},
                     {.position = {0.33f * side, 0.36f, 0.42f}, .scale = {1.0f, 0.6f, 0.5f}});
        b.Sphere({.radius = 0.06f, .segments = 7, .rings = 4, .color = Pupil},
                 {.position = {0.0f, 0.34f, 0.52f}, .scale = {1.3f, 0.7f, 0.5f}});
        return b.Build();
    }();
    static const auto eyes = [] {
        MeshBuilder b;
        // Centred on the origin because the part below supplies the position; the hop clip can
        // then move the eyes apart from the body.
        AddEyes(b, {0, 0, 0}, SlimeLook.eyeSpacing, 0.13f);
        return b.Build();
    }();
    SceneObject& body = AddPart(root, "Body");
    AddMesh(body, blob);
    // A child of the body, so the eyes follow its hops and squashes.
    AddMesh(AddPart(body, "Eyes", SlimeLook.eyes), eyes);
    AddMonsterBody(root, SlimeLook.body);
    AddMonsterKind<Slime>(root, SlimeLook.body);
}

void BuildGhost(SceneObject& root) {
    static const auto sheet = [] {
        MeshBuilder b;
        const float r = GhostLook.radius;
        // The profile runs from the crown down to the hem and across the bottom, starting and
        // ending on the axis to close the shape. Widths follow r (0.26 becomes 0.312 at a radius
        // of 0.6), but heights are fixed, so another radius changes the proportions.
        b.Lathe({.profile = {{0.0f, 1.0f},
                             {0.26f * r / 0.5f, 0.95f},
                             {0.42f * r / 0.5f, 0.8f},
                             {r, 0.55f},
                             {r, 0.15f},
                             {r * 1.04f, 0.0f},
                             {0.0f, 0.0f}},
                 .segments = 14,
                 .color = GhostLook.color});
        AddEyes(b, {0.0f, 0.62f, 0.38f}, 0.16f, 0.1f);
        b.Sphere({.radius = 0.09f, .segments = 8, .rings = 5, .color = GhostLook.mouth},
                 {.position = {0.0f, 0.4f, 0.47f}, .scale = {1.0f, 1.2f, 0.4f}});
        for (const float side : {-1.0f, 1.0f})
            b.Sphere({.radius = 0.06f, .segments = 7, .rings = 4, .color = Blush},
                     {.position = {0.3f * side, 0.48f, 0.4f}, .scale = {1.0f, 0.6f, 0.5f}});
        return b.Build();
    }();
    static const auto hem = [] {
        MeshBuilder b;
        // Points of the sheet hanging down all round: the wavy hem.
        for (int i = 0; i < GhostLook.hemPoints; ++i) {
            // Even steps round the circle: nine points stand 40 degrees apart, from 0 to 320.
            const float angle =
                360.0f * static_cast<float>(i) / static_cast<float>(GhostLook.hemPoints);
            // Turns the frame so that the cone below can use one fixed offset along z. The pop at
            // the end of the pass must match it, or each turn would add to the last.
            b.PushPose({.rotation = {0.0f, angle, 0.0f}});
            b.Cone(
                {.radius = 0.15f, .height = 0.24f, .segments = 6, .color = GhostLook.hem},
                {.position = {0.0f, -0.1f, GhostLook.radius * 0.86f}, .rotation = {180.0f, 0, 0}});
            b.PopTransform();
        }
        return b.Build();
    }();
    static const auto arm = [] {
        MeshBuilder b;
        // The capsule hangs below its origin, so turning the arm part swings it from near the top,
        // not about its middle.
        b.Capsule({.radius = 0.08f,
                   .height = 0.3f,
                   .segments = 7,
                   .capRings = 2,
                   .color = GhostLook.color},
                  {.position = {0.0f, -0.1f, 0.0f}});
        return b.Build();
    }();
    SceneObject& body = AddPart(root, "Body", {0.0f, GhostLook.floatHeight, 0.0f});
    AddMesh(body, sheet);
    AddMesh(AddPart(body, "Hem"), hem);
    AddMesh(AddPart(body, "Arm.R", GhostLook.arm), arm);
    // Only the position is mirrored, x from 0.47 to -0.47; the same mesh serves both sides because
    // the capsule is symmetric.
    AddMesh(AddPart(body, "Arm.L", GhostLook.arm * glm::vec3(-1, 1, 1)), arm);
    AddMonsterBody(root, GhostLook.body);
    AddMonsterKind<Ghost>(root, GhostLook.body);
}

void BuildEgglet(SceneObject& root) {
    static const auto egg = [] {
        MeshBuilder b;
        b.Lathe({.profile = {{0.0f, 0.95f},
                             {0.22f, 0.9f},
                             {0.36f, 0.76f},
                             {0.44f, 0.56f},
                             {0.46f, 0.38f},
                             {0.42f, 0.2f},
                             {0.3f, 0.06f},
                             {0.0f, 0.0f}},
                 .segments = 14,
                 .color = EggletLook.shell});
        // The spots are sunk into the shell and just a cap shows. The first sits 0.316 from the
        // axis where the shell is about 0.384 wide, and its 0.09 radius carries it to 0.406. A new
        // shell profile needs new spot positions.
        const glm::vec3 spots[] = {{-0.3f, 0.7f, -0.1f},
                                   {0.25f, 0.8f, -0.2f},
                                   {0.05f, 0.88f, 0.05f},
                                   {-0.38f, 0.35f, 0.15f},
                                   {0.4f, 0.45f, -0.05f}};
        for (const glm::vec3& spot : spots)
            b.Sphere({.radius = 0.09f, .segments = 7, .rings = 4, .color = EggletLook.spots},
                     {.position = spot, .scale = {1.0f, 0.7f, 1.0f}});
        AddEyes(b, {0.0f, 0.58f, 0.36f}, 0.14f, 0.085f);
        // A quarter turn about +x brings the cone's upright axis round to +z, the way the face
        // looks.
        b.Cone({.radius = 0.07f, .height = 0.14f, .segments = 6, .color = EggletLook.beak},
               {.position = {0.0f, 0.46f, 0.46f}, .rotation = {90.0f, 0, 0}});
        for (const float side : {-1.0f, 1.0f})
            b.Sphere({.radius = 0.06f, .segments = 7, .rings = 4, .color = Blush},
                     {.position = {0.27f * side, 0.45f, 0.36f}, .scale = {1.0f, 0.6f, 0.5f}});
        return b.Build();
    }();
    static const auto foot = [] {
        MeshBuilder b;
        b.Sphere({.radius = 0.09f, .segments = 8, .rings = 4, .color = EggletLook.feet},
                 {.position = {0.0f, 0.0f, 0.05f}, .scale = {1.0f, 0.45f, 1.5f}});
        return b.Build();
    }();
    AddMesh(AddPart(root, "Body", {0.0f, EggletLook.bodyLift, 0.0f}), egg);
    // The feet hang from the root, not the body, so the waddle can rock the egg without dragging
    // them along.
    AddMesh(AddPart(root, "Foot.R", EggletLook.foot), foot);
    AddMesh(AddPart(root, "Foot.L", EggletLook.foot * glm::vec3(-1, 1, 1)), foot);
    AddMonsterBody(root, EggletLook.body);
    AddMonsterKind<Egglet>(root, EggletLook.body);
}

void BuildSlimePuff(SceneObject& root) {
    BuildDeathPuff(root, SlimeLook.body.puffColor);
}

void BuildGhostPuff(SceneObject& root) {
    BuildDeathPuff(root, GhostLook.body.puffColor);
}

void BuildEggletPuff(SceneObject& root) {
    BuildDeathPuff(root, EggletLook.body.puffColor);
}

} // namespace pombel
