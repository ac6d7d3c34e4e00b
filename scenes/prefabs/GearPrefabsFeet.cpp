/*
 * Builds the footwear from a table of looks, with one template per foot for each row.
 * FeetGearTemplates pairs each look with both feet and stores a callback that keeps its own copy
 * of the look and side. When called, it runs DrawFoot, which picks the body by shape and then adds
 * the extras the look switches on. Shaded parts go to s.lit and shining ones to s.glow, all
 * measured from the ankle. The measurements come from the shared constant Data, and several are
 * used by more than one shape.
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

// What is worn on the feet.
enum class FootShape { Sandal, Shoe, Boot, Sabaton, Slipper };

// One feet look, a copy on each foot (mirrored, so side details face out).
// The foot point is the ankle, 0.05 above the ground; the toes point to +z.
struct FootLook {
    const char* id = "";
    FootShape shape = FootShape::Shoe;
    glm::vec4 main = Palette.leather;
    glm::vec4 trim = Palette.clothCream; // soles, cuffs, straps
    // Used without a fallback by the curled toe, the claws and the slipper's nose, so looks with
    // those set it. On boots without claws, setting it is what adds the buckle.
    glm::vec4 accent = Palette.none;     // buckles, ears, claws
    glm::vec4 gem = Palette.none;
    // Sends the gem to s.glow when set, and colours the wings, which have no other colour to fall
    // back on.
    glm::vec4 glow = Palette.none;
    // Used by Boot and Sabaton, whose shaft is built to this height. The buckle and gem sit at
    // half of it, so they move along when it changes.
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
    int round = 10; // segments of round parts

    glm::vec3 sole{0.24f, 0.035f, 0.35f};
    float soleY = -0.045f;
    float soleZ = 0.05f;
    // Slightly narrower and shorter than the sole, which leaves a thin edge of the sole showing
    // around it.
    glm::vec3 upper{0.235f, 0.12f, 0.31f};
    float upperZ = 0.04f;
    float toeZ = 0.17f;
    float toeRadius = 0.125f;
    glm::vec3 toeScale{0.95f, 0.55f, 0.85f};
    float toeDrop = 0.01f;
    // Sandals.
    glm::vec3 strap{0.24f, 0.03f, 0.05f};
    // Two positions along z, one per strap, not a point.
    glm::vec2 strapsAt{0.13f, -0.02f}; // along the foot
    float strapHeight = 0.03f;
    float ankleStrap = 0.115f;
    float ankleHeight = 0.07f;
    float thinRim = 0.02f;
    // Shoes' laces.
    glm::vec3 lace{0.1f, 0.02f, 0.025f};
    float laceHeight = 0.065f;
    // Also where the first sabaton plate starts, so moving the laces moves the plates.
    float laceFrom = 0.02f;
    float laceStep = 0.05f;
    int laces = 3;
    // Boots.
    float shaftRadius = 0.13f;
    float shaftRise = 0.02f;
    float shaftBack = -0.01f;
    // A flared shaft of 0.24 stays straight up to 0.144 and widens from there.
    float shaftStraight = 0.6f; // of the height, before a flared top opens
    float flare = 1.45f;
    float cuffThickness = 0.03f;
    glm::vec3 buckle{0.08f, 0.07f, 0.03f};
    // Sabatons: plates down the instep and a pointed toe.
    glm::vec3 plate{0.25f, 0.03f, 0.09f};
    float plateTop = 0.065f;
    // The forward step of 0.07 is shorter than a plate's 0.09, so neighbouring plates overlap.
    glm::vec2 plateStep{0.02f, 0.07f}; // down, forward
    float plateTilt = 12.0f;
    int plates = 3;
    float pointRadius = 0.08f;
    float pointLength = 0.12f;
    float pointFlatness = 0.5f;
    // Shared by the sabaton's point, the curl and the claws. It fits the toe ball, which ends at
    // 0.17 + 0.125 * 0.85, about 0.276; if the ball changes, this has to follow.
    float toeTip = 0.27f; // the toe's front, from the ankle
    // Slippers.
    float slipperRadius = 0.18f;
    glm::vec3 slipperScale{0.78f, 0.55f, 1.1f};
    float slipperAhead = 0.06f;
    glm::vec3 tailAt{0.0f, 0.05f, 0.24f}; // the pompom nose
    float tailRadius = 0.05f;
    float noseRadius = 0.025f;
    glm::vec3 bunnyEar{0.055f, 0.17f, 0.12f};
    glm::vec3 bunnyEarScale{0.07f, 0.24f, 0.035f};
    glm::vec3 bunnyEarTurn{-25.0f, 0.0f, 15.0f};
    // Extras.
    float curlLength = 0.14f;
    float curlRadius = 0.05f;
    float curl = -120.0f;
    int curlSteps = 4;
    int claws = 3;
    float clawRadius = 0.03f;
    float clawLength = 0.11f;
    float clawSpread = 0.07f;
    // Ten degrees past straight forward, so the tips dip towards the ground.
    float clawTilt = 100.0f;
    float gemRadius = 0.035f;
    float wingRise = 0.1f;
    float wingLength = 0.34f;
    float wingShorter = 0.07f;
    float wingStep = 0.05f;             // each feather higher than the last
    glm::vec2 wingFeather{0.03f, 0.1f}; // thickness, height
    float wingSweep = -30.0f;           // degrees back, and more for each feather
    float wingSweepStep = -14.0f;
    int wingFeathers = 3;

    // Each row becomes two templates, in this order. The fields have to be named in FootLook's
    // order, and those left out keep their defaults, so a row without a shape is a Shoe.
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

// Private to this file through the unnamed namespace, so it does not clash with the constant of
// the same name used for the chests. The looks are filled at static initialisation and are not
// ready for other files' static initialisers.
const FeetData Data;

constexpr int SmallSegments = 6;
constexpr int SmallRings = 4;
constexpr float Forward = 90.0f; // cones laid along +z

// The colour is a parameter because a sandal's sole is its main material, while shoes and boots
// have theirs in trim.
void Sole(MeshBuilder& b, glm::vec4 color) {
    b.Box({.size = Data.sole, .color = color}, {.position = {0.0f, Data.soleY, Data.soleZ}});
}

// The closed body shared by shoes, boots and sabatons: a box over the foot, with a flattened ball
// that rounds off the toes and overlaps the box's front end.
void Upper(MeshBuilder& b, glm::vec4 color) {
    b.Box({.size = Data.upper, .color = color}, {.position = {0.0f, 0.0f, Data.upperZ}});
    b.Sphere({.radius = Data.toeRadius, .segments = 8, .rings = SmallRings, .color = color},
             {.position = {0.0f, -Data.toeDrop, Data.toeZ}, .scale = Data.toeScale});
}

// Leaves out Upper so the bare foot shows between the straps. Nothing here differs between left
// and right, so no side is needed.
void DrawSandal(GearShape& s, const FootLook& look) {
    Sole(s.lit, look.main);
    for (const float z : {Data.strapsAt.x, Data.strapsAt.y})
        s.lit.Box({.size = Data.strap, .color = look.trim},
                  {.position = {0.0f, Data.strapHeight, z}});
    // Lies flat around the ankle, above the two straps across the foot.
    s.lit.Torus({.majorRadius = Data.ankleStrap,
                 .minorRadius = Data.thinRim,
                 .segments = 8,
                 .sides = 3,
                 .color = look.trim},
                {.position = {0.0f, Data.ankleHeight, 0.0f}});
}

void DrawShoe(GearShape& s, const FootLook& look) {
    Sole(s.lit, look.trim);
    Upper(s.lit, look.main);
    // Laces run forward from the ankle at z = 0.02, 0.07 and 0.12, all at one height.
    for (int i = 0; i < Data.laces; ++i)
        s.lit.Box({.size = Data.lace, .color = look.trim},
                  {.position = {0.0f, Data.laceHeight,
                                Data.laceFrom + Data.laceStep * static_cast<float>(i)}});
}

// Serves both boots and sabatons: the sole, upper and shaft are common, then the armour plates and
// point are added for a Sabaton.
void DrawBoot(GearShape& s, const FootLook& look) {
    Sole(s.lit, look.trim);
    Upper(s.lit, look.main);
    const float top = look.shaft;
    // Without a flare this equals the shaft's radius, so the same profile gives a straight tube.
    // With one it is 0.13 * 1.45 = 0.1885.
    const float rim = look.flare ? Data.shaftRadius * Data.flare : Data.shaftRadius;
    const glm::vec3 shaft{0.0f, Data.shaftRise, Data.shaftBack};
    // Each profile point is a radius and a height, listed from the top edge down to the ankle. The
    // middle point is what keeps a flared boot straight below the opening.
    s.lit.Lathe({.profile = {{rim, top},
                             {Data.shaftRadius, top * Data.shaftStraight},
                             {Data.shaftRadius, 0.0f}},
                 .segments = Data.round,
                 .color = look.main},
                {.position = shaft});
    // A flared top is wider than this ring, which would end up hidden inside it. On a 0.16 shaft
    // the cuff lies at 0.17, just under the top edge at 0.18.
    if (!look.flare)
        s.lit.Torus({.majorRadius = Data.shaftRadius,
                     .minorRadius = Data.cuffThickness,
                     .segments = Data.round,
                     .sides = 4,
                     .color = look.trim},
                    {.position = shaft + glm::vec3(0.0f, top - Data.shaftRise * 0.5f, 0.0f)});
    if (look.shape == FootShape::Sabaton) {
        // Plates step down and forward along the instep, at heights 0.065, 0.045 and 0.025, each
        // with the same tilt.
        for (int i = 0; i < Data.plates; ++i) {
            const float n = static_cast<float>(i);
            s.lit.Box({.size = Data.plate, .color = look.trim},
                      {.position = {0.0f, Data.plateTop - Data.plateStep.x * n,
                                    Data.laceFrom + Data.plateStep.y * n},
                       .rotation = {Data.plateTilt, 0.0f, 0.0f}});
        }
        // Four sides give the toe a hard edge. The cone is laid forward, which turns its own z
        // axis vertical, so scaling z makes the point flat rather than narrow.
        s.lit.Cone({.radius = Data.pointRadius,
                    .height = Data.pointLength,
                    .segments = 4,
                    .color = look.main},
                   {.position = {0.0f, -Data.toeDrop, Data.toeTip},
                    .rotation = {Forward, 0.0f, 0.0f},
                    .scale = {1.0f, 1.0f, Data.pointFlatness}});
    }
    // With claws the accent is the claws' colour, so it must not bring a buckle along. The buckle
    // is set a third of its thickness out from the shaft, partly sunk into it.
    if (Has(look.accent) && !look.claws)
        s.lit.Box({.size = Data.buckle, .color = look.accent},
                  {.position = {0.0f, top * 0.5f, Data.shaftRadius + Data.buckle.z / 3.0f}});
}

void DrawSlipper(GearShape& s, const FootLook& look) {
    s.lit.Sphere({.radius = Data.slipperRadius,
                  .segments = Data.round,
                  .rings = SmallSegments,
                  .color = look.main},
                 {.position = {0.0f, 0.0f, Data.slipperAhead}, .scale = Data.slipperScale});
    s.lit.Sphere({.radius = Data.tailRadius,
                  .segments = SmallSegments,
                  .rings = SmallRings,
                  .color = look.trim},
                 {.position = Data.tailAt});
    // Set near the front of the pompom so that it pokes out. It is drawn for every slipper, with
    // or without ears.
    s.lit.Sphere({.radius = Data.noseRadius, .segments = 5, .rings = 3, .color = look.accent},
                 {.position = Data.tailAt + glm::vec3(0.0f, Data.noseRadius * 0.4f,
                                                      Data.tailRadius - Data.noseRadius * 0.2f)});
    // Leaves the function, so anything meant for all slippers has to come before this.
    if (!look.ears) return;
    // Mirrors the ear's x position and reverses its roll, so the two lean apart. The unit-wide
    // sphere makes the scale its full size.
    for (const float ear : {-1.0f, 1.0f})
        s.lit.Sphere(
            {.radius = 0.5f, .segments = SmallSegments, .rings = SmallRings, .color = look.main},
            {.position = Data.bunnyEar * glm::vec3(ear, 1.0f, 1.0f),
             .rotation = Data.bunnyEarTurn * glm::vec3(1.0f, 1.0f, -ear),
             .scale = Data.bunnyEarScale});
}

// Draws the body first, then the extras, which are tested apart from the shape. Only the wings use
// the side; the rest is the same on both feet.
void DrawFoot(GearShape& s, const FootLook& look, float side) {
    switch (look.shape) {
    case FootShape::Sandal:
        DrawSandal(s, look);
        break;
    case FootShape::Shoe:
        DrawShoe(s, look);
        break;
    case FootShape::Boot:
    case FootShape::Sabaton:
        DrawBoot(s, look);
        break;
    case FootShape::Slipper:
        DrawSlipper(s, look);
        break;
    }
    if (look.curl)
        Horn(s.lit, {.position = {0.0f, -Data.toeDrop, Data.toeTip}, .rotation = {Forward, 0, 0}},
             Data.curlLength, Data.curlRadius, Data.curl, Data.curlSteps, look.accent);
    // The flag sits in the loop's condition, so looks without claws never enter it.
    for (int i = 0; look.claws && i < Data.claws; ++i) {
        // Centres the row on the foot: three claws get -1, 0 and 1, which puts them at x = -0.07,
        // 0 and 0.07.
        const float across = (static_cast<float>(i) - static_cast<float>(Data.claws - 1) * 0.5f);
        s.lit.Cone({.radius = Data.clawRadius,
                    .height = Data.clawLength,
                    .segments = 5,
                    .color = look.accent},
                   {.position = {across * Data.clawSpread, Data.soleY * 0.66f,
                                 Data.toeTip + Data.clawLength * 0.36f},
                    .rotation = {Data.clawTilt, 0.0f, 0.0f}});
    }
    // Halfway up the front of the shaft, at the same height as a buckle, so feet_royal_boots wears
    // its ruby on the buckle.
    if (Has(look.gem))
        Gem(Has(look.glow) ? s.glow : s.lit,
            {0.0f, look.shaft * 0.5f, Data.shaftRadius + Data.gemRadius * 0.45f}, Data.gemRadius,
            look.gem);
    // Wings are the last extra; one added after this return would be missing from every look
    // without them.
    if (!look.wings) return;
    // Wings on the outer side, sweeping back and up.
    for (int f = 0; f < Data.wingFeathers; ++f) {
        const float n = static_cast<float>(f);
        // Higher feathers are shorter: 0.34, 0.27 and 0.2.
        const float length = Data.wingLength - Data.wingShorter * n;
        // Multiplying x by the side puts the wings on the outside of each foot. Feathers are
        // stacked 0.05 apart, and their turns grow from -30 to -44 and -58 degrees. The backward
        // offset depends on the length, so shorter ones are centred nearer the shaft.
        s.glow.Sphere(
            {.radius = 0.5f, .segments = SmallSegments, .rings = SmallRings, .color = look.glow},
            {.position = {side * (Data.shaftRadius + Data.thinRim),
                          Data.wingRise + Data.wingStep * n,
                          -Data.shaftRadius * 0.3f - length * 0.3f},
             .rotation = {Data.wingSweep + Data.wingSweepStep * n, 0.0f, 0.0f},
             .scale = {Data.wingFeather.x, Data.wingFeather.y, length}});
    }
}

} // namespace

// Gives exactly two templates for each look, right foot before left, so the ten looks make twenty.
std::vector<GearTemplate> FeetGearTemplates() {
    std::vector<GearTemplate> templates;
    for (const FootLook& look : Data.looks) {
        // Slot and sign travel as a pair, which keeps the outward side matched to the foot. The
        // callback copies the sign and the look, as neither reference outlives the loops.
        for (const auto& [slot, side] :
             {std::pair{Slot::RightFoot, 1.0f}, std::pair{Slot::LeftFoot, -1.0f}})
            templates.push_back({GearTemplateId(look.id, slot),
                                 [look, side](GearShape& s) { DrawFoot(s, look, side); },
                                 std::nullopt});
    }
    return templates;
}

} // namespace pombel
