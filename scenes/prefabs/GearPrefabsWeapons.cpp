#include <algorithm>
#include <vector>

#include "scenes/prefabs/GearParts.h"
#include "scenes/prefabs/GearPrefabs.h"

namespace pombel {

namespace {

// What a weapon's business end is.
enum class WeaponHead { Blade, Club, Axe, Hammer, Mace, Fork, Staff };

// One weapon look. The root is the grip and +z runs along the weapon to its
// tip, the way it faces when it strikes; a two-handed look hangs one copy in
// each hand (mirrored), which makes its wearer dual-wield.
struct WeaponLook {
    const char* id = "";
    WeaponHead head = WeaponHead::Blade;
    bool bothHands = false;
    float length = 1.0f; // grip to tip
    float size = 0.12f;  // blade width, or the head's radius
    glm::vec4 haft = Palette.leather;
    glm::vec4 metal = Palette.iron; // blade or head
    glm::vec4 trim = Palette.iron;  // guard, bands, flanges
    glm::vec4 gem = Palette.none;
    glm::vec4 glow = Palette.none;
    float curve = 0.0f; // blades: degrees the blade sweeps back over its length
    int count = 0;      // tines, flanges or spikes; axes: 2 blades; blades: guard horns
    bool spiky = false; // clubs and maces: spikes rather than flanges
};

// Every weapon's proportions and look, in one place. Lengths run along +z
// from the grip (z = 0).
struct WeaponData {
    float gripRadius = 0.04f;
    float gripBack = 0.12f; // the grip runs from -gripBack to +gripBack
    float pommelRadius = 0.06f;
    float guardDepth = 0.07f;
    float guardSpan = 2.8f; // times the blade width
    float bladeStart = 0.165f;
    float bladeThickness = 0.035f;
    float tipLength = 0.16f;
    float hornSpread = 35.0f;  // guard horns: degrees out from the blade
    float hornLength = 1.5f;   // times the blade width
    float hornCurl = -45.0f;   // degrees, upwards
    float fullerWidth = 0.25f; // of the blade width
    float glowEdge = 0.028f;
    int curveSteps = 6;
    float headLength = 0.42f; // clubs
    float axeHeadDepth = 0.24f;
    float axeBladeReach = 0.3f;
    float hammerSpan = 2.8f; // head length across, times its radius
    float forkBar = 0.32f;   // from the tip
    float tineRadius = 0.025f;
    float staffTop = 0.22f; // the staff's crown, from the tip
    float starRadius = 0.2f;
    float starSpin = 90.0f; // degrees per second
    float gemRadius = 0.04f;
    float bladeReach = 0.3f; // trigger widths
    float headReach = 0.5f;
    float reachFrom = 0.1f;
    int round = 8; // segments of round parts

    std::vector<WeaponLook> looks{
        // Default: the sword every fighter starts with.
        {.id = "weapon_default",
         .length = 1.0f,
         .size = 0.11f,
         .metal = Palette.steel,
         .trim = Palette.iron},
        // Common: wood and rope.
        {.id = "weapon_wooden_club",
         .head = WeaponHead::Club,
         .length = 0.95f,
         .size = 0.12f,
         .haft = Palette.wood,
         .metal = Palette.darkWood,
         .trim = Palette.rope},
        {.id = "weapon_pitchfork",
         .head = WeaponHead::Fork,
         .length = 1.2f,
         .size = 0.11f,
         .haft = Palette.wood,
         .metal = Palette.iron,
         .trim = Palette.darkWood,
         .count = 3},
        {.id = "weapon_practice_sticks",
         .head = WeaponHead::Club,
         .bothHands = true,
         .length = 0.8f,
         .size = 0.045f,
         .haft = Palette.wood,
         .metal = Palette.wood,
         .trim = Palette.clothRed},
        // Uncommon: iron, bronze.
        {.id = "weapon_bronze_axe",
         .head = WeaponHead::Axe,
         .length = 0.95f,
         .size = 0.15f,
         .haft = Palette.wood,
         .metal = Palette.bronze,
         .trim = Palette.darkLeather,
         .count = 1},
        {.id = "weapon_spiked_mace",
         .head = WeaponHead::Mace,
         .length = 0.95f,
         .size = 0.13f,
         .haft = Palette.darkWood,
         .metal = Palette.iron,
         .trim = Palette.iron,
         .count = 8,
         .spiky = true},
        {.id = "weapon_twin_daggers",
         .bothHands = true,
         .length = 0.62f,
         .size = 0.085f,
         .haft = Palette.darkLeather,
         .metal = Palette.steel,
         .trim = Palette.bronze},
        // Rare: steel and brass.
        {.id = "weapon_knight_sword",
         .length = 1.2f,
         .size = 0.13f,
         .haft = Palette.navy,
         .metal = Palette.steel,
         .trim = Palette.brass,
         .gem = Palette.sapphire},
        {.id = "weapon_war_hammer",
         .head = WeaponHead::Hammer,
         .length = 0.95f,
         .size = 0.15f,
         .haft = Palette.darkWood,
         .metal = Palette.steel,
         .trim = Palette.brass},
        {.id = "weapon_twin_sabres",
         .bothHands = true,
         .length = 0.85f,
         .size = 0.1f,
         .haft = Palette.ink,
         .metal = Palette.steel,
         .trim = Palette.brass,
         .curve = 28.0f},
        // Epic: gold and gems.
        {.id = "weapon_royal_mace",
         .head = WeaponHead::Mace,
         .length = 1.0f,
         .size = 0.14f,
         .haft = Palette.velvet,
         .metal = Palette.gold,
         .trim = Palette.gold,
         .gem = Palette.ruby,
         .count = 6},
        {.id = "weapon_emerald_axe",
         .head = WeaponHead::Axe,
         .length = 1.05f,
         .size = 0.17f,
         .haft = Palette.ink,
         .metal = Palette.steel,
         .trim = Palette.gold,
         .gem = Palette.emerald,
         .count = 2},
        {.id = "weapon_amethyst_hammer",
         .head = WeaponHead::Hammer,
         .length = 1.0f,
         .size = 0.16f,
         .haft = Palette.royalPurple,
         .metal = Palette.pearl,
         .trim = Palette.gold,
         .gem = Palette.amethyst},
        // Legendary: glowing.
        {.id = "weapon_dragon_blade",
         .length = 1.25f,
         .size = 0.16f,
         .haft = Palette.obsidian,
         .metal = Palette.dragonRed,
         .trim = Palette.gold,
         .gem = Palette.fireGlow,
         .glow = Palette.fireGlow,
         .count = 2},
        {.id = "weapon_frost_twins",
         .bothHands = true,
         .length = 0.8f,
         .size = 0.11f,
         .haft = Palette.navy,
         .metal = Palette.frostSteel,
         .trim = Palette.white,
         .gem = Palette.frostGlow,
         .glow = Palette.frostGlow,
         .curve = 14.0f},
        {.id = "weapon_star_staff",
         .head = WeaponHead::Staff,
         .length = 1.25f,
         .size = 0.13f,
         .haft = Palette.gold,
         .metal = Palette.pearl,
         .trim = Palette.gold,
         .gem = Palette.starGlow,
         .glow = Palette.starGlow},
    };
};

const WeaponData Data;

// Cylinders and cones stand along y; this lays them along +z.
constexpr float AlongZ = 90.0f;

// A round rod along +z from `from` to `to`.
void Rod(MeshBuilder& b, float from, float to, float radius, glm::vec4 color) {
    b.Cylinder({.radius = radius, .height = to - from, .segments = Data.round, .color = color},
               {.position = {0.0f, 0.0f, (from + to) * 0.5f}, .rotation = {AlongZ, 0.0f, 0.0f}});
}

// A ring around the rod at `z`.
void Band(MeshBuilder& b, float z, float radius, glm::vec4 color) {
    b.Torus({.majorRadius = radius,
             .minorRadius = radius * 0.35f,
             .segments = Data.round,
             .sides = 4,
             .color = color},
            {.position = {0.0f, 0.0f, z}, .rotation = {AlongZ, 0.0f, 0.0f}});
}

// The grip and its pommel (a gem for a jewelled weapon); hafted heads run the
// rod on to `to`.
void Grip(GearShape& s, const WeaponLook& look, float to) {
    Rod(s.lit, -Data.gripBack, to, Data.gripRadius, look.haft);
    const glm::vec3 pommel{0.0f, 0.0f, -Data.gripBack - 0.02f};
    if (Has(look.gem)) {
        Gem(Has(look.glow) ? s.glow : s.lit, pommel, Data.pommelRadius, look.gem);
    } else {
        s.lit.Sphere({.radius = Data.pommelRadius, .segments = 6, .rings = 4, .color = look.trim},
                     {.position = pommel});
    }
}

void DrawBlade(GearShape& s, const WeaponLook& look) {
    Grip(s, look, Data.gripBack);
    const float w = look.size;
    s.lit.Box({.size = {w * Data.guardSpan, Data.guardDepth, Data.guardDepth}, .color = look.trim},
              {.position = {0.0f, 0.0f, Data.gripBack + 0.01f}});
    if (Has(look.gem))
        Gem(Has(look.glow) ? s.glow : s.lit, {0.0f, Data.guardDepth * 0.5f, Data.gripBack},
            Data.gemRadius, look.gem, {AlongZ, 0.0f, 0.0f});
    // Guard horns sweep forward and out from both ends, curling up.
    for (int i = 0; i < look.count; ++i) {
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        Horn(s.lit,
             {.position = {side * w * Data.guardSpan * 0.45f, 0.0f, Data.gripBack},
              .rotation = {AlongZ, side * Data.hornSpread, 0.0f}},
             w * Data.hornLength, Data.guardDepth * 0.55f, Data.hornCurl, 3, look.trim);
    }
    // The blade in steps, each turned a little when it curves.
    const int steps = look.curve != 0.0f ? Data.curveSteps : 1;
    const float run = look.length - Data.tipLength - Data.bladeStart;
    const float piece = run / static_cast<float>(steps);
    const float bend = look.curve / static_cast<float>(steps);
    s.lit.PushPose({.position = {0.0f, 0.0f, Data.bladeStart}});
    s.glow.PushPose({.position = {0.0f, 0.0f, Data.bladeStart}});
    for (int i = 0; i < steps; ++i) {
        const glm::vec3 centre{0.0f, 0.0f, piece * 0.5f};
        s.lit.Box({.size = {w, Data.bladeThickness, piece * 1.04f}, .color = look.metal},
                  {.position = centre});
        if (Has(look.glow)) {
            for (const float side : {-1.0f, 1.0f})
                s.glow.Box({.size = {Data.glowEdge, Data.bladeThickness * 1.2f, piece * 1.04f},
                            .color = look.glow},
                           {.position = centre + glm::vec3(side * w * 0.5f, 0.0f, 0.0f)});
        } else {
            s.lit.Box({.size = {w * Data.fullerWidth, Data.bladeThickness * 1.3f, piece * 0.9f},
                       .color = Palette.white},
                      {.position = centre});
        }
        const MeshPose next{.position = {0.0f, 0.0f, piece}, .rotation = {0.0f, -bend, 0.0f}};
        s.lit.PushPose(next);
        s.glow.PushPose(next);
    }
    // The tip: a flat four-sided cone.
    s.lit.Cone({.radius = w * 0.72f, .height = Data.tipLength, .segments = 4, .color = look.metal},
               {.position = {0.0f, 0.0f, Data.tipLength * 0.5f},
                .rotation = {AlongZ, 0.0f, 0.0f},
                .scale = {1.0f, 1.0f, 0.3f}});
    for (int i = 0; i <= steps; ++i) {
        s.lit.PopTransform();
        s.glow.PopTransform();
    }
}

void DrawClub(GearShape& s, const WeaponLook& look) {
    const float headFrom = look.length - Data.headLength;
    Grip(s, look, headFrom);
    s.lit.Capsule({.radius = look.size,
                   .height = Data.headLength,
                   .segments = Data.round,
                   .capRings = 2,
                   .color = look.metal},
                  {.position = {0.0f, 0.0f, headFrom + Data.headLength * 0.5f},
                   .rotation = {AlongZ, 0.0f, 0.0f}});
    Band(s.lit, Data.gripBack, Data.gripRadius * 1.2f, look.trim);
    Band(s.lit, headFrom + look.size * 0.6f, look.size * 0.95f, look.trim);
    for (int i = 0; i < (look.spiky ? look.count : 0); ++i) {
        const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(look.count);
        s.lit.PushPose({.position = {0.0f, 0.0f, headFrom + Data.headLength * 0.6f},
                        .rotation = {0.0f, 0.0f, angle}});
        s.lit.Cone({.radius = look.size * 0.3f,
                    .height = look.size * 0.8f,
                    .segments = 4,
                    .color = Palette.iron},
                   {.position = {0.0f, look.size * 1.1f, 0.0f}});
        s.lit.PopTransform();
    }
}

void DrawAxe(GearShape& s, const WeaponLook& look) {
    Grip(s, look, look.length);
    const float head = look.length - Data.axeHeadDepth * 0.7f;
    const float h = look.size * 2.0f; // the blade's height along the haft
    s.lit.Box({.size = {0.1f, 0.1f, Data.axeHeadDepth}, .color = look.trim},
              {.position = {0.0f, 0.0f, head}});
    // The blade stands out on the side the strike travels (-x); a second one
    // mirrors it.
    for (int i = 0; i < std::max(look.count, 1); ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        s.lit.Box({.size = {Data.axeBladeReach, 0.05f, h}, .color = look.metal},
                  {.position = {side * Data.axeBladeReach * 0.6f, 0.0f, head}});
        s.lit.Box({.size = {0.05f, 0.06f, h * 1.25f}, .color = Palette.white},
                  {.position = {side * Data.axeBladeReach * 1.1f, 0.0f, head}});
    }
    if (look.count < 2)
        s.lit.Cone({.radius = 0.05f, .height = 0.12f, .segments = 5, .color = look.trim},
                   {.position = {0.1f, 0.0f, head}, .rotation = {0.0f, 0.0f, -90.0f}});
    if (Has(look.gem))
        Gem(s.lit, {0.0f, 0.055f, head}, Data.gemRadius * 1.2f, look.gem, {AlongZ, 0.0f, 0.0f});
}

void DrawHammer(GearShape& s, const WeaponLook& look) {
    Grip(s, look, look.length - look.size * 0.5f);
    const float head = look.length - look.size;
    const float span = look.size * Data.hammerSpan;
    s.lit.Cylinder(
        {.radius = look.size, .height = span, .segments = Data.round, .color = look.metal},
        {.position = {0.0f, 0.0f, head}, .rotation = {0.0f, 0.0f, 90.0f}});
    for (const float side : {-1.0f, 1.0f})
        s.lit.Cylinder(
            {.radius = look.size * 1.08f,
             .height = span * 0.12f,
             .segments = Data.round,
             .color = look.trim},
            {.position = {side * span * 0.42f, 0.0f, head}, .rotation = {0.0f, 0.0f, 90.0f}});
    if (Has(look.gem))
        Gem(s.lit, {0.0f, look.size, head}, Data.gemRadius * 1.4f, look.gem, {AlongZ, 0.0f, 0.0f});
}

void DrawMace(GearShape& s, const WeaponLook& look) {
    const float head = look.length - look.size;
    Grip(s, look, head);
    Band(s.lit, head - look.size, Data.gripRadius * 1.3f, look.trim);
    s.lit.Sphere({.radius = look.size, .segments = Data.round, .rings = 6, .color = look.metal},
                 {.position = {0.0f, 0.0f, head}});
    for (int i = 0; i < look.count; ++i) {
        const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(look.count);
        s.lit.PushPose({.position = {0.0f, 0.0f, head}, .rotation = {0.0f, 0.0f, angle}});
        if (look.spiky) {
            s.lit.Cone({.radius = look.size * 0.28f,
                        .height = look.size * 0.9f,
                        .segments = 4,
                        .color = look.trim},
                       {.position = {0.0f, look.size * 1.1f, 0.0f}});
        } else {
            s.lit.Box({.size = {0.035f, look.size * 0.8f, look.size * 1.7f}, .color = look.trim},
                      {.position = {0.0f, look.size * 0.85f, 0.0f}});
        }
        s.lit.PopTransform();
    }
    if (Has(look.gem)) Gem(s.lit, {0.0f, 0.0f, look.length}, Data.gemRadius * 1.3f, look.gem);
}

void DrawFork(GearShape& s, const WeaponLook& look) {
    const float bar = look.length - Data.forkBar;
    Grip(s, look, bar);
    s.lit.Box({.size = {look.size * 2.0f, 0.045f, 0.045f}, .color = look.metal},
              {.position = {0.0f, 0.0f, bar}});
    for (int i = 0; i < look.count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(std::max(look.count - 1, 1));
        const float x = (t - 0.5f) * look.size * 1.9f;
        s.lit.PushPose({.position = {x, 0.0f, 0.0f}});
        Rod(s.lit, bar, look.length - 0.06f, Data.tineRadius, look.metal);
        s.lit.Cone(
            {.radius = Data.tineRadius, .height = 0.08f, .segments = 5, .color = look.metal},
            {.position = {0.0f, 0.0f, look.length - 0.03f}, .rotation = {AlongZ, 0.0f, 0.0f}});
        s.lit.PopTransform();
    }
    Band(s.lit, bar - 0.04f, Data.gripRadius * 1.2f, look.trim);
}

void DrawStaff(GearShape& s, const WeaponLook& look) {
    const float crown = look.length - Data.staffTop;
    Grip(s, look, crown);
    s.lit.Cone(
        {.radius = look.size * 0.7f,
         .height = look.size,
         .segments = Data.round,
         .color = look.trim},
        {.position = {0.0f, 0.0f, crown + look.size * 0.3f}, .rotation = {-AlongZ, 0.0f, 0.0f}});
    s.lit.Torus({.majorRadius = Data.starRadius * 1.25f,
                 .minorRadius = 0.025f,
                 .segments = 14,
                 .sides = 4,
                 .color = look.metal},
                {.position = {0.0f, 0.0f, look.length - Data.starRadius}});
    s.glow.Sphere({.radius = look.size * 0.45f, .segments = 8, .rings = 5, .color = look.gem},
                  {.position = {0.0f, 0.0f, look.length - Data.starRadius}});
    // A star turns flat above the crown, seen from above as the staff swings.
    s.spinPosition = {0.0f, 0.0f, look.length - Data.starRadius};
    s.spinSpeed = Data.starSpin;
    s.spinGlow.Star({.points = 5,
                     .outerRadius = Data.starRadius,
                     .innerRadius = 0.09f,
                     .thickness = 0.05f,
                     .color = look.glow},
                    {.rotation = {AlongZ, 0.0f, 0.0f}});
}

void DrawWeapon(GearShape& s, const WeaponLook& look) {
    switch (look.head) {
    case WeaponHead::Blade:
        DrawBlade(s, look);
        break;
    case WeaponHead::Club:
        DrawClub(s, look);
        break;
    case WeaponHead::Axe:
        DrawAxe(s, look);
        break;
    case WeaponHead::Hammer:
        DrawHammer(s, look);
        break;
    case WeaponHead::Mace:
        DrawMace(s, look);
        break;
    case WeaponHead::Fork:
        DrawFork(s, look);
        break;
    case WeaponHead::Staff:
        DrawStaff(s, look);
        break;
    }
}

WeaponReach Reach(const WeaponLook& look) {
    const bool blade = look.head == WeaponHead::Blade;
    return {.from = Data.reachFrom,
            .to = look.length,
            .width = blade ? Data.bladeReach : Data.headReach};
}

} // namespace

std::vector<GearTemplate> WeaponGearTemplates() {
    std::vector<GearTemplate> templates;
    for (const WeaponLook& look : Data.looks) {
        const auto draw = [look](float side) {
            return [look, side](GearShape& s) {
                // The left hand's copy mirrors the right's, so curves and
                // single-sided heads face outwards in both hands.
                const MeshPose mirror{.scale = {side, 1.0f, 1.0f}};
                for (MeshBuilder* b : {&s.lit, &s.glow, &s.spinLit, &s.spinGlow})
                    b->PushPose(mirror);
                DrawWeapon(s, look);
                s.spinPosition.x *= side;
            };
        };
        templates.push_back(
            {GearTemplateId(look.id, EquipmentSlot::RightHand), draw(1.0f), Reach(look)});
        if (look.bothHands)
            templates.push_back(
                {GearTemplateId(look.id, EquipmentSlot::LeftHand), draw(-1.0f), Reach(look)});
    }
    return templates;
}

} // namespace pombel
