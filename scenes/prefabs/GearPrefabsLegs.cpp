#include <cmath>
#include <utility>
#include <vector>

#include <glm/trigonometric.hpp>

#include "scenes/prefabs/GearParts.h"
#include "scenes/prefabs/GearPrefabs.h"

namespace pombel {

namespace {

using Slot = EquipmentSlot;

// What guards the knees.
enum class KneeGuard { None, Patch, Pad, Cop, Spiked };

// One legs look: a belt (with whatever hangs from it) on the Waist point and
// guards on both knees (the knee joint; the shin runs down from it).
struct LegLook {
    const char* id = "";
    glm::vec4 main = Palette.leather; // belt
    glm::vec4 trim = Palette.iron;    // buckle, rims
    glm::vec4 accent = Palette.none;  // skirt, pouches, patches
    glm::vec4 gem = Palette.none;
    glm::vec4 glow = Palette.none;
    bool rope = false;    // the belt is a rope
    bool sash = false;    // the belt is a cloth sash knotted at the side
    float skirt = 0.0f;   // a skirt's length below the belt; 0: none
    bool stripes = false; // the skirt is checked
    int plates = 0;       // plates hanging round the front and sides
    int pouches = 0;
    KneeGuard knees = KneeGuard::None;
    bool orbit = false; // stars circling the waist
};

// Every legs piece's proportions and look, in one place. The belt the model
// wears has a radius of 0.3 (0.26 deep); the thighs hang from 0.16 either
// side of the middle, 0.16 below the Waist point.
struct LegData {
    float beltRadius = 0.322f;
    float beltHeight = 0.09f;
    float depth = 0.88f; // front to back, of the width
    float buckle = 0.09f;
    float skirtTop = 0.335f;
    float skirtFlare = 0.1f; // wider at the hem by this much
    float plateWidth = 0.16f;
    float plateLength = 0.24f;
    float plateSpread = 34.0f; // degrees between plates
    float kneeFront = 0.1f;
    float kneeRadius = 0.115f;
    float orbitRadius = 0.52f;
    float orbitSpin = 120.0f;
    int round = 14;

    std::vector<LegLook> looks{
        // Default: a cloth sash.
        {.id = "legs_default",
         .main = Palette.clothCream,
         .trim = Palette.clothCream,
         .sash = true},
        // Common.
        {.id = "legs_rope_belt",
         .main = Palette.rope,
         .trim = Palette.rope,
         .accent = Palette.straw,
         .rope = true,
         .pouches = 1,
         .knees = KneeGuard::Patch},
        {.id = "legs_tool_belt",
         .main = Palette.leather,
         .trim = Palette.iron,
         .accent = Palette.leather,
         .pouches = 3,
         .knees = KneeGuard::Pad},
        // Uncommon.
        {.id = "legs_kilt",
         .main = Palette.darkLeather,
         .trim = Palette.bronze,
         .accent = Palette.tartan,
         .skirt = 0.3f,
         .stripes = true,
         .pouches = 1},
        {.id = "legs_ranger_pads",
         .main = Palette.darkLeather,
         .trim = Palette.bronze,
         .accent = Palette.forest,
         .pouches = 2,
         .knees = KneeGuard::Pad},
        // Rare.
        {.id = "legs_knight_tassets",
         .main = Palette.darkLeather,
         .trim = Palette.brass,
         .accent = Palette.steel,
         .plates = 5,
         .knees = KneeGuard::Cop},
        {.id = "legs_pirate_sash",
         .main = Palette.crimson,
         .trim = Palette.brass,
         .accent = Palette.ink,
         .sash = true},
        // Epic.
        {.id = "legs_royal_skirt",
         .main = Palette.gold,
         .trim = Palette.gold,
         .accent = Palette.pearl,
         .gem = Palette.ruby,
         .skirt = 0.26f,
         .stripes = true,
         .knees = KneeGuard::Cop},
        // Legendary: glowing.
        {.id = "legs_dragon_greaves",
         .main = Palette.obsidian,
         .trim = Palette.gold,
         .accent = Palette.dragonRed,
         .gem = Palette.fireGlow,
         .glow = Palette.fireGlow,
         .plates = 6,
         .knees = KneeGuard::Spiked},
        {.id = "legs_star_belt",
         .main = Palette.gold,
         .trim = Palette.gold,
         .accent = Palette.pearl,
         .gem = Palette.starGlow,
         .glow = Palette.starGlow,
         .knees = KneeGuard::Cop,
         .orbit = true},
    };
};

const LegData Data;

// A point on the belt's oval at `degrees` from the front, pushed out by `out`.
glm::vec3 AroundBelt(float degrees, float out = 0.0f) {
    const float a = glm::radians(degrees);
    return {(Data.beltRadius + out) * std::sin(a), 0.0f,
            (Data.beltRadius + out) * Data.depth * std::cos(a)};
}

void DrawBelt(GearShape& s, const LegLook& look) {
    const glm::vec3 oval{1.0f, 1.0f, Data.depth};
    if (look.rope) {
        s.lit.Torus({.majorRadius = Data.beltRadius,
                     .minorRadius = 0.032f,
                     .segments = Data.round,
                     .sides = 5,
                     .color = look.main},
                    {.scale = oval});
    } else {
        const float height = look.sash ? Data.beltHeight * 1.4f : Data.beltHeight;
        s.lit.Lathe(Ring(Data.beltRadius, Data.beltRadius + 0.006f, height, look.main, Data.round),
                    {.scale = oval});
    }
    const glm::vec3 front = AroundBelt(0.0f, 0.015f);
    if (look.sash || look.rope) {
        // Knotted at the side, the ends hanging.
        const glm::vec3 knot = AroundBelt(55.0f, 0.02f);
        s.lit.Sphere({.radius = 0.055f, .segments = 6, .rings = 4, .color = look.main},
                     {.position = knot});
        for (const float lean : {-12.0f, 14.0f})
            s.lit.Box({.size = {0.07f, 0.2f, 0.03f}, .color = look.main},
                      {.position = knot + glm::vec3(0.0f, -0.11f, 0.0f),
                       .rotation = {0.0f, 55.0f, lean}});
    }
    if (!look.rope) {
        s.lit.Box({.size = {Data.buckle * 1.2f, Data.buckle, 0.03f}, .color = look.trim},
                  {.position = front});
    }
    if (Has(look.gem))
        Gem(Has(look.glow) ? s.glow : s.lit, front + glm::vec3(0.0f, 0.0f, 0.02f), 0.04f, look.gem);
    if (look.skirt > 0.0f) {
        const float top = Data.skirtTop, hem = Data.skirtTop + Data.skirtFlare;
        s.lit.Lathe({.profile = {{top, -Data.beltHeight * 0.5f},
                                 {hem, -Data.beltHeight * 0.5f - look.skirt}},
                     .segments = Data.round + 2,
                     .color = look.accent},
                    {.scale = oval});
        if (look.stripes) {
            for (int i = 1; i <= 2; ++i) {
                const float t = static_cast<float>(i) / 3.0f;
                s.lit.Torus({.majorRadius = top + (hem - top) * t + 0.004f,
                             .minorRadius = 0.012f,
                             .segments = Data.round + 2,
                             .sides = 3,
                             .color = look.trim},
                            {.position = {0.0f, -Data.beltHeight * 0.5f - look.skirt * t, 0.0f},
                             .scale = oval});
            }
        }
    }
    for (int i = 0; i < look.plates; ++i) {
        const float degrees =
            (static_cast<float>(i) - static_cast<float>(look.plates - 1) * 0.5f) * Data.plateSpread;
        const glm::vec3 at = AroundBelt(degrees, 0.02f);
        s.lit.Box({.size = {Data.plateWidth, Data.plateLength, 0.03f}, .color = look.accent},
                  {.position = at + glm::vec3(0.0f, -Data.plateLength * 0.5f, 0.0f),
                   .rotation = {-12.0f, degrees, 0.0f}});
        s.lit.Box({.size = {Data.plateWidth * 1.05f, 0.03f, 0.035f}, .color = look.trim},
                  {.position = at + glm::vec3(0.0f, -Data.plateLength + 0.02f, 0.0f),
                   .rotation = {-12.0f, degrees, 0.0f}});
    }
    for (int i = 0; i < look.pouches; ++i) {
        // The first hangs in front (a sporran, on a skirt) or at the side.
        const float degrees = look.skirt > 0.0f && i == 0 ? 0.0f : 120.0f - 90.0f * i;
        const glm::vec3 at = AroundBelt(degrees, 0.04f);
        const glm::vec4 pouch = Has(look.accent) && look.skirt <= 0.0f ? look.accent : Palette.fur;
        s.lit.Box({.size = {0.12f, 0.13f, 0.07f}, .color = pouch},
                  {.position = at + glm::vec3(0.0f, -0.07f, 0.0f), .rotation = {0, degrees, 0}});
        s.lit.Box({.size = {0.13f, 0.04f, 0.08f}, .color = look.main},
                  {.position = at + glm::vec3(0.0f, -0.01f, 0.0f), .rotation = {0, degrees, 0}});
    }
    if (look.orbit) {
        s.spinSpeed = Data.orbitSpin;
        s.spinPosition = {0.0f, -0.05f, 0.0f};
        for (int i = 0; i < 5; ++i) {
            const float a = glm::radians(72.0f * static_cast<float>(i));
            s.spinGlow.Star(
                {.points = 5,
                 .outerRadius = 0.07f,
                 .innerRadius = 0.03f,
                 .thickness = 0.025f,
                 .color = look.glow},
                {.position = {Data.orbitRadius * std::cos(a), 0.04f * static_cast<float>(i % 2),
                              Data.orbitRadius * std::sin(a)},
                 .rotation = {0.0f, -glm::degrees(a), 0.0f}});
        }
    }
}

void DrawKnee(GearShape& s, const LegLook& look, float side) {
    const glm::vec4 guard = Has(look.accent) ? look.accent : look.main;
    const glm::vec3 front{0.0f, 0.0f, Data.kneeFront};
    switch (look.knees) {
    case KneeGuard::None:
        break;
    case KneeGuard::Patch:
        s.lit.Box({.size = {0.16f, 0.15f, 0.03f}, .color = guard},
                  {.position = front + glm::vec3(0.0f, 0.0f, 0.015f),
                   .rotation = {0.0f, 0.0f, side * 8.0f}});
        break;
    case KneeGuard::Pad:
        s.lit.Sphere({.radius = Data.kneeRadius, .segments = 8, .rings = 5, .color = guard},
                     {.position = front, .scale = {0.95f, 0.85f, 0.4f}});
        s.lit.Torus({.majorRadius = Data.kneeRadius,
                     .minorRadius = 0.02f,
                     .segments = 10,
                     .sides = 4,
                     .color = look.main},
                    {.position = {0.0f, -0.02f, 0.0f}});
        break;
    case KneeGuard::Cop:
    case KneeGuard::Spiked:
        s.lit.Lathe(Dome(Data.kneeRadius * 1.1f, 0.0f, 4, guard, 10),
                    {.position = {0.0f, 0.0f, 0.02f}, .rotation = {90.0f, 0.0f, 0.0f}});
        s.lit.Torus({.majorRadius = Data.kneeRadius * 1.1f,
                     .minorRadius = 0.02f,
                     .segments = 10,
                     .sides = 4,
                     .color = look.trim},
                    {.position = {0.0f, 0.0f, 0.02f}, .rotation = {90.0f, 0.0f, 0.0f}});
        // A fan on the outer side.
        s.lit.Box({.size = {0.03f, 0.12f, 0.12f}, .color = guard},
                  {.position = {side * 0.12f, 0.0f, 0.03f}, .rotation = {45.0f, 0.0f, 0.0f}});
        if (look.knees == KneeGuard::Spiked)
            s.lit.Cone({.radius = 0.04f, .height = 0.14f, .segments = 5, .color = look.trim},
                       {.position = front + glm::vec3(0.0f, 0.02f, 0.1f),
                        .rotation = {80.0f, 0.0f, 0.0f}});
        break;
    }
    if (Has(look.gem) && look.knees != KneeGuard::None)
        Gem(Has(look.glow) ? s.glow : s.lit, front + glm::vec3(0.0f, 0.0f, 0.04f), 0.035f,
            look.gem);
}

} // namespace

std::vector<GearTemplate> LegGearTemplates() {
    std::vector<GearTemplate> templates;
    for (const LegLook& look : Data.looks) {
        templates.push_back({GearTemplateId(look.id, Slot::Waist),
                             [look](GearShape& s) { DrawBelt(s, look); }, std::nullopt});
        if (look.knees == KneeGuard::None) continue;
        for (const auto& [slot, side] :
             {std::pair{Slot::RightKnee, 1.0f}, std::pair{Slot::LeftKnee, -1.0f}})
            templates.push_back({GearTemplateId(look.id, slot),
                                 [look, side](GearShape& s) { DrawKnee(s, look, side); },
                                 std::nullopt});
    }
    return templates;
}

} // namespace pombel
