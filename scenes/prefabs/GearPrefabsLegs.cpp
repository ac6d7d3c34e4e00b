/*
 * Builds the meshes for what is worn round the waist and on the knees. One table of looks and
 * proportions feeds LegGearTemplates, which splits a look into a belt template and, if it has knee
 * guards, one template for each knee. Their callbacks run DrawBelt or DrawKnee later, each filling
 * a GearShape in the frame of its own attachment point. Belt parts are placed by angle through
 * AroundBelt, so they follow the same oval. Stars that circle the waist go into the shape's
 * separate spinning part.
 */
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
    // The table below names these fields in declaration order, as C++ demands of designated
    // initializers, so keep the order when adding one.
    const char* id = "";
    glm::vec4 main = Palette.leather; // belt
    glm::vec4 trim = Palette.iron;    // buckle, rims
    // Also the colour of the hanging plates and the knee guards. When it is none, guards fall back
    // to the belt's colour and pouches to fur.
    glm::vec4 accent = Palette.none;  // skirt, pouches, patches
    glm::vec4 gem = Palette.none;
    // Moves the gems into the glowing mesh and colours the circling stars. A look with those stars
    // has to set it, as they use it unchecked.
    glm::vec4 glow = Palette.none;
    // Wins over sash for the belt's form if both are set. Either one replaces the buckle with a
    // knot.
    bool rope = false;    // the belt is a rope
    bool sash = false;    // the belt is a cloth sash knotted at the side
    float skirt = 0.0f;   // a skirt's length below the belt; 0: none
    bool stripes = false; // the skirt is checked
    int plates = 0;       // plates hanging round the front and sides
    // Up to four find places of their own: 120, 30, -60 and -150 degrees. A fifth would land on
    // the first.
    int pouches = 0;
    // With None, no knee templates are made at all.
    KneeGuard knees = KneeGuard::None;
    bool orbit = false; // stars circling the waist
};

// Every legs piece's proportions and look, in one place. The belt the model
// wears has a radius of 0.3 (0.26 deep); the thighs hang from 0.16 either
// side of the middle, 0.16 below the Waist point.
struct LegData {
    int round = 14; // segments of round parts

    // The belt and what hangs from it.
    float beltRadius = 0.322f;
    float beltHeight = 0.09f;
    float beltFlare = 0.006f; // wider at the bottom
    // Squeezes everything that follows the belt: 0.322 at the sides becomes 0.283 at the front.
    float depth = 0.88f;      // front to back, of the width
    float sashHeight = 1.4f;  // of the belt's
    float ropeThickness = 0.032f;
    float buckle = 0.09f;
    float buckleWidth = 1.2f; // of its height
    float buckleOut = 0.015f;
    float gemRadius = 0.04f;
    float knotAround = 55.0f; // degrees from the front, to the right
    float knotRadius = 0.055f;
    glm::vec3 knotEnd{0.07f, 0.2f, 0.03f};
    // Half of an end's length is 0.1, so its top stays 0.01 below the knot's centre, hidden inside
    // the knot.
    float knotEndDrop = 0.11f;
    glm::vec2 knotEndLean{-12.0f, 14.0f};
    // Just outside the belt's lower edge, which is at 0.322 + 0.006 = 0.328, so the belt doesn't
    // poke through.
    float skirtTop = 0.335f;
    float skirtFlare = 0.1f; // wider at the hem by this much
    int skirtStripes = 2;
    float stripeThickness = 0.012f;
    float plateWidth = 0.16f;
    float plateLength = 0.24f;
    float plateThickness = 0.03f;
    float plateSpread = 34.0f; // degrees between plates
    float plateLean = -12.0f;  // hems stand out
    glm::vec3 pouch{0.12f, 0.13f, 0.07f};
    float pouchFlap = 0.04f;
    float pouchOut = 0.04f;
    float firstPouch = 120.0f; // degrees from the front; the others step back
    float pouchStep = 90.0f;
    float orbitRadius = 0.52f;
    float orbitDrop = 0.05f;
    float orbitBob = 0.04f; // every other star rides a little higher
    float orbitStar = 0.07f;
    float orbitSpin = 120.0f;
    int orbitStars = 5;

    // Knee guards, in front of the knee joint.
    float kneeFront = 0.1f;
    float kneeRadius = 0.115f;
    glm::vec3 patch{0.16f, 0.15f, 0.03f};
    float patchTurn = 8.0f;
    glm::vec3 padScale{0.95f, 0.85f, 0.4f};
    float copGrow = 1.1f;
    float copSet = 0.02f;               // forward of the joint
    glm::vec3 fan{0.03f, 0.12f, 0.12f}; // on the outer side
    float fanOut = 0.12f;
    float kneeRim = 0.02f;
    float kneeSpike = 0.04f;
    float kneeSpikeLength = 0.14f;
    float kneeGem = 0.035f;

    // Of the ten looks here, seven have knee guards, which makes 10 + 7 * 2 = 24 templates.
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

// Default member values fill this in completely. The draw callbacks read it when they run, so it
// has to outlive them, as a namespace-scope constant does during normal running.
const LegData Data;

constexpr int Coarse = 4; // sides of thin rings, faces of flat cones
constexpr int SmallSegments = 6;
constexpr int SmallRings = 4;
constexpr float Forward = 90.0f; // a dome turned to face +z

// A point on the belt's oval at `degrees` from the front, pushed out by `out`.
glm::vec3 AroundBelt(float degrees, float out = 0.0f) {
    // The angle goes from +z towards +x: 0 is the front, 90 the wearer's right. It is stretched
    // with the oval, so it's not quite the true direction: 55 lands at about 58. The push outwards
    // is squeezed too, 0.015 becoming 0.013 at the front.
    const float a = glm::radians(degrees);
    return {(Data.beltRadius + out) * std::sin(a), 0.0f,
            (Data.beltRadius + out) * Data.depth * std::cos(a)};
}

// Draws the belt, its fastening, and then whatever the look hangs from it, with y = 0 at the
// belt's middle. The options are independent of each other, except that a skirt moves the first
// pouch to the front.
void DrawBelt(GearShape& s, const LegLook& look) {
    const glm::vec3 oval{1.0f, 1.0f, Data.depth};
    if (look.rope) {
        s.lit.Torus({.majorRadius = Data.beltRadius,
                     .minorRadius = Data.ropeThickness,
                     .segments = Data.round,
                     .sides = 5,
                     .color = look.main},
                    {.scale = oval});
    } else {
        const float height = look.sash ? Data.beltHeight * Data.sashHeight : Data.beltHeight;
        s.lit.Lathe(
            Ring(Data.beltRadius, Data.beltRadius + Data.beltFlare, height, look.main, Data.round),
            {.scale = oval});
    }
    // The buckle is centred here and is twice buckleOut deep, so the gem, pushed forward by
    // buckleOut once more, sits on its front face.
    const glm::vec3 front = AroundBelt(0.0f, Data.buckleOut);
    if (look.sash || look.rope) {
        // Knotted at the side, the ends hanging.
        const glm::vec3 knot = AroundBelt(Data.knotAround, Data.knotRadius * 0.4f);
        s.lit.Sphere({.radius = Data.knotRadius,
                      .segments = SmallSegments,
                      .rings = SmallRings,
                      .color = look.main},
                     {.position = knot});
        // Both ends hang from the same spot with different leans, -12 and 14 degrees, so they
        // spread apart instead of coinciding.
        for (const float lean : {Data.knotEndLean.x, Data.knotEndLean.y})
            s.lit.Box({.size = Data.knotEnd, .color = look.main},
                      {.position = knot - glm::vec3(0.0f, Data.knotEndDrop, 0.0f),
                       .rotation = {0.0f, Data.knotAround, lean}});
    } else {
        s.lit.Box({.size = {Data.buckle * Data.buckleWidth, Data.buckle, Data.buckleOut * 2.0f},
                   .color = look.trim},
                  {.position = front});
    }
    if (Has(look.gem))
        Gem(Has(look.glow) ? s.glow : s.lit, front + glm::vec3(0.0f, 0.0f, Data.buckleOut),
            Data.gemRadius, look.gem);
    if (look.skirt > 0.0f) {
        // The skirt starts at the belt's lower edge, 0.045 down, and widens from 0.335 to 0.435 at
        // the hem.
        const float top = Data.skirtTop, hem = Data.skirtTop + Data.skirtFlare;
        const float from = -Data.beltHeight * 0.5f;
        s.lit.Lathe({.profile = {{top, from}, {hem, from - look.skirt}},
                     .segments = Data.round + 2,
                     .color = look.accent},
                    {.scale = oval});
        // Stripes split the length evenly, leaving out the waist and the hem: two of them fall at
        // 1/3 and 2/3. Radius and height use the same t, which keeps them on the sloping cloth.
        for (int i = 1; look.stripes && i <= Data.skirtStripes; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(Data.skirtStripes + 1);
            s.lit.Torus({.majorRadius = top + (hem - top) * t,
                         .minorRadius = Data.stripeThickness,
                         .segments = Data.round + 2,
                         .sides = 3,
                         .color = look.trim},
                        {.position = {0.0f, from - look.skirt * t, 0.0f}, .scale = oval});
        }
    }
    // Centred on the front whatever the count: five plates hang at -68, -34, 0, 34 and 68 degrees,
    // while six straddle the middle at -17 and 17 and end at 85.
    for (int i = 0; i < look.plates; ++i) {
        const float degrees =
            (static_cast<float>(i) - static_cast<float>(look.plates - 1) * 0.5f) * Data.plateSpread;
        const glm::vec3 at = AroundBelt(degrees, Data.plateThickness);
        // The y turn faces a plate outwards at its place on the belt. The negative turn about x
        // tips its top in and its hem out, clear of the thighs.
        const glm::vec3 turn{Data.plateLean, degrees, 0.0f};
        s.lit.Box(
            {.size = {Data.plateWidth, Data.plateLength, Data.plateThickness},
             .color = look.accent},
            {.position = at - glm::vec3(0.0f, Data.plateLength * 0.5f, 0.0f), .rotation = turn});
        s.lit.Box({.size = {Data.plateWidth, Data.plateThickness, Data.plateThickness * 1.2f},
                   .color = look.trim},
                  {.position = at - glm::vec3(0.0f, Data.plateLength, 0.0f), .rotation = turn});
    }
    for (int i = 0; i < look.pouches; ++i) {
        // The first hangs in front on a skirt (a sporran), else at the side.
        const bool sporran = look.skirt > 0.0f && i == 0;
        const float degrees = sporran ? 0.0f : Data.firstPouch - Data.pouchStep * i;
        const glm::vec3 at = AroundBelt(degrees, Data.pouchOut);
        // A sporran is fur whatever the accent, so it stands out from a skirt of that colour.
        const glm::vec4 pouch = sporran || !Has(look.accent) ? Palette.fur : look.accent;
        s.lit.Box({.size = Data.pouch, .color = pouch},
                  {.position = at - glm::vec3(0.0f, Data.pouch.y * 0.55f, 0.0f),
                   .rotation = {0, degrees, 0}});
        // The flap is the pouch's box grown by 0.01 and flattened to about 0.043 tall. It
        // overhangs the sides by 0.005 and covers the pouch's top edge, which lies just below the
        // belt's middle.
        s.lit.Box({.size = Data.pouch + glm::vec3(0.01f), .color = look.main},
                  {.position = at,
                   .rotation = {0, degrees, 0},
                   .scale = {1.0f, Data.pouchFlap / Data.pouch.y, 1.0f}});
    }
    // The circle isn't squeezed like the belt, because it turns: an oval would swing its long side
    // round to the front.
    if (look.orbit) {
        s.spinSpeed = Data.orbitSpin;
        s.spinPosition = {0.0f, -Data.orbitDrop, 0.0f};
        for (int i = 0; i < Data.orbitStars; ++i) {
            const float degrees =
                360.0f * static_cast<float>(i) / static_cast<float>(Data.orbitStars);
            const float a = glm::radians(degrees);
            // These angles start at +x and run towards +z, the other way from AroundBelt, hence
            // the negative turn, which keeps a star's local +x pointing away from the waist. Stars
            // 1 and 3 ride 0.04 higher than the rest.
            s.spinGlow.Star({.points = 5,
                             .outerRadius = Data.orbitStar,
                             .innerRadius = Data.orbitStar * 0.43f,
                             .thickness = Data.orbitStar * 0.36f,
                             .color = look.glow},
                            {.position = {Data.orbitRadius * std::cos(a),
                                          Data.orbitBob * static_cast<float>(i % 2),
                                          Data.orbitRadius * std::sin(a)},
                             .rotation = {0.0f, -degrees, 0.0f}});
        }
    }
}

// Works from the knee joint with +z forward. The side is 1 for the right knee and -1 for the left,
// and mirrors the patch's turn and the plate on the outer side; the other parts are the same on
// both knees.
void DrawKnee(GearShape& s, const LegLook& look, float side) {
    const glm::vec4 guard = Has(look.accent) ? look.accent : look.main;
    const glm::vec3 front{0.0f, 0.0f, Data.kneeFront};
    const float r = Data.kneeRadius;
    switch (look.knees) {
    case KneeGuard::None:
        break;
    case KneeGuard::Patch:
        s.lit.Box({.size = Data.patch, .color = guard},
                  {.position = front + glm::vec3(0.0f, 0.0f, Data.patch.z * 0.5f),
                   .rotation = {0.0f, 0.0f, side * Data.patchTurn}});
        break;
    case KneeGuard::Pad:
        // Flattened to 0.4 of its depth, the pad reaches 0.1 + 0.046 = 0.146 forward. The ring
        // below is its strap, so it circles the joint instead of sitting in front.
        s.lit.Sphere({.radius = r, .segments = 8, .rings = 5, .color = guard},
                     {.position = front, .scale = Data.padScale});
        s.lit.Torus({.majorRadius = r,
                     .minorRadius = Data.kneeRim,
                     .segments = 10,
                     .sides = Coarse,
                     .color = look.main},
                    {.position = {0.0f, -Data.kneeRim, 0.0f}});
        break;
    case KneeGuard::Cop:
    // A spiked guard is a cop with a spike added, so a change to the dome, rim or side plate
    // affects both.
    case KneeGuard::Spiked: {
        // Turns the dome's top from up to forward. The rim shares this pose so that it closes the
        // dome's open edge.
        const MeshPose set{.position = {0.0f, 0.0f, Data.copSet},
                           .rotation = {Forward, 0.0f, 0.0f}};
        s.lit.Lathe(Dome(r * Data.copGrow, 0.0f, 4, guard, 10), set);
        s.lit.Torus({.majorRadius = r * Data.copGrow,
                     .minorRadius = Data.kneeRim,
                     .segments = 10,
                     .sides = Coarse,
                     .color = look.trim},
                    set);
        // Turned 45 degrees about x, the square plate looks like a diamond from the side.
        s.lit.Box({.size = Data.fan, .color = guard},
                  {.position = {side * Data.fanOut, 0.0f, Data.copSet * 1.5f},
                   .rotation = {Forward * 0.5f, 0.0f, 0.0f}});
        // The cone points forward and 9 degrees up. Its middle is at z = 0.2035 and half its
        // length is 0.07, so its base starts near 0.134, inside the dome's front at 0.1465, and no
        // gap shows.
        if (look.knees == KneeGuard::Spiked)
            s.lit.Cone({.radius = Data.kneeSpike,
                        .height = Data.kneeSpikeLength,
                        .segments = 5,
                        .color = look.trim},
                       {.position = front + glm::vec3(0.0f, Data.kneeRim, r * 0.9f),
                        .rotation = {Forward * 0.9f, 0.0f, 0.0f}});
        break;
    }
    }
    // Without a guard the gem would float in front of a bare knee. At z = 0.14 it sits half sunk
    // into the front of a cop or pad.
    if (Has(look.gem) && look.knees != KneeGuard::None)
        Gem(Has(look.glow) ? s.glow : s.lit, front + glm::vec3(0.0f, 0.0f, r * 0.35f), Data.kneeGem,
            look.gem);
}

} // namespace

// Puts the templates of a look together: waist, then right knee, then left. The knee ones reuse
// the look's id with a different slot.
std::vector<GearTemplate> LegGearTemplates() {
    std::vector<GearTemplate> templates;
    for (const LegLook& look : Data.looks) {
        templates.push_back({GearTemplateId(look.id, Slot::Waist),
                             [look](GearShape& s) { DrawBelt(s, look); }, std::nullopt});
        if (look.knees == KneeGuard::None) continue;
        // Pairs a slot with the sign of its x direction. The callback copies both the look and the
        // sign, since these loop variables are gone by the time it runs.
        for (const auto& [slot, side] :
             {std::pair{Slot::RightKnee, 1.0f}, std::pair{Slot::LeftKnee, -1.0f}})
            templates.push_back({GearTemplateId(look.id, slot),
                                 [look, side](GearShape& s) { DrawKnee(s, look, side); },
                                 std::nullopt});
    }
    return templates;
}

} // namespace pombel
