/*
 * Assembles the three pickups and the two floating labels under a root that the caller supplies.
 * An item builder makes its mesh once, lets AddItemBody put the trigger and shadow on the root,
 * draws the mesh on the child it gets back and hands that child to the gameplay component. Both
 * labels come from BuildText and differ in wording and color. The star and the speed boost name
 * their label by prefab id, so item and label are tied together only through the registry.
 */
#include "scenes/prefabs/PowerUpPrefabs.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/arena/BonusExperienceItem.h"
#include "game/arena/InvulnerabilityItem.h"
#include "game/arena/SpeedBoostItem.h"
#include "game/common/GameTags.h"
#include "game/common/TemplateIds.h"
#include "game/fighters/LookAtCamera.h"
#include "scenes/prefabs/PrefabParts.h"

namespace pombel {

namespace {

// Every measure and color of the power-ups and their texts, in one place.
struct PowerUpData {
    float floatHeight = 0.8f; // the item's height over the ground
    // With the item's center at 0.8 the sphere covers heights 0.25 to 1.35, so it stays clear of
    // the ground.
    float triggerRadius = 0.55f;
    float shadowRadius = 0.32f;

    int bonusAmount = 10; // experience a star is worth
    glm::vec4 starGold{1.0f, 0.82f, 0.18f, 1.0f};
    glm::vec4 starLight{1.0f, 0.94f, 0.55f, 1.0f};

    float invulnerabilityDuration = 2.0f;
    glm::vec4 shieldBlue{0.24f, 0.60f, 0.98f, 1.0f};
    glm::vec4 shieldRim{0.92f, 0.95f, 1.0f, 1.0f};
    glm::vec4 shieldBoss{1.0f, 0.80f, 0.22f, 1.0f};

    float boostSpeed = 1.2f;
    glm::vec4 bolt{1.0f, 0.55f, 0.12f, 1.0f};
    glm::vec4 boltLight{1.0f, 0.86f, 0.30f, 1.0f};
    glm::vec4 boostRing{0.30f, 0.92f, 0.78f, 1.0f};

    // The texts, in canvas units at `textScale` world units each.
    glm::vec3 textOffset{0.0f, 1.2f, 0.0f}; // above the item
    // At this scale the 96-unit font is about 0.96 world units high and the 520 by 140 box is 5.2
    // by 1.4.
    float textScale = 0.01f;
    glm::vec2 textSize{520.0f, 140.0f};
    float textFontSize = 96.0f;
    // Building the label leaves the {amount} marker in place; bonusAmount goes to the item
    // instead.
    const char* bonusWording = "+{amount} XP";
    glm::vec4 bonusColor{1.0f, 0.88f, 0.25f, 1.0f};
    const char* boostWording = "SPEED!";
    glm::vec4 boostColor{0.40f, 1.0f, 0.86f, 1.0f};
};
// The meshes bake these colors in on the first build of their kind and are then shared by later
// copies.
const PowerUpData Data;

// Standing upright, facing +z, so a turn about the vertical shows it spin.
constexpr glm::vec3 FacingForward{90.0f, 0.0f, 0.0f};

// The trigger, the shadow and the visual child every item carries.
SceneObject& AddItemBody(SceneObject& root, const char* visualName) {
    // The height goes on the root, so the trigger, the shadow's parent and the visual all share
    // it, and the visual child keeps a local offset of zero.
    root.GetTransform().SetPosition({0.0f, Data.floatHeight, 0.0f});
    auto& trigger = root.AddComponent<SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = Data.triggerRadius;
    AddBlobShadow(root, Data.shadowRadius);
    // The mesh goes on this child, beside the shadow, so that spinning or bobbing it leaves the
    // trigger and the shadow where they are.
    return AddPart(root, visualName);
}

// Makes the root a world-space canvas and puts the wording on a child that fills it. The root's
// small uniform scale turns canvas units into world units, which lets the sizes and the font stay
// in ordinary UI numbers.
void BuildText(SceneObject& root, const char* wording, glm::vec4 color) {
    World& world = root.GetWorld();
    Transform& t = root.GetTransform();
    t.SetLocalPosition(Data.textOffset);
    t.SetLocalScale(glm::vec3(Data.textScale));
    root.AddComponent<LookAtCamera>();
    root.AddComponent<Canvas>(CanvasDef{.renderMode = CanvasRenderMode::WorldSpace});
    RectTransform& canvas =
        root.AddComponent<RectTransform>(RectTransformDef{.sizeDelta = Data.textSize});
    RectTransform& label = RectTransform::Create(world, "Text", canvas, {});
    // Fills the canvas rect, so the centered alignment below works over the whole text box.
    label.Stretch();
    label.Object().AddComponent<Text>(TextDef{.text = wording,
                                              .font = DefaultFont(world),
                                              .fontSize = Data.textFontSize,
                                              .color = color,
                                              .alignH = TextAlignH::Center,
                                              .alignV = TextAlignV::Middle,
                                              .raycastTarget = false});
}

} // namespace

void BuildBonusExpItem(SceneObject& root) {
    static const auto star = [] {
        MeshBuilder b;
        // The second star is smaller but thicker, 0.2 against 0.14, so it stands 0.03 out of each
        // face of this one and their faces never coincide.
        b.Star({.points = 5,
                .outerRadius = 0.42f,
                .innerRadius = 0.19f,
                .thickness = 0.14f,
                .color = Data.starGold});
        // A raised face on both sides, so it reads as bevelled.
        b.Star({.points = 5,
                .outerRadius = 0.24f,
                .innerRadius = 0.11f,
                .thickness = 0.2f,
                .color = Data.starLight});
        return b.Build();
    }();
    // The star is the only one of the three items that gets a tag.
    root.SetTag(Tags::Star);
    SceneObject& visual = AddItemBody(root, "Star");
    AddMesh(visual, star);
    auto& item = root.AddComponent<BonusExperienceItem>();
    item.amount = Data.bonusAmount;
    item.starTransform = visual;
    // An id rather than an object: no label is made while the star itself is built.
    item.textPrefab = PrefabId::BonusExpText;
}

void BuildInvulnerabilityItem(SceneObject& root) {
    static const auto shield = [] {
        MeshBuilder b;
        b.Cylinder({.radius = 0.36f, .height = 0.09f, .segments = 18, .color = Data.shieldBlue},
                   {.rotation = FacingForward});
        // The ring's center line follows the disc's edge at 0.36, and its 0.12 thickness exceeds
        // the disc's 0.09, so it frames both faces.
        b.Torus({.majorRadius = 0.36f,
                 .minorRadius = 0.06f,
                 .segments = 18,
                 .sides = 6,
                 .color = Data.shieldRim},
                {.rotation = FacingForward});
        // A white cross and a golden boss on the front.
        b.Box({.size = {0.09f, 0.46f, 0.03f}, .color = Data.shieldRim},
              {.position = {0, 0, 0.05f}});
        // Both bars span z from 0.035 to 0.065: the back is sunk in the disc, whose face lies at
        // 0.045, and the front stands 0.02 clear. They end in the same plane, which shows no seam
        // because they share one color.
        b.Box({.size = {0.46f, 0.09f, 0.03f}, .color = Data.shieldRim},
              {.position = {0, 0, 0.05f}});
        // Flattened to 0.048 deep on each side of z = 0.06, the boss reaches 0.108 and so rises
        // above the cross.
        b.Sphere({.radius = 0.08f, .segments = 8, .rings = 5, .color = Data.shieldBoss},
                 {.position = {0, 0, 0.06f}, .scale = {1.0f, 1.0f, 0.6f}});
        return b.Build();
    }();
    SceneObject& visual = AddItemBody(root, "Shield");
    AddMesh(visual, shield);
    // This item gets no text prefab, unlike the other two.
    auto& item = root.AddComponent<InvulnerabilityItem>();
    item.duration = Data.invulnerabilityDuration;
    item.shieldTransform = visual;
}

void BuildSpeedBoostItem(SceneObject& root) {
    static const auto bolt = [] {
        MeshBuilder b;
        // A zigzag of three bars, thick enough to read from the side.
        b.Box({.size = {0.13f, 0.34f, 0.12f}, .color = Data.bolt},
              {.position = {0.05f, 0.17f, 0}, .rotation = {0, 0, -28.0f}});
        b.Box({.size = {0.30f, 0.10f, 0.12f}, .color = Data.boltLight});
        // The upper bar turned half a turn about the center: both offsets are negated and the tilt
        // is kept, so the bolt stays balanced around its spin axis.
        b.Box({.size = {0.13f, 0.34f, 0.12f}, .color = Data.bolt},
              {.position = {-0.05f, -0.17f, 0}, .rotation = {0, 0, -28.0f}});
        // The ring's inner edge lies at 0.42 - 0.045 = 0.375, just outside the bolt's farthest
        // corners at about 0.36. Lengthen the bars and they will cut into it.
        b.Torus({.majorRadius = 0.42f,
                 .minorRadius = 0.045f,
                 .segments = 20,
                 .sides = 6,
                 .color = Data.boostRing},
                {.rotation = FacingForward});
        return b.Build();
    }();
    SceneObject& visual = AddItemBody(root, "Boost");
    AddMesh(visual, bolt);
    auto& item = root.AddComponent<SpeedBoostItem>();
    item.speed = Data.boostSpeed;
    item.boostTransform = visual;
    item.textPrefab = PrefabId::SpeedBoostText;
}

// The template is built without knowing which star will release it, so the worth cannot be filled
// in at this point.
void BuildBonusExpText(SceneObject& root) {
    BuildText(root, Data.bonusWording, Data.bonusColor);
}

void BuildSpeedBoostText(SceneObject& root) {
    BuildText(root, Data.boostWording, Data.boostColor);
}

} // namespace pombel
