/*
 * Builds the chest gear from a table of looks: each row names colours and switches on features,
 * and the shared constant Data holds the measurements for them all. ChestGearTemplates walks the
 * rows and makes one template for each attach point a look uses, so one look can spread over the
 * torso, belly, shoulders, arms and wrists. A template keeps a copy of its look in a draw callback
 * and builds no geometry until that is called with a GearShape. The draw functions then add shaded
 * parts to s.lit and shining ones to s.glow, in coordinates relative to their attach point. Left
 * and right pieces share one function, with a side of 1 or -1 that mirrors it.
 */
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
    // Joined with the slot by GearTemplateId to name each template, so two rows with the same id
    // would give templates with the same name. Rows use string literals, which is why copying just
    // the pointer along with the look is enough.
    const char* id = "";
    glm::vec4 main = Palette.leather;
    glm::vec4 trim = Palette.iron;
    // Colours the patch, the spikes, the cape and the standing collar. Cape and collar fall back
    // to main and spikes to trim when it is unset, but the patch has no fallback and needs it.
    glm::vec4 accent = Palette.none;
    // Setting a colour is what puts a gem on the chest and on the bracers; there is no separate
    // switch. It also colours every second wing feather.
    glm::vec4 gem = Palette.none;
    // When set, the gem moves from s.lit to s.glow. Feathers and shoulder crystals take this
    // colour without a fallback, so looks with wings or Shoulders::Crystal have to set it.
    glm::vec4 glow = Palette.none;
    bool plate = false; // TopTorso: a shell over the chest
    bool patch = false; // a sewn-on patch (accent) and laces down the front
    bool belly = false; // LowTorso: a shell over the belly
    bool strap = false; // a belt across the chest
    bool scarf = false;
    bool collar = false; // a high collar behind the head
    bool cape = false;
    bool wings = false;
    // The count down the chest. With a belly shell, half as many follow there, rounded down: 4
    // gives 4 and 2 more.
    int buttons = 0;
    Shoulders shoulders = Shoulders::None;
    bool armBands = false;
    bool bracers = false;
};

// Every chest piece's proportions and look, in one place. The torso is a
// capsule of radius 0.33 (0.28 deep) reaching from 0.38 below TopTorso to
// 0.28 above it; the head's lower edge sits about 0.14 above it.
struct ChestData {
    int round = 12; // segments of round parts

    // The chest and belly shells.
    float plateRadius = 0.355f;
    float plateHeight = 0.68f;
    glm::vec3 plateCentre{0.0f, -0.06f, 0.0f};
    // Gives a front at 0.355 * 0.9 = 0.3195, outside the torso's 0.28 and slightly ahead of the
    // front value below. Parts laid on the chest have to reach past that or the shell hides them.
    float plateDepth = 0.9f; // of the width
    float plateRim = 0.2f;   // the hem, below the middle, of the height
    float rimThickness = 0.03f;
    float bellyRadius = 0.335f;
    glm::vec3 bellyScale{1.03f, 0.86f, 0.9f};
    float bellyRim = -0.1f;
    // Base depth for everything on the chest: patch, laces, gem, buttons, strap and scarf end are
    // all placed from here, so moving it moves them together.
    float front = 0.31f; // the chest's front surface, for straps and buttons
    float back = -0.3f;
    glm::vec3 patch{0.13f, 0.12f, 0.03f};
    glm::vec3 patchAt{-0.16f, -0.1f, -0.01f}; // from the front's middle
    glm::vec3 patchTurn{0.0f, -25.0f, 8.0f};
    glm::vec3 lace{0.12f, 0.022f, 0.02f};
    float laceTop = 0.04f;
    // Rows sit at 0.04, -0.06 and -0.16 with three laces.
    float laceStep = 0.1f;
    float laceCross = 30.0f;
    int laces = 3;
    float gemRadius = 0.06f;
    float gemHeight = -0.02f;
    float buttonRadius = 0.028f;
    float buttonsAt = 0.05f; // right of the middle
    float buttonTop = 0.02f;
    float buttonStep = 0.1f;

    // Around the neck and on the back.
    float neckHeight = 0.19f;
    glm::vec3 strap{0.08f, 0.78f, 0.03f};
    float strapHeight = -0.08f;
    float strapSlant = 38.0f;
    glm::vec3 strapBuckle{0.08f, 0.07f, 0.035f};
    float scarfRadius = 0.24f;
    float scarfThickness = 0.075f;
    // The height is also the distance between stripes, so they stay flush whatever it is set to.
    glm::vec3 scarfEnd{0.11f, 0.1f, 0.045f}; // one knitted stripe of the end
    float scarfEndAt = 0.14f;                // right of the middle
    float scarfDrop = 0.1f;
    int scarfStripes = 3;
    float collarRadius = 0.27f;
    float collarThickness = 0.06f;
    float collarTop = 0.36f; // a standing collar behind the head
    float collarBottom = 0.26f;
    float collarHeight = 0.2f;
    glm::vec3 collarAt{0.0f, 0.28f, -0.1f};
    float collarLean = -15.0f;
    float capeWidth = 0.62f;
    float capeLength = 0.86f;
    float capeThickness = 0.04f;
    // Turns about the neck edge; over the 0.86 length, 10 degrees carries the hem about 0.15
    // further back.
    float capeFlare = 10.0f;               // degrees out at the hem
    glm::vec3 wingRoot{0.1f, 0.05f, 0.0f}; // on the back, the right one
    glm::vec3 wingTurn{-20.0f, -25.0f, -50.0f};
    float wingRootRadius = 0.07f;
    // Laid out symmetrically about the middle of the fan, so the count can change without touching
    // the angles.
    int feathers = 4;
    float featherFan = 22.0f;    // degrees between feathers
    float featherLength = 0.55f; // the middle ones; outer ones are shorter
    float featherShorter = 0.08f;
    glm::vec2 featherSize{0.14f, 0.03f}; // width, thickness

    // Shoulders, arms and wrists.
    float shoulderRadius = 0.17f;
    float shoulderOut = 0.035f; // pads sit a little outwards
    float shoulderRise = 0.02f;
    // Sets both how far the dome reaches and where its rim ring lies, so the two stay together.
    float padLowest = 25.0f; // degrees below the middle
    float plateGrow = 1.12f;
    float plateLowest = 20.0f;
    glm::vec3 lowerPlate{0.02f, -0.07f, 0.0f};
    float lowerPlateTurn = 25.0f;
    float spikeRadius = 0.05f;
    float spikeHeight = 0.2f;
    float spikeLean = 25.0f;
    // Both values are along z: the first spike is at 0.08, the second at 0.08 - 0.14 = -0.06.
    glm::vec2 spikeAt{0.08f, 0.14f}; // the front spike, the gap to the next
    float epauletteThickness = 0.045f;
    float epauletteRise = 0.72f; // of the pad's radius
    int fringes = 8;
    glm::vec2 fringe{0.017f, 0.1f}; // radius, length
    int crystals = 3;
    float crystalRadius = 0.05f;
    float crystalHeight = 0.22f;
    float crystalFan = 20.0f; // degrees between crystals
    float bandRadius = 0.125f;
    float bandHeight = 0.1f;
    float thinRim = 0.018f;
    // Narrower than the bottom, so the bracer widens towards the hand.
    float bracerTop = 0.1f;
    float bracerBottom = 0.116f;
    float bracerLength = 0.18f;
    float bracerRise = 0.07f; // up the forearm from the wrist point
    float bracerGem = 0.035f;

    // A new look needs just a row here. Designated initialisers have to follow the order of
    // ChestLook's fields, and whatever a row leaves out keeps its default. The row order is also
    // the order of the templates. For example, chest_default sets only the strap and gives one
    // template, while chest_knight_armor gives eight: chest, belly, and two each of shoulders, arm
    // bands and bracers.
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

// Every member of ChestData needs a default value, since a const object with no initialiser would
// not compile otherwise. The vector of looks is filled during static initialisation, so
// ChestGearTemplates must not be called from another file's static initialiser, which might run
// first.
const ChestData Data;

constexpr int Coarse = 4; // sides of thin rings, faces of flat cones
constexpr int SmallSegments = 6;
constexpr int SmallRings = 4;
// Rings lie flat around the y axis by default; this turn about x stands one up to face +z. About
// y, it turns a gem from the front to the side.
constexpr float Upright = 90.0f;

// Adds each feature the look switches on, independently of the others, with TopTorso as the
// origin. Since pieces are simply added to the builders, their order is free as long as every
// pushed pose is popped again before the next piece.
void DrawTorso(GearShape& s, const ChestLook& look) {
    const glm::vec3 front{0.0f, 0.0f, Data.front};
    if (look.plate) {
        s.lit.Capsule({.radius = Data.plateRadius,
                       .height = Data.plateHeight,
                       .segments = Data.round,
                       .capRings = 3,
                       .color = look.main},
                      {.position = Data.plateCentre, .scale = {1.0f, 1.0f, Data.plateDepth}});
        // The hem lies at -0.06 - 0.68 * 0.2 = -0.196. It takes the shell's depth scale too, so
        // the ring follows the same oval instead of standing off at front and back.
        s.lit.Torus(
            {.majorRadius = Data.plateRadius,
             .minorRadius = Data.rimThickness,
             .segments = Data.round,
             .sides = Coarse,
             .color = look.trim},
            {.position = {0.0f, Data.plateCentre.y - Data.plateHeight * Data.plateRim, 0.0f},
             .scale = {1.0f, 1.0f, Data.plateDepth}});
    }
    if (look.patch) {
        s.lit.Box({.size = Data.patch, .color = look.accent},
                  {.position = front + Data.patchAt, .rotation = Data.patchTurn});
        // Each row is two boxes at the same spot turned by 30 and -30 degrees, which makes a
        // cross. They are centred 0.03 ahead of the front, at 0.34, so their backs at 0.33 still
        // clear the shell's 0.3195.
        for (int i = 0; i < Data.laces; ++i)
            for (const float side : {-1.0f, 1.0f})
                s.lit.Box({.size = Data.lace, .color = look.trim},
                          {.position =
                               front +
                               glm::vec3(0.0f, Data.laceTop - Data.laceStep * static_cast<float>(i),
                                         Data.lace.z * 1.5f),
                           .rotation = {0.0f, 0.0f, side * Data.laceCross}});
    }
    if (Has(look.gem)) {
        // A third of the radius ahead of the front, so the gem is centred at z = 0.33 and most of
        // it shows beyond the shell.
        const glm::vec3 at = front + glm::vec3(0.0f, Data.gemHeight, Data.gemRadius / 3.0f);
        // Only the gem itself goes to the glow builder; the setting around it is added to s.lit
        // and stays shaded.
        Gem(Has(look.glow) ? s.glow : s.lit, at, Data.gemRadius, look.gem);
        // A glowing heart sits in a setting.
        if (Has(look.glow))
            s.lit.Torus({.majorRadius = Data.gemRadius * 1.25f,
                         .minorRadius = Data.gemRadius / 3.0f,
                         .segments = 8,
                         .sides = Coarse,
                         .color = look.trim},
                        {.position = at, .rotation = {Upright, 0.0f, 0.0f}});
    }
    // Needs no switch, as a count of zero draws nothing. Four buttons land at 0.02, -0.08, -0.18
    // and -0.28.
    for (int i = 0; i < look.buttons; ++i)
        s.lit.Sphere(
            {.radius = Data.buttonRadius,
             .segments = SmallSegments,
             .rings = 3,
             .color = look.trim},
            {.position = front + glm::vec3(Data.buttonsAt,
                                           Data.buttonTop - Data.buttonStep * static_cast<float>(i),
                                           Data.buttonRadius)});
    if (look.strap) {
        // One band in front and one behind, both with the same slant. Their ends therefore line up
        // across the body, and the strap reads as a single loop over one shoulder; opposite slants
        // would cross it instead.
        for (const float z : {Data.front + Data.strap.z * 0.5f, Data.back - Data.strap.z * 0.5f})
            s.lit.Box({.size = Data.strap, .color = look.main},
                      {.position = {0.0f, Data.strapHeight, z},
                       .rotation = {0.0f, 0.0f, Data.strapSlant}});
        // Shares the strap's height and slant to sit square on its middle. Its face reaches 0.3575
        // against the strap's 0.34, so it stands out from the leather.
        s.lit.Box({.size = Data.strapBuckle, .color = look.trim},
                  {.position = front + glm::vec3(0.0f, Data.strapHeight, Data.strap.z),
                   .rotation = {0.0f, 0.0f, Data.strapSlant}});
    }
    // A ring around the neck plus a hanging end. The stripes are centred at 0.09, -0.01 and -0.11,
    // and alternate main, trim, main.
    if (look.scarf) {
        s.lit.Torus({.majorRadius = Data.scarfRadius,
                     .minorRadius = Data.scarfThickness,
                     .segments = Data.round,
                     .sides = SmallSegments,
                     .color = look.main},
                    {.position = {0.0f, Data.neckHeight, 0.0f}, .scale = {1.0f, 1.2f, 1.0f}});
        // The end hangs down the front in knitted stripes.
        for (int i = 0; i < Data.scarfStripes; ++i)
            s.lit.Box({.size = Data.scarfEnd, .color = i % 2 == 0 ? look.main : look.trim},
                      {.position = front + glm::vec3(Data.scarfEndAt,
                                                     Data.neckHeight - Data.scarfDrop -
                                                         Data.scarfEnd.y * static_cast<float>(i),
                                                     Data.scarfEnd.z * 0.5f)});
    }
    if (look.collar) {
        // The rolled lower edge at the neck, in trim; the standing part behind it is a separate
        // ring wall.
        s.lit.Torus({.majorRadius = Data.collarRadius,
                     .minorRadius = Data.collarThickness,
                     .segments = Data.round,
                     .sides = 5,
                     .color = look.trim},
                    {.position = {0.0f, Data.neckHeight, Data.back * 0.1f}});
        // Wider at the top than the bottom, so it opens outwards. The negative lean tips it back
        // away from the head, and the z scale flattens it front to back. Without an accent, as in
        // chest_frost_mantle, it is made of the main colour.
        s.lit.Lathe(Ring(Data.collarTop, Data.collarBottom, Data.collarHeight,
                         Has(look.accent) ? look.accent : look.main, Data.round),
                    {.position = Data.collarAt,
                     .rotation = {Data.collarLean, 0.0f, 0.0f},
                     .scale = {1.0f, 1.0f, 0.6f}});
    }
    if (look.cape) {
        const glm::vec4 cloth = Has(look.accent) ? look.accent : look.main;
        // The point the cape swings from: neck height, one cloth thickness behind the back
        // surface, which comes to z = -0.34.
        const glm::vec3 hang{0.0f, Data.neckHeight, Data.back - Data.capeThickness};
        // With the origin moved to the top edge, the flare turns the whole cape about the neck.
        // Cloth and hem are then placed as if it hung straight down.
        s.lit.PushPose({.position = hang, .rotation = {Data.capeFlare, 0.0f, 0.0f}});
        // Shifted down by half its length because a box is centred on its position; this puts its
        // top edge at the hinge.
        s.lit.Box({.size = {Data.capeWidth, Data.capeLength, Data.capeThickness}, .color = cloth},
                  {.position = {0.0f, -Data.capeLength * 0.5f, 0.0f}});
        // A quarter thicker than the cloth, so the trim shows on both faces instead of lying level
        // with them.
        s.lit.Box({.size = {Data.capeWidth, Data.capeThickness, Data.capeThickness * 1.25f},
                   .color = look.trim},
                  {.position = {0.0f, -Data.capeLength, 0.0f}});
        // Ends the cape's frame; without this the wings below would be placed and tilted relative
        // to the cape.
        s.lit.PopTransform();
    }
    if (look.wings) {
        // The same wing twice, right values mirrored for the left.
        for (const float side : {-1.0f, 1.0f}) {
            const glm::vec3 flip{side, 1.0f, 1.0f};
            // Mirroring across the body negates x and the turns about y and z, while the turn
            // about x stays the same. Doing it through the angles avoids a negative scale, which
            // would turn the triangles inside out.
            const MeshPose root{.position = glm::vec3(0.0f, 0.0f, Data.back) + Data.wingRoot * flip,
                                .rotation = Data.wingTurn * glm::vec3(1.0f, side, side)};
            // The two builders keep their own pose stacks. The root ball is shaded and the
            // feathers shine, so both need the frame to stay joined, and both are popped at the
            // end of the wing.
            s.lit.PushPose(root);
            s.glow.PushPose(root);
            s.lit.Sphere({.radius = Data.wingRootRadius,
                          .segments = SmallSegments,
                          .rings = SmallRings,
                          .color = look.main});
            // Feathers fan out from the root, the longest in the middle.
            const float middle = static_cast<float>(Data.feathers - 1) * 0.5f;
            for (int f = 0; f < Data.feathers; ++f) {
                // Distance from the fan's middle in feathers: -1.5, -0.5, 0.5 and 1.5 for four,
                // which turns them by -33, -11, 11 and 33 degrees.
                const float offset = static_cast<float>(f) - middle;
                // Subtracting 0.5 gives the two middle feathers of an even count exactly
                // featherLength. With four they are 0.55 long and the outer two 0.47. An odd count
                // would have one at offset 0, slightly longer at 0.59.
                const float length =
                    Data.featherLength - Data.featherShorter * (std::abs(offset) - 0.5f);
                s.glow.PushPose({.rotation = {0.0f, 0.0f, offset * Data.featherFan}});
                // A radius of 0.5 makes the sphere one unit across, so the scale is directly its
                // width, length and thickness. Raising it by half its length puts its near end on
                // the root.
                s.glow.Sphere({.radius = 0.5f,
                               .segments = SmallSegments,
                               .rings = SmallRings,
                               .color = f % 2 == 0 ? look.glow : look.gem},
                              {.position = {0.0f, length * 0.5f, 0.0f},
                               .scale = {Data.featherSize.x, length, Data.featherSize.y}});
                // Undone for each feather, or the fan angles would add up from one to the next.
                s.glow.PopTransform();
            }
            s.lit.PopTransform();
            s.glow.PopTransform();
        }
    }
}

// Works from LowTorso, so its heights do not compare with those in DrawTorso. A coat's four chest
// buttons leave two here, at 0.1 and 0.0. The first height is bellyRim negated, so lowering the
// rim raises the buttons.
void DrawBelly(GearShape& s, const ChestLook& look) {
    s.lit.Sphere({.radius = Data.bellyRadius,
                  .segments = Data.round,
                  .rings = SmallSegments,
                  .color = look.main},
                 {.scale = Data.bellyScale});
    // Takes the shell's z scale to keep to its oval.
    s.lit.Torus(
        {.majorRadius = Data.bellyRadius,
         .minorRadius = Data.rimThickness,
         .segments = Data.round,
         .sides = Coarse,
         .color = look.trim},
        {.position = {0.0f, Data.bellyRim, 0.0f}, .scale = {1.0f, 1.0f, Data.bellyScale.z}});
    // A coat's buttons go on down the belly.
    for (int i = 0; i < look.buttons / 2; ++i)
        s.lit.Sphere(
            {.radius = Data.buttonRadius,
             .segments = SmallSegments,
             .rings = 3,
             .color = look.trim},
            {.position = {Data.buttonsAt, -Data.bellyRim - Data.buttonStep * static_cast<float>(i),
                          Data.bellyRadius * Data.bellyScale.z}});
}

// Draws either shoulder from values given for the right one. The side multiplies sideways offsets
// and the roll about z, while heights and front to back positions are the same for both.
void DrawShoulder(GearShape& s, const ChestLook& look, float side) {
    const float r = Data.shoulderRadius;
    const glm::vec3 at{side * Data.shoulderOut, Data.shoulderRise, 0.0f};
    // Adds the trim ring a given distance under the dome's centre. It captures by reference, which
    // is fine because it is used only within this call.
    const auto rim = [&](float radius, float below) {
        s.lit.Torus({.majorRadius = radius,
                     .minorRadius = Data.rimThickness * 0.85f,
                     .segments = 10,
                     .sides = Coarse,
                     .color = look.trim},
                    {.position = at - glm::vec3(0.0f, below, 0.0f)});
    };
    switch (look.shoulders) {
    case Shoulders::None:
        break;
    case Shoulders::Pad:
        s.lit.Lathe(Dome(r, Data.padLowest, 4, look.main, 10), {.position = at});
        // The drop matches the dome's lowest angle: 0.17 * sin(25) is about 0.072. A sphere's
        // radius there is cos(25), about 0.906 of the full one, so 0.9 keeps the ring on the edge.
        rim(r * 0.9f, r * std::sin(glm::radians(Data.padLowest)));
        break;
    case Shoulders::Plate:
    case Shoulders::Spiked: {
        // Comes to 0.17 * 1.12 = 0.1904, which makes room for the heavier plate.
        const float big = r * Data.plateGrow;
        s.lit.Lathe(Dome(big, Data.plateLowest, 4, look.main, 10), {.position = at});
        // A second, shallower plate of the same radius, set lower and further out and tilted away
        // from the body, so it shows beneath the first like overlapping armour. Offset and tilt
        // both follow the side.
        s.lit.Lathe(Dome(big, Data.plateLowest * 0.5f, 3, look.main, 10),
                    {.position = at + Data.lowerPlate * glm::vec3(side, 1.0f, 1.0f),
                     .rotation = {0.0f, 0.0f, -side * Data.lowerPlateTurn}});
        // The same fit as the pad's rim: cos(20) is about 0.94, and 0.96 lets the ring stand
        // slightly proud.
        rim(big * 0.96f, big * std::sin(glm::radians(Data.plateLowest)));
        // Plain plates end here; Spiked shares everything above and goes on to add its spikes.
        if (look.shoulders != Shoulders::Spiked) break;
        // Placed at the height of the dome's top, one behind the other, and leaning outwards on
        // either side because the roll is negated with the side.
        for (int i = 0; i < 2; ++i)
            s.lit.Cone({.radius = Data.spikeRadius,
                        .height = Data.spikeHeight,
                        .segments = 5,
                        .color = Has(look.accent) ? look.accent : look.trim},
                       {.position = at + glm::vec3(side * Data.spikeRadius, big,
                                                   Data.spikeAt.x - Data.spikeAt.y * i),
                        .rotation = {0.0f, 0.0f, -side * Data.spikeLean}});
        break;
    }
    case Shoulders::Epaulette:
        // The flat board lies 0.17 * 0.72, about 0.122, above the shoulder's centre, and the
        // fringe hangs from the same height.
        s.lit.Cylinder(
            {.radius = r, .height = Data.epauletteThickness, .segments = 10, .color = look.trim},
            {.position = at + glm::vec3(0.0f, r * Data.epauletteRise, 0.0f)});
        for (int i = 0; i < Data.fringes; ++i) {
            // Spreads the fringes evenly over the full circle, 45 degrees apart for eight. A count
            // of zero skips the loop, so the division is never reached with it.
            const float a =
                glm::radians(360.0f * static_cast<float>(i) / static_cast<float>(Data.fringes));
            // Lowered by half its length, so each fringe starts at the board and hangs down from
            // its edge.
            s.lit.Cylinder(
                {.radius = Data.fringe.x,
                 .height = Data.fringe.y,
                 .segments = Coarse,
                 .color = look.trim},
                {.position =
                     at + glm::vec3(r * std::cos(a), r * Data.epauletteRise - Data.fringe.y * 0.5f,
                                    r * std::sin(a))});
        }
        break;
    case Shoulders::Crystal:
        s.lit.Lathe(Dome(r, Data.plateLowest, 4, look.main, 10), {.position = at});
        // Crystals shrink and lean further the more outward they are. Heights run 0.22, 0.18 and
        // 0.14, leans 15, 35 and 55 degrees, and z goes from 0.07 through 0 to -0.07, so the row
        // runs diagonally from front to back.
        for (int i = 0; i < Data.crystals; ++i) {
            const float n = static_cast<float>(i);
            s.glow.Cone({.radius = Data.crystalRadius,
                         .height = Data.crystalHeight * (1.0f - 0.18f * n),
                         .segments = 5,
                         .color = look.glow},
                        {.position = at + glm::vec3(side * Data.crystalRadius * n, r,
                                                    Data.crystalRadius * (1.4f - 1.4f * n)),
                         .rotation = {0.0f, 0.0f, -side * Data.crystalFan * (n + 0.75f)}});
        }
        break;
    }
}

// Needs no side, as the band is the same all round. It is centred on the attach point with a trim
// ring on its lower edge.
void DrawArmBand(GearShape& s, const ChestLook& look) {
    s.lit.Cylinder(
        {.radius = Data.bandRadius, .height = Data.bandHeight, .segments = 10, .color = look.main});
    s.lit.Torus({.majorRadius = Data.bandRadius,
                 .minorRadius = Data.thinRim,
                 .segments = 10,
                 .sides = Coarse,
                 .color = look.trim},
                {.position = {0.0f, -Data.bandHeight * 0.5f, 0.0f}});
}

// The sleeve is round, so the side matters only for the gem, which has to face away from the body.
void DrawBracer(GearShape& s, const ChestLook& look, float side) {
    const glm::vec3 at{0.0f, Data.bracerRise, 0.0f};
    s.lit.Lathe(Ring(Data.bracerTop, Data.bracerBottom, Data.bracerLength, look.main, 10),
                {.position = at});
    // Picks the radius that belongs to each end: 0.116 at the bottom, at height -0.02, and 0.1 at
    // the top, at 0.16. If Ring's radii change, these follow.
    for (const float end : {-0.5f, 0.5f})
        s.lit.Torus({.majorRadius = end < 0 ? Data.bracerBottom : Data.bracerTop,
                     .minorRadius = Data.thinRim,
                     .segments = 10,
                     .sides = Coarse,
                     .color = look.trim},
                    {.position = at + glm::vec3(0.0f, end * Data.bracerLength, 0.0f)});
    // Placed at the wider bottom radius although it sits halfway up, where the sleeve is about
    // 0.108, so it stands a little out of the surface.
    if (Has(look.gem))
        Gem(Has(look.glow) ? s.glow : s.lit, at + glm::vec3(side * Data.bracerBottom, 0.0f, 0.0f),
            Data.bracerGem, look.gem, {0.0f, Upright, 0.0f});
}

// A template of one of the look's pieces.
GearTemplate Piece(const ChestLook& look, Slot slot, std::function<void(GearShape&)> draw) {
    // The callback is moved in because it carries a whole copy of the look.
    return {GearTemplateId(look.id, slot), std::move(draw), std::nullopt};
}

} // namespace

// For each look the order is torso, belly, then shoulder, arm and wrist on the right, and the same
// on the left. A part the look lacks gets no template at all, rather than an empty one.
std::vector<GearTemplate> ChestGearTemplates() {
    std::vector<GearTemplate> templates;
    for (const ChestLook& look : Data.looks) {
        // Lists the features that call for a torso piece. A patch or gem alone does not count, so
        // it appears only along with one of these. A new feature in DrawTorso has to be added
        // here, or a look with nothing else would lose it.
        const bool torso = look.plate || look.strap || look.scarf || look.collar || look.cape ||
                           look.wings || look.buttons > 0;
        // The callbacks capture the look by value, so they do not depend on the loop's reference
        // and can be run at any later time.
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
        // Ties each side's sign to its three slots, so a piece cannot be drawn for one side and
        // hung on the other.
        for (const Side& p : {Side{1.0f, Slot::RightShoulder, Slot::RightArm, Slot::RightWrist},
                              Side{-1.0f, Slot::LeftShoulder, Slot::LeftArm, Slot::LeftWrist}}) {
            // A local copy lets the callbacks capture just the number, not the loop's reference
            // into a temporary list.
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
