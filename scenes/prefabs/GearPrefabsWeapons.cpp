#include <algorithm>
#include <functional>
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
    int round = 8; // segments of round parts
    float gripRadius = 0.04f;
    float gripBack = 0.12f; // the grip runs from -gripBack to +gripBack
    float pommelRadius = 0.06f;
    float pommelGap = 0.02f;     // behind the grip's end
    float bandThickness = 0.35f; // of a band's radius
    float gemRadius = 0.04f;

    // Blades.
    float guardDepth = 0.07f;
    float guardSpan = 2.8f; // times the blade width
    float guardAhead = 0.01f;
    float bladeStart = 0.165f;
    float bladeThickness = 0.035f;
    float bladeOverlap = 1.04f; // pieces of a curved blade overlap a little
    float tipLength = 0.16f;
    float tipWidth = 0.72f; // of the blade width
    float tipFlatness = 0.3f;
    float fullerWidth = 0.25f; // of the blade width
    float fullerRaise = 1.3f;  // thicker than the blade, to show on both faces
    float fullerLength = 0.9f;
    float glowEdge = 0.028f;
    float glowRaise = 1.2f;
    int curveSteps = 6;
    float hornSpread = 35.0f; // guard horns: degrees out from the blade
    float hornFrom = 0.45f;   // of the guard's span, from the middle
    float hornLength = 1.5f;  // times the blade width
    float hornCurl = -45.0f;  // degrees, upwards
    int hornSteps = 3;

    // Clubs.
    float headLength = 0.42f;
    float headBand = 0.6f;    // where the band sits on the head, times its radius
    float gripBand = 1.2f;    // times the grip's radius
    float spikeRadius = 0.3f; // times the head's radius, as the next two
    float spikeHeight = 0.8f;
    float spikeOut = 1.1f;
    float spikesAt = 0.6f; // along the head

    // Axes.
    float axeHeadAt = 0.7f; // of the head block's depth, back from the tip
    float axeHeadDepth = 0.24f;
    float axeHeadSide = 0.1f;
    float axeBladeReach = 0.3f;
    float axeBladeHeight = 2.0f; // times the look's size
    float axeBladeThickness = 0.05f;
    float axeBladeAt = 0.6f; // of the reach, out from the haft
    float axeEdge = 0.05f;
    float axeEdgeLength = 1.25f; // of the blade's height
    float axeEdgeAt = 1.1f;      // of the reach
    float axeSpikeRadius = 0.05f;
    float axeSpikeLength = 0.12f;
    float axeGem = 1.2f; // times the gem radius

    // Hammers.
    float hammerSpan = 2.8f;      // head length across, times its radius
    float hammerCap = 1.08f;      // the caps' radius, times the head's
    float hammerCapWidth = 0.12f; // of the span
    float hammerCapAt = 0.42f;    // of the span, out from the middle
    float hammerGem = 1.4f;

    // Maces.
    float maceBand = 1.3f; // times the grip's radius
    float flangeThickness = 0.035f;
    float flangeHeight = 0.8f; // times the head's radius, as the next two
    float flangeLength = 1.7f;
    float flangeOut = 0.85f;
    float maceSpikeRadius = 0.28f;
    float maceSpikeHeight = 0.9f;
    float maceGem = 1.3f;

    // Forks.
    float forkBar = 0.32f; // from the tip
    float forkBarThickness = 0.045f;
    float forkBarWidth = 2.0f; // times the look's size
    float tineSpread = 1.9f;   // times the look's size
    float tineRadius = 0.025f;
    float tineTip = 0.08f;
    float forkBand = 0.04f; // below the bar

    // Staves.
    float staffTop = 0.22f;  // the staff's crown, from the tip
    float crownWidth = 0.7f; // times the look's size
    float crownAt = 0.3f;
    float starRadius = 0.2f;
    float starInner = 0.09f;
    float starThickness = 0.05f;
    float starRing = 1.25f; // the ring round the star, times its radius
    float starRingThickness = 0.025f;
    float orbRadius = 0.45f; // times the look's size
    float starSpin = 90.0f;  // degrees per second

    // Triggers.
    float bladeReach = 0.3f; // widths
    float headReach = 0.5f;
    float reachFrom = 0.1f;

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
// A rod's band and a pommel are drawn coarser than the rest.
constexpr int BandSides = 4;
constexpr int SmallSegments = 6;
constexpr int SmallRings = 4;
constexpr int Flat = 4; // four-sided cones: tips, spikes

// A round rod along +z from `from` to `to`.
void Rod(MeshBuilder& b, float from, float to, float radius, glm::vec4 color) {
    b.Cylinder({.radius = radius, .height = to - from, .segments = Data.round, .color = color},
               {.position = {0.0f, 0.0f, (from + to) * 0.5f}, .rotation = {AlongZ, 0.0f, 0.0f}});
}

// A ring around the rod at `z`.
void Band(MeshBuilder& b, float z, float radius, glm::vec4 color) {
    b.Torus({.majorRadius = radius,
             .minorRadius = radius * Data.bandThickness,
             .segments = Data.round,
             .sides = BandSides,
             .color = color},
            {.position = {0.0f, 0.0f, z}, .rotation = {AlongZ, 0.0f, 0.0f}});
}

// The grip and its pommel (a gem for a jewelled weapon); hafted heads run the
// rod on to `to`.
void Grip(GearShape& s, const WeaponLook& look, float to) {
    Rod(s.lit, -Data.gripBack, to, Data.gripRadius, look.haft);
    const glm::vec3 pommel{0.0f, 0.0f, -Data.gripBack - Data.pommelGap};
    if (Has(look.gem)) {
        Gem(Has(look.glow) ? s.glow : s.lit, pommel, Data.pommelRadius, look.gem);
    } else {
        s.lit.Sphere({.radius = Data.pommelRadius,
                      .segments = SmallSegments,
                      .rings = SmallRings,
                      .color = look.trim},
                     {.position = pommel});
    }
}

void DrawBlade(GearShape& s, const WeaponLook& look) {
    Grip(s, look, Data.gripBack);
    const float w = look.size;
    const float guard = w * Data.guardSpan;
    s.lit.Box({.size = {guard, Data.guardDepth, Data.guardDepth}, .color = look.trim},
              {.position = {0.0f, 0.0f, Data.gripBack + Data.guardAhead}});
    if (Has(look.gem))
        Gem(Has(look.glow) ? s.glow : s.lit, {0.0f, Data.guardDepth * 0.5f, Data.gripBack},
            Data.gemRadius, look.gem, {AlongZ, 0.0f, 0.0f});
    // Guard horns sweep forward and out from both ends, curling up.
    for (int i = 0; i < look.count; ++i) {
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        Horn(s.lit,
             {.position = {side * guard * Data.hornFrom, 0.0f, Data.gripBack},
              .rotation = {AlongZ, side * Data.hornSpread, 0.0f}},
             w * Data.hornLength, Data.guardDepth * 0.5f, Data.hornCurl, Data.hornSteps, look.trim);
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
        s.lit.Box(
            {.size = {w, Data.bladeThickness, piece * Data.bladeOverlap}, .color = look.metal},
            {.position = centre});
        if (Has(look.glow)) {
            for (const float side : {-1.0f, 1.0f})
                s.glow.Box({.size = {Data.glowEdge, Data.bladeThickness * Data.glowRaise,
                                     piece * Data.bladeOverlap},
                            .color = look.glow},
                           {.position = centre + glm::vec3(side * w * 0.5f, 0.0f, 0.0f)});
        } else {
            s.lit.Box({.size = {w * Data.fullerWidth, Data.bladeThickness * Data.fullerRaise,
                                piece * Data.fullerLength},
                       .color = Palette.white},
                      {.position = centre});
        }
        const MeshPose next{.position = {0.0f, 0.0f, piece}, .rotation = {0.0f, -bend, 0.0f}};
        s.lit.PushPose(next);
        s.glow.PushPose(next);
    }
    // The tip: a flat four-sided cone.
    s.lit.Cone({.radius = w * Data.tipWidth,
                .height = Data.tipLength,
                .segments = Flat,
                .color = look.metal},
               {.position = {0.0f, 0.0f, Data.tipLength * 0.5f},
                .rotation = {AlongZ, 0.0f, 0.0f},
                .scale = {1.0f, 1.0f, Data.tipFlatness}});
    for (int i = 0; i <= steps; ++i) {
        s.lit.PopTransform();
        s.glow.PopTransform();
    }
}

// Spikes (or flanges) standing out round the rod at `z`.
void Radial(MeshBuilder& b, const WeaponLook& look, float z,
            const std::function<void(MeshBuilder&)>& one) {
    for (int i = 0; i < look.count; ++i) {
        const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(look.count);
        b.PushPose({.position = {0.0f, 0.0f, z}, .rotation = {0.0f, 0.0f, angle}});
        one(b);
        b.PopTransform();
    }
}

void DrawClub(GearShape& s, const WeaponLook& look) {
    const float headFrom = look.length - Data.headLength;
    const float r = look.size;
    Grip(s, look, headFrom);
    s.lit.Capsule({.radius = r,
                   .height = Data.headLength,
                   .segments = Data.round,
                   .capRings = 2,
                   .color = look.metal},
                  {.position = {0.0f, 0.0f, headFrom + Data.headLength * 0.5f},
                   .rotation = {AlongZ, 0.0f, 0.0f}});
    Band(s.lit, Data.gripBack, Data.gripRadius * Data.gripBand, look.trim);
    Band(s.lit, headFrom + r * Data.headBand, r, look.trim);
    if (!look.spiky) return;
    Radial(s.lit, look, headFrom + Data.headLength * Data.spikesAt, [&](MeshBuilder& b) {
        b.Cone({.radius = r * Data.spikeRadius,
                .height = r * Data.spikeHeight,
                .segments = Flat,
                .color = Palette.iron},
               {.position = {0.0f, r * Data.spikeOut, 0.0f}});
    });
}

void DrawAxe(GearShape& s, const WeaponLook& look) {
    Grip(s, look, look.length);
    const float head = look.length - Data.axeHeadDepth * Data.axeHeadAt;
    const float h = look.size * Data.axeBladeHeight; // along the haft
    s.lit.Box({.size = {Data.axeHeadSide, Data.axeHeadSide, Data.axeHeadDepth}, .color = look.trim},
              {.position = {0.0f, 0.0f, head}});
    // The blade stands out on the side the strike travels (-x); a second one
    // mirrors it.
    for (int i = 0; i < std::max(look.count, 1); ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        s.lit.Box({.size = {Data.axeBladeReach, Data.axeBladeThickness, h}, .color = look.metal},
                  {.position = {side * Data.axeBladeReach * Data.axeBladeAt, 0.0f, head}});
        s.lit.Box(
            {.size = {Data.axeEdge, Data.axeEdge, h * Data.axeEdgeLength}, .color = Palette.white},
            {.position = {side * Data.axeBladeReach * Data.axeEdgeAt, 0.0f, head}});
    }
    if (look.count < 2)
        s.lit.Cone({.radius = Data.axeSpikeRadius,
                    .height = Data.axeSpikeLength,
                    .segments = SmallSegments,
                    .color = look.trim},
                   {.position = {Data.axeHeadSide, 0.0f, head}, .rotation = {0.0f, 0.0f, -AlongZ}});
    if (Has(look.gem))
        Gem(s.lit, {0.0f, Data.axeHeadSide * 0.5f, head}, Data.gemRadius * Data.axeGem, look.gem,
            {AlongZ, 0.0f, 0.0f});
}

void DrawHammer(GearShape& s, const WeaponLook& look) {
    const float r = look.size;
    Grip(s, look, look.length - r * 0.5f);
    const float head = look.length - r;
    const float span = r * Data.hammerSpan;
    const glm::vec3 across{0.0f, 0.0f, AlongZ};
    s.lit.Cylinder({.radius = r, .height = span, .segments = Data.round, .color = look.metal},
                   {.position = {0.0f, 0.0f, head}, .rotation = across});
    for (const float side : {-1.0f, 1.0f})
        s.lit.Cylinder(
            {.radius = r * Data.hammerCap,
             .height = span * Data.hammerCapWidth,
             .segments = Data.round,
             .color = look.trim},
            {.position = {side * span * Data.hammerCapAt, 0.0f, head}, .rotation = across});
    if (Has(look.gem))
        Gem(s.lit, {0.0f, r, head}, Data.gemRadius * Data.hammerGem, look.gem,
            {AlongZ, 0.0f, 0.0f});
}

void DrawMace(GearShape& s, const WeaponLook& look) {
    const float r = look.size;
    const float head = look.length - r;
    Grip(s, look, head);
    Band(s.lit, head - r, Data.gripRadius * Data.maceBand, look.trim);
    s.lit.Sphere({.radius = r, .segments = Data.round, .rings = SmallSegments, .color = look.metal},
                 {.position = {0.0f, 0.0f, head}});
    Radial(s.lit, look, head, [&](MeshBuilder& b) {
        if (look.spiky) {
            b.Cone({.radius = r * Data.maceSpikeRadius,
                    .height = r * Data.maceSpikeHeight,
                    .segments = Flat,
                    .color = look.trim},
                   {.position = {0.0f, r * Data.spikeOut, 0.0f}});
        } else {
            b.Box({.size = {Data.flangeThickness, r * Data.flangeHeight, r * Data.flangeLength},
                   .color = look.trim},
                  {.position = {0.0f, r * Data.flangeOut, 0.0f}});
        }
    });
    if (Has(look.gem))
        Gem(s.lit, {0.0f, 0.0f, look.length}, Data.gemRadius * Data.maceGem, look.gem);
}

void DrawFork(GearShape& s, const WeaponLook& look) {
    const float bar = look.length - Data.forkBar;
    Grip(s, look, bar);
    s.lit.Box(
        {.size = {look.size * Data.forkBarWidth, Data.forkBarThickness, Data.forkBarThickness},
         .color = look.metal},
        {.position = {0.0f, 0.0f, bar}});
    for (int i = 0; i < look.count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(std::max(look.count - 1, 1));
        s.lit.PushPose({.position = {(t - 0.5f) * look.size * Data.tineSpread, 0.0f, 0.0f}});
        Rod(s.lit, bar, look.length - Data.tineTip * 0.75f, Data.tineRadius, look.metal);
        s.lit.Cone({.radius = Data.tineRadius,
                    .height = Data.tineTip,
                    .segments = SmallSegments,
                    .color = look.metal},
                   {.position = {0.0f, 0.0f, look.length - Data.tineTip * 0.375f},
                    .rotation = {AlongZ, 0.0f, 0.0f}});
        s.lit.PopTransform();
    }
    Band(s.lit, bar - Data.forkBand, Data.gripRadius * Data.gripBand, look.trim);
}

void DrawStaff(GearShape& s, const WeaponLook& look) {
    const float crown = look.length - Data.staffTop;
    const float top = look.length - Data.starRadius;
    Grip(s, look, crown);
    s.lit.Cone({.radius = look.size * Data.crownWidth,
                .height = look.size,
                .segments = Data.round,
                .color = look.trim},
               {.position = {0.0f, 0.0f, crown + look.size * Data.crownAt},
                .rotation = {-AlongZ, 0.0f, 0.0f}});
    s.lit.Torus({.majorRadius = Data.starRadius * Data.starRing,
                 .minorRadius = Data.starRingThickness,
                 .segments = Data.round * 2,
                 .sides = BandSides,
                 .color = look.metal},
                {.position = {0.0f, 0.0f, top}});
    s.glow.Sphere({.radius = look.size * Data.orbRadius,
                   .segments = Data.round,
                   .rings = SmallSegments,
                   .color = look.gem},
                  {.position = {0.0f, 0.0f, top}});
    // A star turns flat above the crown, seen from above as the staff swings.
    s.spinPosition = {0.0f, 0.0f, top};
    s.spinSpeed = Data.starSpin;
    s.spinGlow.Star({.points = 5,
                     .outerRadius = Data.starRadius,
                     .innerRadius = Data.starInner,
                     .thickness = Data.starThickness,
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
