#include <cmath>
#include <vector>

#include <glm/trigonometric.hpp>

#include "scenes/prefabs/GearParts.h"
#include "scenes/prefabs/GearPrefabs.h"

namespace pombel {

namespace {

using Slot = EquipmentSlot;

// What covers the shoulders.
enum class Shoulders { None, Pad, Plate, Spiked, Epaulette, Crystal };

// One chest look. Its pieces hang on TopTorso (the chest's middle), LowTorso
// (the belly), both shoulders (the arm's joint), arms (mid upper arm) and
// wrists (the forearm's lower end), as the look has them.
struct ChestLook {
    const char* id = "";
    glm::vec4 main = Palette.leather;
    glm::vec4 trim = Palette.iron;
    glm::vec4 accent = Palette.none;
    glm::vec4 gem = Palette.none;
    glm::vec4 glow = Palette.none;
    bool plate = false; // TopTorso: a shell over the chest
    bool patch = false; // a sewn-on patch (accent) and laces down the front
    bool belly = false; // LowTorso: a shell over the belly
    bool strap = false; // a belt across the chest
    bool scarf = false;
    bool collar = false; // a high collar behind the head
    bool cape = false;
    bool wings = false;
    int buttons = 0;
    Shoulders shoulders = Shoulders::None;
    bool armBands = false;
    bool bracers = false;
};

// Every chest piece's proportions and look, in one place. The torso is a
// capsule of radius 0.33 (0.28 deep) reaching from 0.38 below TopTorso to
// 0.28 above it; the head's lower edge sits about 0.14 above it.
struct ChestData {
    float plateRadius = 0.355f;
    float plateHeight = 0.68f;
    glm::vec3 plateCentre{0.0f, -0.06f, 0.0f};
    float plateDepth = 0.9f; // of the width
    float bellyRadius = 0.335f;
    glm::vec3 bellyScale{1.03f, 0.86f, 0.9f};
    float front = 0.31f; // the chest's front surface, for straps and buttons
    float back = -0.3f;
    float neckHeight = 0.19f;
    float capeWidth = 0.62f;
    float capeLength = 0.86f;
    float shoulderRadius = 0.17f;
    float shoulderOut = 0.035f; // pads sit a little outwards
    float bandRadius = 0.125f;
    float bracerTop = 0.1f;
    float bracerBottom = 0.116f;
    float bracerLength = 0.18f;
    float bracerRise = 0.07f; // up the forearm from the wrist point
    int round = 12;

    std::vector<ChestLook> looks{
        // Default: a leather strap across the chest.
        {.id = "chest_default", .main = Palette.leather, .trim = Palette.iron, .strap = true},
        // Common.
        {.id = "chest_patched_vest",
         .main = Palette.leather,
         .trim = Palette.rope,
         .accent = Palette.clothBlue,
         .plate = true,
         .patch = true},
        {.id = "chest_knit_scarf",
         .main = Palette.clothGreen,
         .trim = Palette.clothCream,
         .scarf = true},
        // Uncommon.
        {.id = "chest_ranger_jerkin",
         .main = Palette.forest,
         .trim = Palette.darkLeather,
         .plate = true,
         .belly = true,
         .strap = true,
         .shoulders = Shoulders::Pad,
         .bracers = true},
        {.id = "chest_bronze_plate",
         .main = Palette.bronze,
         .trim = Palette.darkLeather,
         .plate = true,
         .belly = true,
         .shoulders = Shoulders::Plate},
        // Rare.
        {.id = "chest_knight_armor",
         .main = Palette.steel,
         .trim = Palette.brass,
         .accent = Palette.crimson,
         .plate = true,
         .belly = true,
         .shoulders = Shoulders::Plate,
         .armBands = true,
         .bracers = true},
        {.id = "chest_captain_coat",
         .main = Palette.navy,
         .trim = Palette.brass,
         .accent = Palette.crimson,
         .plate = true,
         .belly = true,
         .collar = true,
         .buttons = 4,
         .shoulders = Shoulders::Epaulette,
         .bracers = true},
        // Epic.
        {.id = "chest_royal_armor",
         .main = Palette.gold,
         .trim = Palette.pearl,
         .accent = Palette.velvet,
         .gem = Palette.ruby,
         .plate = true,
         .belly = true,
         .collar = true,
         .cape = true,
         .shoulders = Shoulders::Plate},
        {.id = "chest_wizard_mantle",
         .main = Palette.royalPurple,
         .trim = Palette.gold,
         .accent = Palette.royalPurple,
         .gem = Palette.amethyst,
         .collar = true,
         .cape = true,
         .shoulders = Shoulders::Pad},
        // Legendary: glowing.
        {.id = "chest_phoenix_wings",
         .main = Palette.gold,
         .trim = Palette.dragonRed,
         .gem = Palette.fireGlow,
         .glow = Palette.fireGlow,
         .plate = true,
         .wings = true},
        {.id = "chest_dragon_plate",
         .main = Palette.dragonRed,
         .trim = Palette.gold,
         .accent = Palette.obsidian,
         .gem = Palette.fireGlow,
         .glow = Palette.fireGlow,
         .plate = true,
         .belly = true,
         .shoulders = Shoulders::Spiked,
         .bracers = true},
        {.id = "chest_frost_mantle",
         .main = Palette.frostSteel,
         .trim = Palette.white,
         .gem = Palette.frostGlow,
         .glow = Palette.frostGlow,
         .plate = true,
         .collar = true,
         .shoulders = Shoulders::Crystal},
    };
};

const ChestData Data;

void DrawTorso(GearShape& s, const ChestLook& look) {
    if (look.plate) {
        s.lit.Capsule({.radius = Data.plateRadius,
                       .height = Data.plateHeight,
                       .segments = Data.round,
                       .capRings = 3,
                       .color = look.main},
                      {.position = Data.plateCentre, .scale = {1.0f, 1.0f, Data.plateDepth}});
        const float rimY = Data.plateCentre.y - Data.plateHeight * 0.2f;
        s.lit.Torus({.majorRadius = Data.plateRadius * 1.01f,
                     .minorRadius = 0.03f,
                     .segments = Data.round,
                     .sides = 4,
                     .color = look.trim},
                    {.position = {0.0f, rimY, 0.0f}, .scale = {1.0f, 1.0f, Data.plateDepth}});
        if (look.patch) {
            s.lit.Box(
                {.size = {0.13f, 0.12f, 0.03f}, .color = look.accent},
                {.position = {-0.16f, -0.1f, Data.front - 0.01f}, .rotation = {0, -25.0f, 8.0f}});
            for (int i = 0; i < 3; ++i)
                for (const float side : {-1.0f, 1.0f})
                    s.lit.Box({.size = {0.12f, 0.022f, 0.02f}, .color = look.trim},
                              {.position = {0.0f, 0.04f - 0.1f * static_cast<float>(i),
                                            Data.front + 0.03f},
                               .rotation = {0.0f, 0.0f, side * 30.0f}});
        }
    }
    if (Has(look.gem)) {
        MeshBuilder& b = Has(look.glow) ? s.glow : s.lit;
        Gem(b, {0.0f, -0.02f, Data.front + 0.02f}, 0.06f, look.gem);
        if (Has(look.glow))
            s.lit.Torus(
                {.majorRadius = 0.075f,
                 .minorRadius = 0.02f,
                 .segments = 8,
                 .sides = 4,
                 .color = look.trim},
                {.position = {0.0f, -0.02f, Data.front + 0.01f}, .rotation = {90.0f, 0.0f, 0.0f}});
    }
    for (int i = 0; i < look.buttons; ++i)
        s.lit.Sphere(
            {.radius = 0.028f, .segments = 6, .rings = 3, .color = look.trim},
            {.position = {0.05f, 0.02f - 0.1f * static_cast<float>(i), Data.front + 0.02f}});
    if (look.strap) {
        for (const float z : {Data.front + 0.015f, Data.back - 0.015f})
            s.lit.Box({.size = {0.08f, 0.78f, 0.03f}, .color = look.main},
                      {.position = {0.0f, -0.08f, z}, .rotation = {0.0f, 0.0f, 38.0f}});
        s.lit.Box({.size = {0.08f, 0.07f, 0.035f}, .color = look.trim},
                  {.position = {0.02f, -0.06f, Data.front + 0.03f}, .rotation = {0, 0, 38.0f}});
    }
    if (look.scarf) {
        s.lit.Torus({.majorRadius = 0.24f,
                     .minorRadius = 0.075f,
                     .segments = Data.round,
                     .sides = 6,
                     .color = look.main},
                    {.position = {0.0f, Data.neckHeight, 0.02f}, .scale = {1.0f, 1.2f, 1.0f}});
        for (int i = 0; i < 3; ++i)
            s.lit.Box({.size = {0.11f, 0.1f, 0.045f}, .color = i % 2 == 0 ? look.main : look.trim},
                      {.position = {0.14f, Data.neckHeight - 0.1f - 0.095f * static_cast<float>(i),
                                    Data.front + 0.02f},
                       .rotation = {-8.0f, 0.0f, -8.0f}});
    }
    if (look.collar) {
        s.lit.Torus({.majorRadius = 0.27f,
                     .minorRadius = 0.06f,
                     .segments = Data.round,
                     .sides = 5,
                     .color = look.trim},
                    {.position = {0.0f, Data.neckHeight, -0.02f}});
        s.lit.Lathe(Ring(0.36f, 0.26f, 0.2f, look.accent.a > 0 ? look.accent : look.main, 12),
                    {.position = {0.0f, Data.neckHeight + 0.09f, -0.1f},
                     .rotation = {-15.0f, 0.0f, 0.0f},
                     .scale = {1.0f, 1.0f, 0.6f}});
    }
    if (look.cape) {
        const glm::vec4 cloth = Has(look.accent) ? look.accent : look.main;
        s.lit.Box({.size = {Data.capeWidth, Data.capeLength, 0.04f}, .color = cloth},
                  {.position = {0.0f, Data.neckHeight - Data.capeLength * 0.5f, Data.back - 0.04f},
                   .rotation = {10.0f, 0.0f, 0.0f}});
        s.lit.Box({.size = {Data.capeWidth * 1.02f, 0.05f, 0.05f}, .color = look.trim},
                  {.position = {0.0f, Data.neckHeight - Data.capeLength + 0.04f, Data.back - 0.11f},
                   .rotation = {10.0f, 0.0f, 0.0f}});
    }
    if (look.wings) {
        for (const float side : {-1.0f, 1.0f}) {
            s.lit.PushPose({.position = {side * 0.1f, 0.05f, Data.back},
                            .rotation = {-20.0f, side * -25.0f, side * -50.0f}});
            s.glow.PushPose({.position = {side * 0.1f, 0.05f, Data.back},
                             .rotation = {-20.0f, side * -25.0f, side * -50.0f}});
            s.lit.Sphere({.radius = 0.07f, .segments = 6, .rings = 4, .color = look.main});
            // Feathers fan out from the root, the longest in the middle.
            for (int f = 0; f < 4; ++f) {
                const float spread = -30.0f + 22.0f * static_cast<float>(f);
                const float length = 0.55f - 0.08f * std::abs(static_cast<float>(f) - 1.5f);
                s.glow.PushPose({.rotation = {0.0f, 0.0f, spread}});
                s.glow.Sphere(
                    {.radius = 0.5f,
                     .segments = 6,
                     .rings = 4,
                     .color = f % 2 == 0 ? look.glow : look.gem},
                    {.position = {0.0f, length * 0.5f, 0.0f}, .scale = {0.14f, length, 0.03f}});
                s.glow.PopTransform();
            }
            s.lit.PopTransform();
            s.glow.PopTransform();
        }
    }
}

void DrawBelly(GearShape& s, const ChestLook& look) {
    s.lit.Sphere(
        {.radius = Data.bellyRadius, .segments = Data.round, .rings = 6, .color = look.main},
        {.scale = Data.bellyScale});
    s.lit.Torus({.majorRadius = Data.bellyRadius * 1.02f,
                 .minorRadius = 0.028f,
                 .segments = Data.round,
                 .sides = 4,
                 .color = look.trim},
                {.position = {0.0f, -0.1f, 0.0f}, .scale = {1.0f, 1.0f, Data.bellyScale.z}});
    for (int i = 0; i < look.buttons / 2; ++i)
        s.lit.Sphere({.radius = 0.028f, .segments = 6, .rings = 3, .color = look.trim},
                     {.position = {0.05f, 0.08f - 0.1f * static_cast<float>(i),
                                   Data.bellyRadius * Data.bellyScale.z}});
}

void DrawShoulder(GearShape& s, const ChestLook& look, float side) {
    const float r = Data.shoulderRadius;
    const glm::vec3 at{side * Data.shoulderOut, 0.02f, 0.0f};
    switch (look.shoulders) {
    case Shoulders::None:
        break;
    case Shoulders::Pad:
        s.lit.Lathe(Dome(r, 25.0f, 4, look.main, 10), {.position = at});
        s.lit.Torus({.majorRadius = r * 0.9f,
                     .minorRadius = 0.025f,
                     .segments = 10,
                     .sides = 4,
                     .color = look.trim},
                    {.position = at - glm::vec3(0.0f, r * 0.42f, 0.0f)});
        break;
    case Shoulders::Plate:
    case Shoulders::Spiked:
        s.lit.Lathe(Dome(r * 1.12f, 20.0f, 4, look.main, 10), {.position = at});
        s.lit.Lathe(Dome(r * 1.12f, 10.0f, 3, look.main, 10),
                    {.position = at + glm::vec3(side * 0.02f, -0.07f, 0.0f),
                     .rotation = {0.0f, 0.0f, -side * 25.0f}});
        s.lit.Torus({.majorRadius = r * 1.08f,
                     .minorRadius = 0.025f,
                     .segments = 10,
                     .sides = 4,
                     .color = look.trim},
                    {.position = at - glm::vec3(0.0f, r * 0.35f, 0.0f)});
        if (look.shoulders == Shoulders::Spiked) {
            for (int i = 0; i < 2; ++i)
                s.lit.Cone({.radius = 0.05f,
                            .height = 0.2f,
                            .segments = 5,
                            .color = Has(look.accent) ? look.accent : look.trim},
                           {.position = at + glm::vec3(side * 0.05f, r * 1.05f, 0.08f - 0.14f * i),
                            .rotation = {0.0f, 0.0f, -side * 25.0f}});
        }
        break;
    case Shoulders::Epaulette:
        s.lit.Cylinder({.radius = r * 0.95f, .height = 0.045f, .segments = 10, .color = look.trim},
                       {.position = at + glm::vec3(0.0f, r * 0.72f, 0.0f)});
        for (int i = 0; i < 8; ++i) {
            const float a = glm::radians(45.0f * static_cast<float>(i));
            s.lit.Cylinder({.radius = 0.017f, .height = 0.1f, .segments = 4, .color = look.trim},
                           {.position = at + glm::vec3(r * 0.9f * std::cos(a), r * 0.4f,
                                                       r * 0.9f * std::sin(a))});
        }
        break;
    case Shoulders::Crystal:
        s.lit.Lathe(Dome(r, 20.0f, 4, look.main, 10), {.position = at});
        for (int i = 0; i < 3; ++i) {
            const float lean = -side * (15.0f + 20.0f * static_cast<float>(i));
            s.glow.Cone({.radius = 0.05f,
                         .height = 0.22f - 0.04f * static_cast<float>(i),
                         .segments = 5,
                         .color = look.glow},
                        {.position = at + glm::vec3(side * 0.04f * i, r * 0.9f,
                                                    0.07f - 0.07f * static_cast<float>(i)),
                         .rotation = {0.0f, 0.0f, lean}});
        }
        break;
    }
}

void DrawArmBand(GearShape& s, const ChestLook& look) {
    s.lit.Cylinder({.radius = Data.bandRadius, .height = 0.1f, .segments = 10, .color = look.main});
    s.lit.Torus({.majorRadius = Data.bandRadius,
                 .minorRadius = 0.018f,
                 .segments = 10,
                 .sides = 4,
                 .color = look.trim},
                {.position = {0.0f, -0.05f, 0.0f}});
}

void DrawBracer(GearShape& s, const ChestLook& look, float side) {
    const glm::vec3 at{0.0f, Data.bracerRise, 0.0f};
    s.lit.Lathe(Ring(Data.bracerTop, Data.bracerBottom, Data.bracerLength, look.main, 10),
                {.position = at});
    for (const float end : {-0.5f, 0.5f})
        s.lit.Torus({.majorRadius = end < 0 ? Data.bracerBottom : Data.bracerTop,
                     .minorRadius = 0.018f,
                     .segments = 10,
                     .sides = 4,
                     .color = look.trim},
                    {.position = at + glm::vec3(0.0f, end * Data.bracerLength, 0.0f)});
    if (Has(look.gem))
        Gem(Has(look.glow) ? s.glow : s.lit, at + glm::vec3(side * Data.bracerBottom, 0, 0), 0.035f,
            look.gem, {0.0f, 90.0f, 0.0f});
}

// A template of one of the look's pieces.
GearTemplate Piece(const ChestLook& look, Slot slot, std::function<void(GearShape&)> draw) {
    return {GearTemplateId(look.id, slot), std::move(draw), std::nullopt};
}

} // namespace

std::vector<GearTemplate> ChestGearTemplates() {
    std::vector<GearTemplate> templates;
    for (const ChestLook& look : Data.looks) {
        const bool torso = look.plate || look.strap || look.scarf || look.collar || look.cape ||
                           look.wings || look.buttons > 0;
        if (torso)
            templates.push_back(
                Piece(look, Slot::TopTorso, [look](GearShape& s) { DrawTorso(s, look); }));
        if (look.belly)
            templates.push_back(
                Piece(look, Slot::LowTorso, [look](GearShape& s) { DrawBelly(s, look); }));
        struct Side {
            float side;
            Slot shoulder, arm, wrist;
        };
        for (const Side& p : {Side{1.0f, Slot::RightShoulder, Slot::RightArm, Slot::RightWrist},
                              Side{-1.0f, Slot::LeftShoulder, Slot::LeftArm, Slot::LeftWrist}}) {
            const float side = p.side;
            if (look.shoulders != Shoulders::None)
                templates.push_back(Piece(
                    look, p.shoulder, [look, side](GearShape& s) { DrawShoulder(s, look, side); }));
            if (look.armBands)
                templates.push_back(
                    Piece(look, p.arm, [look](GearShape& s) { DrawArmBand(s, look); }));
            if (look.bracers)
                templates.push_back(Piece(
                    look, p.wrist, [look, side](GearShape& s) { DrawBracer(s, look, side); }));
        }
    }
    return templates;
}

} // namespace pombel
