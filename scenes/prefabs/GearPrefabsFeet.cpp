#include <cmath>
#include <utility>
#include <vector>

#include <glm/trigonometric.hpp>

#include "scenes/prefabs/GearParts.h"
#include "scenes/prefabs/GearPrefabs.h"

namespace pombel {

namespace {

using Slot = EquipmentSlot;

// What is worn on the feet.
enum class FootShape { Sandal, Shoe, Boot, Sabaton, Slipper };

// One feet look, a copy on each foot (mirrored, so side details face out).
// The foot point is the ankle, 0.05 above the ground; the toes point to +z.
struct FootLook {
    const char* id = "";
    FootShape shape = FootShape::Shoe;
    glm::vec4 main = Palette.leather;
    glm::vec4 trim = Palette.clothCream; // soles, cuffs, straps
    glm::vec4 accent = Palette.none;     // buckles, ears, claws
    glm::vec4 gem = Palette.none;
    glm::vec4 glow = Palette.none;
    float shaft = 0.0f; // boots: how far up the shin
    bool flare = false; // boots: the top opens wide
    bool curl = false;  // the toe curls up
    bool wings = false;
    bool claws = false;
    bool ears = false; // slippers
};

// Every foot piece's proportions and look, in one place. The bare foot is a
// box 0.2 wide, 0.1 high and 0.28 long, centred 0.04 ahead of the ankle.
struct FeetData {
    glm::vec3 sole{0.24f, 0.035f, 0.35f};
    float soleY = -0.045f;
    float soleZ = 0.05f;
    glm::vec3 upper{0.235f, 0.12f, 0.31f};
    float upperZ = 0.04f;
    float toeZ = 0.17f;
    float toeRadius = 0.125f;
    float shaftRadius = 0.13f;
    float wingRise = 0.1f;
    float wingLength = 0.34f;
    int round = 10;

    std::vector<FootLook> looks{
        // Default: plain blue shoes with light soles.
        {.id = "feet_default", .main = Palette.clothRed, .trim = Palette.clothCream},
        // Common.
        {.id = "feet_straw_sandals",
         .shape = FootShape::Sandal,
         .main = Palette.straw,
         .trim = Palette.leather},
        {.id = "feet_bunny_slippers",
         .shape = FootShape::Slipper,
         .main = Palette.wool,
         .trim = Palette.white,
         .accent = Palette.clothRed,
         .ears = true},
        // Uncommon.
        {.id = "feet_leather_boots",
         .shape = FootShape::Boot,
         .main = Palette.leather,
         .trim = Palette.fur,
         .accent = Palette.bronze,
         .shaft = 0.16f},
        {.id = "feet_fur_boots",
         .shape = FootShape::Boot,
         .main = Palette.fur,
         .trim = Palette.darkLeather,
         .shaft = 0.2f},
        // Rare.
        {.id = "feet_knight_sabatons",
         .shape = FootShape::Sabaton,
         .main = Palette.steel,
         .trim = Palette.brass,
         .shaft = 0.12f},
        {.id = "feet_pirate_boots",
         .shape = FootShape::Boot,
         .main = Palette.ink,
         .trim = Palette.ink,
         .accent = Palette.brass,
         .shaft = 0.24f,
         .flare = true},
        // Epic.
        {.id = "feet_royal_boots",
         .shape = FootShape::Boot,
         .main = Palette.pearl,
         .trim = Palette.gold,
         .accent = Palette.gold,
         .gem = Palette.ruby,
         .shaft = 0.16f,
         .curl = true},
        // Legendary: glowing.
        {.id = "feet_winged_boots",
         .shape = FootShape::Boot,
         .main = Palette.gold,
         .trim = Palette.pearl,
         .gem = Palette.starGlow,
         .glow = Palette.starGlow,
         .shaft = 0.14f,
         .wings = true},
        {.id = "feet_dragon_claws",
         .shape = FootShape::Sabaton,
         .main = Palette.dragonRed,
         .trim = Palette.obsidian,
         .accent = Palette.horn,
         .gem = Palette.fireGlow,
         .glow = Palette.fireGlow,
         .shaft = 0.1f,
         .claws = true},
    };
};

const FeetData Data;

void Sole(MeshBuilder& b, glm::vec4 color) {
    b.Box({.size = Data.sole, .color = color}, {.position = {0.0f, Data.soleY, Data.soleZ}});
}

void Upper(MeshBuilder& b, glm::vec4 color, float scale = 1.0f) {
    b.Box({.size = Data.upper * scale, .color = color}, {.position = {0.0f, 0.0f, Data.upperZ}});
    b.Sphere({.radius = Data.toeRadius * scale, .segments = 8, .rings = 4, .color = color},
             {.position = {0.0f, -0.01f, Data.toeZ}, .scale = {0.95f, 0.55f, 0.85f}});
}

void DrawFoot(GearShape& s, const FootLook& look, float side) {
    switch (look.shape) {
    case FootShape::Sandal:
        Sole(s.lit, look.main);
        for (const float z : {0.13f, -0.02f})
            s.lit.Box({.size = {0.24f, 0.03f, 0.05f}, .color = look.trim},
                      {.position = {0.0f, 0.03f, z}});
        s.lit.Torus({.majorRadius = 0.115f,
                     .minorRadius = 0.02f,
                     .segments = 8,
                     .sides = 3,
                     .color = look.trim},
                    {.position = {0.0f, 0.07f, 0.0f}});
        break;
    case FootShape::Shoe:
        Sole(s.lit, look.trim);
        Upper(s.lit, look.main);
        // Laces across the instep.
        for (int i = 0; i < 3; ++i)
            s.lit.Box({.size = {0.1f, 0.02f, 0.025f}, .color = look.trim},
                      {.position = {0.0f, 0.065f, 0.02f + 0.05f * static_cast<float>(i)}});
        break;
    case FootShape::Boot:
    case FootShape::Sabaton: {
        const bool plated = look.shape == FootShape::Sabaton;
        Sole(s.lit, look.trim);
        Upper(s.lit, look.main);
        const float top = look.shaft;
        const float rim = look.flare ? Data.shaftRadius * 1.45f : Data.shaftRadius;
        s.lit.Lathe(
            {.profile = {{rim, top}, {Data.shaftRadius, top * 0.6f}, {Data.shaftRadius, 0.0f}},
             .segments = Data.round,
             .color = look.main},
            {.position = {0.0f, 0.02f, -0.01f}});
        if (!look.flare)
            s.lit.Torus({.majorRadius = Data.shaftRadius,
                         .minorRadius = 0.03f,
                         .segments = Data.round,
                         .sides = 4,
                         .color = look.trim},
                        {.position = {0.0f, top + 0.01f, -0.01f}});
        if (plated) {
            // Overlapping plates down the instep to a pointed toe.
            for (int i = 0; i < 3; ++i)
                s.lit.Box({.size = {0.25f, 0.03f, 0.09f}, .color = look.trim},
                          {.position = {0.0f, 0.065f - 0.02f * static_cast<float>(i),
                                        0.02f + 0.07f * static_cast<float>(i)},
                           .rotation = {12.0f, 0.0f, 0.0f}});
            s.lit.Cone({.radius = 0.08f, .height = 0.12f, .segments = 4, .color = look.main},
                       {.position = {0.0f, -0.01f, 0.27f},
                        .rotation = {90.0f, 0.0f, 0.0f},
                        .scale = {1.0f, 1.0f, 0.5f}});
        }
        if (Has(look.accent) && !look.claws)
            s.lit.Box({.size = {0.08f, 0.07f, 0.03f}, .color = look.accent},
                      {.position = {0.0f, top * 0.5f, Data.shaftRadius + 0.01f}});
        break;
    }
    case FootShape::Slipper:
        s.lit.Sphere({.radius = 0.18f, .segments = 10, .rings = 6, .color = look.main},
                     {.position = {0.0f, 0.0f, 0.06f}, .scale = {0.78f, 0.55f, 1.1f}});
        s.lit.Sphere({.radius = 0.05f, .segments = 6, .rings = 4, .color = look.trim},
                     {.position = {0.0f, 0.05f, 0.24f}});
        s.lit.Sphere({.radius = 0.025f, .segments = 5, .rings = 3, .color = look.accent},
                     {.position = {0.0f, 0.06f, 0.285f}});
        if (look.ears) {
            for (const float ear : {-1.0f, 1.0f})
                s.lit.Sphere({.radius = 0.5f, .segments = 6, .rings = 4, .color = look.main},
                             {.position = {ear * 0.055f, 0.17f, 0.12f},
                              .rotation = {-25.0f, 0.0f, -ear * 15.0f},
                              .scale = {0.07f, 0.24f, 0.035f}});
        }
        break;
    }
    if (look.curl)
        Horn(s.lit, {.position = {0.0f, -0.01f, 0.27f}, .rotation = {90.0f, 0.0f, 0.0f}}, 0.14f,
             0.05f, -120.0f, 4, look.accent);
    if (look.claws) {
        for (int i = 0; i < 3; ++i)
            s.lit.Cone({.radius = 0.03f, .height = 0.11f, .segments = 5, .color = look.accent},
                       {.position = {-0.07f + 0.07f * static_cast<float>(i), -0.03f, 0.31f},
                        .rotation = {100.0f, 0.0f, 0.0f}});
    }
    if (Has(look.gem))
        Gem(Has(look.glow) ? s.glow : s.lit, {0.0f, look.shaft * 0.5f, Data.shaftRadius + 0.015f},
            0.035f, look.gem);
    if (look.wings) {
        // Wings on the outer side, sweeping back and up.
        for (int f = 0; f < 3; ++f) {
            const float length = Data.wingLength - 0.07f * static_cast<float>(f);
            s.glow.Sphere({.radius = 0.5f, .segments = 6, .rings = 4, .color = look.glow},
                          {.position = {side * (Data.shaftRadius + 0.02f),
                                        Data.wingRise + 0.05f * static_cast<float>(f),
                                        -0.04f - length * 0.3f},
                           .rotation = {-30.0f - 14.0f * static_cast<float>(f), 0.0f, 0.0f},
                           .scale = {0.03f, 0.1f, length}});
        }
    }
}

} // namespace

std::vector<GearTemplate> FeetGearTemplates() {
    std::vector<GearTemplate> templates;
    for (const FootLook& look : Data.looks) {
        for (const auto& [slot, side] :
             {std::pair{Slot::RightFoot, 1.0f}, std::pair{Slot::LeftFoot, -1.0f}})
            templates.push_back({GearTemplateId(look.id, slot),
                                 [look, side](GearShape& s) { DrawFoot(s, look, side); },
                                 std::nullopt});
    }
    return templates;
}

} // namespace pombel
