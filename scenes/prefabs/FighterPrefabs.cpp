/*
 * Builds a fighter out of simple shapes: a physical body with its shield and stun stars, and a
 * separate model with skeleton, meshes, attach points and animator. Sizes and offsets come largely
 * from one constant block, and each bone is placed relative to its parent, so moving one carries
 * everything below it. Meshes are made once and shared by all fighters; what differs between them
 * is the tint material and the animation controller. Body and model can be built separately or
 * together.
 */
#include "scenes/prefabs/FighterPrefabs.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Spin.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleEffect.h"
#include "game/common/GameTags.h"
#include "game/fighters/EquipmentSlot.h"
#include "game/fighters/ModelTint.h"
#include "scenes/prefabs/HumanoidRig.h"
#include "scenes/prefabs/PrefabCatalog.h"
#include "scenes/prefabs/PrefabParts.h"

namespace pombel {

namespace {

namespace Bone = HumanoidBone;
using Slot = EquipmentSlot;

// An attach point bears the name of its equipment slot, so code that hangs gear can find it by
// that name in the tree.
constexpr const char* Point(EquipmentSlot slot) {
    return EquipmentSlotName(slot);
}

// Every size, offset and color of the fighter, in one place. Offsets are
// from the parent bone; the rig stands on y = 0 facing +z, its right on +x.
struct FighterData {
    // Skeleton.
    glm::vec3 hips{0.0f, 0.83f, 0.0f};
    // The heights add up along the chain: hips 0.83, spine 0.93, chest 1.27, neck 1.55. The head's
    // centre then lies at 1.88 and its top at 2.30.
    glm::vec3 spine{0.0f, 0.10f, 0.0f};
    glm::vec3 chest{0.0f, 0.34f, 0.0f};
    glm::vec3 neck{0.0f, 0.28f, 0.0f};
    glm::vec3 shoulder{0.36f, 0.10f, 0.0f}; // right; the left mirrors it
    float upperArm = 0.30f;
    float lowerArm = 0.28f;
    // Going down, the hip lies at 0.77, the knee at 0.41 and the ankle at 0.05. The shoe's box
    // reaches 0.05 below the ankle, so the sole meets the ground at 0; a change to any leg length
    // needs a matching change to the hips' height.
    glm::vec3 hip{0.16f, -0.06f, 0.0f};
    float upperLeg = 0.36f;
    float lowerLeg = 0.36f;

    // Attach points, on their bones.
    glm::vec3 headPoint{0.0f, 0.33f, 0.0f}; // the head's centre
    glm::vec3 topTorsoPoint{0.0f, 0.05f, 0.0f};
    glm::vec3 lowTorsoPoint{0.0f, 0.12f, 0.0f};
    glm::vec3 armPoint{0.0f, -0.15f, 0.0f};
    glm::vec3 wristPoint{0.0f, -0.24f, 0.0f};
    glm::vec3 handPoint{0.0f, -0.04f, 0.0f}; // the grip
    glm::vec3 waistPoint{0.0f, 0.10f, 0.0f};

    // Colors.
    glm::vec4 skin{1.0f, 0.82f, 0.66f, 1.0f};
    glm::vec4 cheeks{1.0f, 0.58f, 0.58f, 1.0f};
    glm::vec4 eyes{0.12f, 0.12f, 0.18f, 1.0f};
    glm::vec4 hair{0.45f, 0.28f, 0.16f, 1.0f};
    glm::vec4 pants{0.25f, 0.35f, 0.70f, 1.0f};
    glm::vec4 belt{0.30f, 0.20f, 0.14f, 1.0f};
    glm::vec4 buckle{1.0f, 0.80f, 0.25f, 1.0f};
    glm::vec4 shoes{0.36f, 0.22f, 0.14f, 1.0f};
    glm::vec4 shirtShade{0.82f, 0.82f, 0.82f, 1.0f}; // under the tint: a darker hem

    // Head.
    float headRadius = 0.42f;
    float eyeRadius = 0.065f;
    glm::vec3 eye{0.15f, 0.36f, 0.375f}; // right eye on the neck bone
    glm::vec3 cheek{0.25f, 0.23f, 0.31f};
    glm::vec3 ear{0.41f, 0.33f, 0.0f};

    // Body.
    float shadowRadius = 0.6f;
    float solidRadius = 0.4f;
    float solidHeight = 1.8f;
    float triggerRadius = 0.55f;
    float triggerHeight = 2.0f;
    float shieldRadius = 1.15f;
    // The height of the shield's centre. With a radius of 1.15 the bubble reaches from -0.10, just
    // under the ground, to 2.20.
    float shieldHeight = 1.05f;
    glm::vec4 shield{0.55f, 0.85f, 1.0f, 0.22f};
    glm::vec4 shieldRim{0.80f, 0.95f, 1.0f, 0.55f};
    // Just over the top of the head at 2.30; taller proportions need a higher value.
    glm::vec3 stunStars{0.0f, 2.4f, 0.0f};
    float stunOrbitRadius = 0.38f;
    float stunOrbitSpeed = 260.0f; // degrees per second
    glm::vec4 stunColor{1.0f, 0.92f, 0.35f, 1.0f};
};

const FighterData Data;

constexpr int Round = 10; // segments of the round parts

// Built on the first call and handed out again afterwards, as with the other mesh functions here,
// so altering the returned mesh would alter it on every fighter. The colors are part of the mesh,
// which is why a fighter's own color has to come from its material.
std::shared_ptr<Mesh> HipsMesh() {
    static const auto mesh = [] {
        MeshBuilder b;
        b.Sphere({.radius = 0.30f, .segments = Round, .rings = 6, .color = Data.pants},
                 {.position = {0, -0.02f, 0}, .scale = {1.05f, 0.55f, 0.85f}});
        b.Cylinder({.radius = 0.30f, .height = 0.07f, .segments = Round, .color = Data.belt},
                   {.position = Data.waistPoint, .scale = {1.0f, 1.0f, 0.86f}});
        b.Box({.size = {0.1f, 0.08f, 0.04f}, .color = Data.buckle},
              {.position = Data.waistPoint + glm::vec3(0, 0, 0.26f)});
        return b.Build();
    }();
    return mesh;
}

// Drawn with the tinted shirt material: its grey of 0.82 darkens the tint, which sets the belly
// apart from the chest above it.
std::shared_ptr<Mesh> BellyMesh() {
    static const auto mesh = [] {
        MeshBuilder b;
        b.Sphere({.radius = 0.31f, .segments = Round, .rings = 6, .color = Data.shirtShade},
                 {.position = {0, 0.12f, 0}, .scale = {1.0f, 0.9f, 0.85f}});
        return b.Build();
    }();
    return mesh;
}

// No color is given, so the shirt's tint shows at full strength, unlike on the belly.
std::shared_ptr<Mesh> TorsoMesh() {
    static const auto mesh = [] {
        MeshBuilder b;
        b.Capsule({.radius = 0.33f, .height = 0.66f, .segments = Round, .capRings = 3},
                  {.scale = {1.0f, 1.0f, 0.86f}});
        return b.Build();
    }();
    return mesh;
}

std::shared_ptr<Mesh> HeadMesh() {
    static const auto mesh = [] {
        MeshBuilder b;
        // The mesh's origin is the neck bone, so the head's parts are lifted to the head's centre.
        // The eyes, cheeks and ears are already measured from the neck and must not be lifted
        // again.
        const glm::vec3 centre = Data.headPoint;
        b.Sphere({.radius = Data.headRadius, .segments = 14, .rings = 9, .color = Data.skin},
                 {.position = centre});
        // Hair: a cap over the top and back, and a tuft.
        b.Sphere(
            {.radius = Data.headRadius + 0.03f, .segments = 14, .rings = 9, .color = Data.hair},
            {.position = centre + glm::vec3(0, 0.14f, -0.06f), .scale = {1.0f, 0.7f, 1.0f}});
        b.Cone({.radius = 0.1f, .height = 0.2f, .segments = 6, .color = Data.hair},
               {.position = centre + glm::vec3(0.05f, 0.48f, 0.05f), .rotation = {20, 0, -15}});
        // Both sides come from the right side's numbers: the flip changes the sign of x and leaves
        // height and depth alone, so the eye at 0.15 gets its twin at -0.15.
        for (const float side : {-1.0f, 1.0f}) {
            const glm::vec3 flip{side, 1.0f, 1.0f};
            b.Sphere({.radius = Data.eyeRadius, .segments = 8, .rings = 5, .color = Data.eyes},
                     {.position = Data.eye * flip, .scale = {0.8f, 1.25f, 0.5f}});
            // The glint's shift is added after the flip, so it falls on the same side of both
            // eyes, at x = 0.17 and -0.13, as from a single light.
            b.Sphere({.radius = 0.022f, .segments = 5, .rings = 3, .color = MeshWhite},
                     {.position = Data.eye * flip + glm::vec3(0.02f, 0.03f, 0.03f)});
            b.Sphere({.radius = 0.07f, .segments = 8, .rings = 4, .color = Data.cheeks},
                     {.position = Data.cheek * flip, .scale = {1.0f, 0.6f, 0.4f}});
            b.Sphere({.radius = 0.09f, .segments = 7, .rings = 4, .color = Data.skin},
                     {.position = Data.ear * flip});
        }
        // The mouth. At 0.13 below the centre the head's surface lies about 0.399 forward, and the
        // box's front face at 0.405 just stands out of it. Moved further back it would vanish
        // inside the head.
        b.Box({.size = {0.12f, 0.03f, 0.03f}, .color = Data.eyes},
              {.position = centre + glm::vec3(0, -0.13f, 0.39f)});
        return b.Build();
    }();
    return mesh;
}

// Hangs below the origin, which is the shoulder joint, so that turning the bone swings the sleeve
// from its top. The ball at the origin covers the joint. The forearm, thigh and shin hang from
// their joints in the same way.
std::shared_ptr<Mesh> SleeveMesh() {
    static const auto mesh = [] {
        MeshBuilder b;
        b.Sphere({.radius = 0.13f, .segments = 8, .rings = 5});
        b.Capsule({.radius = 0.11f, .height = 0.34f, .segments = 8, .capRings = 2},
                  {.position = {0, -0.13f, 0}});
        return b.Build();
    }();
    return mesh;
}

std::shared_ptr<Mesh> ForearmMesh() {
    static const auto mesh = [] {
        MeshBuilder b;
        b.Capsule(
            {.radius = 0.09f, .height = 0.30f, .segments = 8, .capRings = 2, .color = Data.skin},
            {.position = {0, -0.13f, 0}});
        return b.Build();
    }();
    return mesh;
}

std::shared_ptr<Mesh> HandMesh() {
    static const auto mesh = [] {
        MeshBuilder b;
        b.Sphere({.radius = 0.1f, .segments = 8, .rings = 5, .color = Data.skin},
                 {.position = {0, -0.03f, 0}});
        return b.Build();
    }();
    return mesh;
}

std::shared_ptr<Mesh> ThighMesh() {
    static const auto mesh = [] {
        MeshBuilder b;
        b.Capsule(
            {.radius = 0.12f, .height = 0.42f, .segments = 8, .capRings = 2, .color = Data.pants},
            {.position = {0, -0.17f, 0}});
        return b.Build();
    }();
    return mesh;
}

std::shared_ptr<Mesh> ShinMesh() {
    static const auto mesh = [] {
        MeshBuilder b;
        b.Capsule(
            {.radius = 0.11f, .height = 0.38f, .segments = 8, .capRings = 2, .color = Data.pants},
            {.position = {0, -0.18f, 0}});
        return b.Build();
    }();
    return mesh;
}

std::shared_ptr<Mesh> FootMesh() {
    static const auto mesh = [] {
        MeshBuilder b;
        // The box is 0.1 high and centred on the ankle, so its underside is 0.05 below the bone;
        // it is pushed forward so that the toes reach further than the heel.
        b.Box({.size = {0.2f, 0.1f, 0.28f}, .color = Data.shoes}, {.position = {0, -0.0f, 0.04f}});
        b.Sphere({.radius = 0.11f, .segments = 8, .rings = 4, .color = Data.shoes},
                 {.position = {0, 0.0f, 0.17f}, .scale = {0.95f, 0.5f, 0.8f}});
        return b.Build();
    }();
    return mesh;
}

std::shared_ptr<Mesh> ShieldMesh() {
    static const auto mesh = [] {
        MeshBuilder b;
        b.Sphere({.radius = Data.shieldRadius, .segments = 18, .rings = 12, .color = Data.shield});
        // The ring's radius is 1.15 * 0.98 = 1.127. At 0.35 below its middle the bubble itself is
        // about 1.095 wide from its axis, so the ring lies against the outside.
        b.Torus({.majorRadius = Data.shieldRadius * 0.98f,
                 .minorRadius = 0.035f,
                 .segments = 24,
                 .sides = 5,
                 .color = Data.shieldRim},
                {.position = {0, -0.35f, 0}});
        return b.Build();
    }();
    return mesh;
}

// One arm: upper arm at the shoulder, forearm, hand, and their attach
// points. `side` is +1 for the right, -1 for the left.
void BuildArm(SceneObject& chest, float side, const std::shared_ptr<Material>& tint) {
    const bool right = side > 0;
    // Mirrors x alone. It is needed just for the shoulder, since the rest of the arm hangs
    // straight down from there.
    const glm::vec3 flip{side, 1.0f, 1.0f};
    SceneObject& upper =
        AddPart(chest, right ? Bone::UpperArmR : Bone::UpperArmL, Data.shoulder * flip);
    // The sleeve takes the fighter's tint; the forearm and hand below are added without it and
    // keep their skin color.
    AddMesh(upper, SleeveMesh(), tint);
    AddPart(upper, right ? Point(Slot::RightShoulder) : Point(Slot::LeftShoulder));
    AddPart(upper, right ? Point(Slot::RightArm) : Point(Slot::LeftArm), Data.armPoint);
    // The elbow sits at the lower end of the upper arm, one arm's length below its parent, and the
    // hand follows at the end of the forearm in the same way.
    SceneObject& lower =
        AddPart(upper, right ? Bone::LowerArmR : Bone::LowerArmL, {0, -Data.upperArm, 0});
    AddMesh(lower, ForearmMesh());
    AddPart(lower, right ? Point(Slot::RightWrist) : Point(Slot::LeftWrist), Data.wristPoint);
    SceneObject& hand = AddPart(lower, right ? Bone::HandR : Bone::HandL, {0, -Data.lowerArm, 0});
    AddMesh(hand, HandMesh());
    AddPart(hand, right ? Point(Slot::RightHand) : Point(Slot::LeftHand), Data.handPoint);
}

// Works like the arm, with x mirrored at the hip and each joint placed at the end of the bone
// above. No tint is passed, so trousers and shoes look the same on all fighters.
void BuildLeg(SceneObject& hips, float side) {
    const bool right = side > 0;
    SceneObject& upper =
        AddPart(hips, right ? Bone::UpperLegR : Bone::UpperLegL, Data.hip * glm::vec3(side, 1, 1));
    AddMesh(upper, ThighMesh());
    SceneObject& lower =
        AddPart(upper, right ? Bone::LowerLegR : Bone::LowerLegL, {0, -Data.upperLeg, 0});
    AddMesh(lower, ShinMesh());
    // Without an offset the knee point stays on the knee joint and turns with the shin.
    AddPart(lower, right ? Point(Slot::RightKnee) : Point(Slot::LeftKnee));
    SceneObject& foot = AddPart(lower, right ? Bone::FootR : Bone::FootL, {0, -Data.lowerLeg, 0});
    AddMesh(foot, FootMesh());
    AddPart(foot, right ? Point(Slot::RightFoot) : Point(Slot::LeftFoot));
}

// A small, nearly still source of stars, meant to be carried round by its parent. At 22 a second
// with lives of 0.35 to 0.5 seconds, about 8 to 11 are alive at once besides the opening burst.
ParticleSettings StunStarSettings() {
    ParticleSettings s;
    s.looping = true;
    // The stars wait until something plays them, so a fresh fighter does not look stunned.
    s.playOnAwake = false;
    s.duration = 1.0f;
    s.burstCount = 3;
    s.emissionRate = 22.0f;
    s.lifetimeMin = 0.35f;
    s.lifetimeMax = 0.5f;
    s.speedMin = 0.0f;
    s.speedMax = 0.15f;
    s.spawnRadius = 0.03f;
    s.gravity = {0.0f, 0.0f, 0.0f};
    s.sizeStart = 0.26f;
    s.sizeEnd = 0.08f;
    s.colorStart = Data.stunColor;
    // The same color with no alpha: the stars fade out without changing hue.
    s.colorEnd = {Data.stunColor.r, Data.stunColor.g, Data.stunColor.b, 0.0f};
    s.shape = ParticleShape::Star;
    return s;
}

} // namespace

// Builds the skeleton from the hips outwards, since a bone needs its parent, and gives each bone
// its mesh and attach points on the way. Spine, chest and neck form one chain, the arms branch
// from the chest and the legs from the hips. The bones' names come from the shared humanoid list.
void BuildFighterModel(SceneObject& root, const FighterModelDef& def) {
    World& world = root.GetWorld();
    ModelTint& tint = root.AddComponent<ModelTint>(def.tint);
    // The belly, chest and sleeves share this one material, so a change to its tint recolors the
    // whole shirt together.
    const std::shared_ptr<Material>& shirt = tint.SharedMaterial();

    SceneObject& hips = AddPart(root, Bone::Hips, Data.hips);
    AddMesh(hips, HipsMesh());
    AddPart(hips, Point(Slot::Waist), Data.waistPoint);
    SceneObject& spine = AddPart(hips, Bone::Spine, Data.spine);
    AddMesh(spine, BellyMesh(), shirt);
    AddPart(spine, Point(Slot::LowTorso), Data.lowTorsoPoint);
    SceneObject& chest = AddPart(spine, Bone::Chest, Data.chest);
    AddMesh(chest, TorsoMesh(), shirt);
    AddPart(chest, Point(Slot::TopTorso), Data.topTorsoPoint);
    SceneObject& neck = AddPart(chest, Bone::Neck, Data.neck);
    AddMesh(neck, HeadMesh());
    AddPart(neck, Point(Slot::Head), Data.headPoint);
    BuildArm(chest, 1.0f, shirt);
    BuildArm(chest, -1.0f, shirt);
    BuildLeg(hips, 1.0f);
    BuildLeg(hips, -1.0f);

    // Added when all the bones are in place under the root. The controller is looked up by the
    // definition's name for it.
    Animator& animator = root.AddComponent<Animator>(Controllers(world).Get(def.controller));
    // The animation does not move the model on its own; otherwise the model could drift away from
    // the body it hangs under. Whoever wants that movement applies it to the body, as the demo's
    // runner does.
    animator.applyRootMotion = false;
}

// Sets up what a fighter needs besides its looks: tag, layer, physics, shadow, shield and stars.
// It adds no model, so one template can serve fighters with different tints and controllers.
void BuildFighterBody(SceneObject& root) {
    World& world = root.GetWorld();
    root.SetTag(Tags::Character);
    root.SetLayer(PhysicsLayer(world, Layers::Character));

    auto& body = root.AddComponent<Rigidbody>();
    // Nothing pulls the body down and contacts cannot tip it over; code that moves a fighter sets
    // its velocity and turns it through the transform.
    body.useGravity = false;
    body.freezeRotation = true;
    // Two capsules on one object: this one blocks movement, and the trigger below, wider at 0.55
    // against 0.4 and taller, reports overlaps before solid bodies touch.
    auto& solid = root.AddComponent<CapsuleCollider>();
    solid.radius = Data.solidRadius;
    solid.height = Data.solidHeight;
    // Half the height as the centre puts the capsule's foot on the ground: 1.8 high, centred at
    // 0.9. The trigger is placed by the same rule.
    solid.center = {0.0f, Data.solidHeight * 0.5f, 0.0f};
    auto& volume = root.AddComponent<CapsuleCollider>();
    volume.isTrigger = true;
    volume.radius = Data.triggerRadius;
    volume.height = Data.triggerHeight;
    volume.center = {0.0f, Data.triggerHeight * 0.5f, 0.0f};

    AddBlobShadow(root, Data.shadowRadius);

    SceneObject& shield = AddPart(root, FighterPart::Shield, {0.0f, Data.shieldHeight, 0.0f});
    // One material for all the shields, made with the first fighter. The see-through look comes
    // from the alpha in the mesh's colors, 0.22 for the bubble and 0.55 for its rim.
    static const auto bubble = [] {
        auto material = Material::Create(BuiltinShader::Unlit, "Shield");
        return std::shared_ptr<Material>(std::move(material));
    }();
    AddMesh(shield, ShieldMesh(), bubble);
    // Hidden until something switches it on by its part name.
    shield.SetActive(false);

    SceneObject& stars = AddPart(root, FighterPart::StunStars, Data.stunStars);
    // The spinning object stays over the head, and the emitter beneath it, set 0.38 to the side,
    // is swept round in a circle. At 260 degrees a second a full turn takes about 1.4 seconds.
    stars.AddComponent<Spin>(Data.stunOrbitSpeed);
    SceneObject& emitter = AddPart(stars, "Star", {Data.stunOrbitRadius, 0.0f, 0.0f});
    emitter.AddComponent<ParticleEffect>(StunStarSettings());
}

// The complete fighter in one step. The model gets a child object of its own, so it can be found
// by name and the body's components stay apart from the animator and tint.
void BuildFighter(SceneObject& root, const FighterModelDef& def) {
    BuildFighterBody(root);
    BuildFighterModel(AddPart(root, FighterPart::Model), def);
}

} // namespace pombel
