/*
 * Builds the meshes for everything worn on the head. A look names a shape, colours and options;
 * one constant block holds the proportions that looks share, along with the list of looks.
 * HeadGearTemplates turns that list into templates whose draw callbacks run later, and DrawHead
 * passes a look to the routine for its shape. Those routines fill a GearShape, which has lit
 * parts, glowing parts and a glowing part that spins on its own. They draw in nested poses, so a
 * push on a mesh builder must be matched by a pop on that same builder.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/trigonometric.hpp>

#include "scenes/prefabs/GearParts.h"
#include "scenes/prefabs/GearPrefabs.h"

namespace pombel {

namespace {

// What sits on the head.
enum class HeadShape { Band, Hat, Helm, Crown };

// One head look, hung on the Head point (the head's centre; the face looks
// along +z, the eyes just above the centre line).
struct HeadLook {
    // The table of looks uses designated initializers, which C++ accepts only in declaration
    // order, so moving a field here means reordering the entries that set it. A field left out of
    // an entry keeps the default given here.
    const char* id = "";
    HeadShape shape = HeadShape::Band;
    glm::vec4 main = Palette.clothCream;
    glm::vec4 trim = Palette.clothBlue; // bands, rims
    // Hat stars and the velvet of a crown are skipped when this is none. Ears, horns, plumes,
    // feathers and goggle frames use it unchecked, so a look with one of those must set it.
    glm::vec4 accent = Palette.none;    // ears, horns, plumes, feathers, goggles
    // Read by hats, for the stone on the band, and by crowns without a glow, for the stones on the
    // points and in front. Bands and helms ignore it.
    glm::vec4 gem = Palette.none;
    // On a visored helm this lights the slits. On a crown it turns the points into rays, drops the
    // gems and colours the halo. Bands and hats ignore it.
    glm::vec4 glow = Palette.none;
    float height = 0.28f;  // hat crowns, crown points
    // Zero leaves the brim off altogether, as on the chef's hat.
    float brim = 0.0f;     // hats: brim radius
    // Also the switch between the two kinds of crown: any nonzero value gives a pointed one built
    // in steps, zero a single flat-topped piece. Negative values bend it backwards.
    float lean = 0.0f;     // hats: degrees the crown bends back over its height
    // On a helm a count above zero also selects the big swept-back horns, so adding spikes changes
    // the horns too.
    int points = 0;        // crowns: points; helms: crest spikes
    bool cap = false;      // bands: cloth over the top of the head
    bool tails = false;    // bands: a knot with tails at the back
    bool ears = false;     // bands: a pair of pointed ears
    bool puff = false;     // hats: a puffed top
    bool upturned = false; // hats: the brim turns up all round
    bool feather = false;  // hats
    bool horns = false;    // helms
    bool noseGuard = false;
    bool visor = false;   // helms: closed over the eyes, with a slit
    bool goggles = false; // helms: goggles on the brow and ear flaps
    bool plume = false;   // helms: a crest along the top
    // Coloured with the glow without a check, so a look with a halo needs a glow as well.
    bool halo = false;    // crowns: a turning ring above
};

// Every head piece's proportions and look, in one place. Heights are from
// the head's centre; the head's radius is 0.42 with hair to about 0.46.
struct HeadData {
    // A few wide parts add to this: flat brims use 4 more segments and the halo 6 more, as their
    // larger circles would show corners sooner.
    int round = 14; // segments of round parts

    // Bands.
    float bandHeight = 0.19f;
    // To the middle of the band's tube. The outside is at 0.39 + 0.05 = 0.44 at the sides, and the
    // z scale of 1.08 takes it to about 0.475 at the front.
    float bandRadius = 0.39f;
    float bandThickness = 0.05f;
    glm::vec3 bandScale{1.0f, 1.5f, 1.08f};
    float bandBack = -0.01f;
    // The stripe's tube is centred at 0.39 + 0.05 * 0.75 = 0.4275 and is 0.02 thick, so it reaches
    // 0.4475. That is 0.0075 beyond the band; with smaller values here or below, the stripe sinks
    // into the band.
    float stripeOut = 0.75f; // of the band's thickness
    float stripeThickness = 0.4f;
    float capRadius = 0.47f;
    glm::vec3 capCentre{0.0f, 0.0f, -0.04f};
    // Negative stops a dome above its equator, positive carries it below. Here the edge is 0.47 *
    // sin(11.4) = 0.093 above the cap's centre.
    float capLowest = -11.4f; // degrees: the cap stops at the band
    glm::vec3 knot{0.0f, 0.2f, -0.41f};
    float knotRadius = 0.07f;
    glm::vec3 tail{0.09f, 0.2f, 0.03f};
    glm::vec3 tailAt{0.06f, -0.11f, -0.02f}; // from the knot, mirrored
    glm::vec3 tailTurn{15.0f, 0.0f, 25.0f};
    glm::vec3 ear{0.27f, 0.45f, -0.02f}; // the right one
    float earLean = 24.0f;
    float earDepth = 0.5f;
    float earRadius = 0.16f;
    float earHeight = 0.3f;
    float innerEar = 0.63f; // of the ear
    glm::vec3 innerEarAt{0.0f, -0.03f, 0.07f};

    // Hats.
    float hatBase = 0.25f;
    // Turns the whole hat, and is applied once more to the stars so that they lie back along the
    // sloping crown.
    float hatTilt = -8.0f; // degrees back
    // Crowns sit at this offset too, so a change moves both hats and crowns.
    float hatBack = -0.02f;
    // Shared by the foot of the crown, the inner edge of an upturned brim, the band, its gem and
    // the feather's badge, which keeps them touching when the value changes.
    float hatBottom = 0.36f;
    // For flat-topped hats; pointed ones taper from hatBottom to nothing instead.
    float hatTop = 0.3f;
    float brimThickness = 0.035f;
    float upturnRise = 0.13f; // how high an upturned brim's edge stands
    // The profile must run inwards from the edge to hatBottom, so brim * 0.8 has to stay above
    // 0.36. The pirate hat gives 0.58 * 0.8 = 0.464; a brim of 0.45 or less would fold back on
    // itself.
    float upturnInner = 0.8f; // where it starts to rise, of the brim
    float upturnDepth = 0.85f;
    float upturnRim = 0.025f;
    // More steps give a smoother bend without changing the size, because height and lean are both
    // divided by this number.
    int pointedSteps = 4;
    float hatBand = 0.07f;
    float hatBandAt = 0.045f;
    float hatGem = 0.05f;
    float puffRadius = 0.17f;
    float puffTop = 0.2f;
    float puffRise = 0.06f;
    int puffs = 5;
    float hatStar = 0.06f;
    float hatStarSpacing = 0.12f;
    glm::vec3 hatStarsAt{-0.12f, 0.15f, 0.29f};
    glm::vec3 feather{0.3f, 0.2f, -0.05f};
    // Half extents rather than a factor on some other size, since the feather is a sphere of
    // radius 1 stretched by these.
    glm::vec3 featherScale{0.045f, 0.24f, 0.02f};
    float featherLean = -35.0f;
    float badgeRadius = 0.055f;

    // Helms.
    float helmRadius = 0.5f;
    // Scales the dome's y alone, so whatever is placed on the shell by height has to include it,
    // as the rim, the slits and the crest do.
    float helmRise = 1.1f; // taller than round, so the hair's tuft stays inside
    glm::vec3 helmCentre{0.0f, 0.05f, -0.05f};
    // The edge is 0.5 * sin(16) * 1.1 = 0.152 above the helm's centre, or about 0.20 above the
    // head's.
    float openHelm = -16.0f; // degrees: an open helm stops above the eyes
    // The same sum with 8 gives 0.077 below the helm's centre, about 0.03 below the head's, so the
    // slits at 0.04 fall on the shell.
    float closedHelm = 8.0f; // a visored one comes down past them
    float rimThickness = 0.035f;
    // Measured from the head's centre, unlike the lens and flap positions; DrawHelm converts it.
    // It has to stay within 0.55 of the helm's centre in height, or the square root that finds the
    // surface goes negative.
    float visorHeight = 0.04f; // the slit, at eye level
    glm::vec3 slit{0.14f, 0.035f, 0.04f};
    float slitApart = 0.12f;
    float slitTurn = 16.0f;
    glm::vec3 noseGuard{0.06f, 0.2f, 0.04f};
    float noseDrop = 0.06f;
    glm::vec3 lens{0.14f, 0.3f, 0.39f}; // the right one, from the helm's centre
    float lensRadius = 0.075f;
    float lensTilt = 70.0f;
    glm::vec3 flap{0.44f, -0.06f, 0.04f};
    float flapRadius = 0.13f;
    glm::vec3 flapScale{0.5f, 1.0f, 0.9f};
    float hornTurn = 70.0f; // degrees from upright: out sideways, a little up
    // Together with hornOut this puts the attachment point about nine tenths of the way from the
    // centre to the shell, so the horn's root is buried and no gap shows.
    float hornUp = 0.35f;   // of the helm's radius
    float hornOut = 0.85f;
    float hornLength = 0.42f;
    float hornRadius = 0.1f;
    float hornCurl = 60.0f;
    float bigHornLength = 0.45f; // a crested helm's horns sweep back
    float bigHornRadius = 0.09f;
    float bigHornCurl = -70.0f;
    float bigHornTilt = -30.0f;
    int hornSteps = 4;
    float crestFrom = 60.0f; // plumes and crest spikes run over the top, front to back
    // Plumes take this step as it is and spikes one and a half times it, so six plumes end at 160
    // degrees and four spikes at 150.
    float crestStep = 20.0f;
    float crestOut = 0.06f;
    float plumeRadius = 0.09f;
    glm::vec3 plumeScale{0.55f, 1.5f, 1.0f};
    int plumes = 6;
    float spikeRadius = 0.06f;
    float spikeHeight = 0.18f;

    // Crowns.
    float crownBase = 0.29f;
    float crownTilt = -6.0f;
    float crownRadius = 0.36f;
    float crownFlare = 1.04f; // wider at the top
    float crownBand = 0.11f;
    float crownRim = 0.03f;
    float velvet = 0.97f; // the cap inside, of the crown's radius
    float velvetLowest = -10.0f;
    float velvetRise = 0.6f;
    float pointRadius = 0.055f;
    float pointLean = 8.0f;
    float pointDepth = 0.5f;
    // An even number of points keeps the turn of long and short going right round; with an odd
    // number two long rays would meet at the front.
    float shortRay = 0.6f; // every other ray of a radiant crown
    float pointGem = 0.035f;
    float frontGem = 0.05f;
    float haloHeight = 0.72f;
    float haloBack = -0.05f;
    float haloRadius = 0.3f;
    float haloThickness = 0.028f;
    float haloSpin = 60.0f;
    float haloStar = 0.07f;
    int haloStars = 4;

    // Templates come out in this order, one for each entry. A new look needs only an entry here
    // unless it wants a part that no draw routine knows.
    std::vector<HeadLook> looks{
        // Default: a plain sweatband.
        {.id = "head_default", .main = Palette.clothCream, .trim = Palette.clothBlue},
        // Common: cloth and straw.
        {.id = "head_straw_hat",
         .shape = HeadShape::Hat,
         .main = Palette.straw,
         .trim = Palette.clothRed,
         .height = 0.36f,
         .brim = 0.66f},
        {.id = "head_bandana",
         .main = Palette.clothRed,
         .trim = Palette.clothRed,
         .accent = Palette.clothCream,
         .cap = true,
         .tails = true},
        {.id = "head_cat_ears",
         .main = Palette.wool,
         .trim = Palette.wool,
         .accent = Palette.clothCream,
         .ears = true},
        // Uncommon.
        {.id = "head_chef_hat",
         .shape = HeadShape::Hat,
         .main = Palette.white,
         .trim = Palette.clothCream,
         .height = 0.32f,
         .puff = true},
        {.id = "head_aviator_cap",
         .shape = HeadShape::Helm,
         .main = Palette.leather,
         .trim = Palette.fur,
         .accent = Palette.bronze,
         .goggles = true},
        {.id = "head_viking_helm",
         .shape = HeadShape::Helm,
         .main = Palette.iron,
         .trim = Palette.bronze,
         .accent = Palette.horn,
         .horns = true,
         .noseGuard = true},
        // Rare.
        {.id = "head_knight_helm",
         .shape = HeadShape::Helm,
         .main = Palette.steel,
         .trim = Palette.brass,
         .accent = Palette.crimson,
         .visor = true,
         .plume = true},
        {.id = "head_pirate_hat",
         .shape = HeadShape::Hat,
         .main = Palette.ink,
         .trim = Palette.brass,
         .accent = Palette.crimson,
         .height = 0.36f,
         .brim = 0.58f,
         .upturned = true,
         .feather = true},
        // Epic.
        {.id = "head_wizard_hat",
         .shape = HeadShape::Hat,
         .main = Palette.royalPurple,
         .trim = Palette.gold,
         .accent = Palette.gold,
         .gem = Palette.amethyst,
         .height = 0.62f,
         .brim = 0.62f,
         .lean = -38.0f},
        {.id = "head_royal_crown",
         .shape = HeadShape::Crown,
         .main = Palette.gold,
         .trim = Palette.pearl,
         .accent = Palette.velvet,
         .gem = Palette.ruby,
         .height = 0.17f,
         .points = 5},
        // Legendary: glowing.
        {.id = "head_sun_crown",
         .shape = HeadShape::Crown,
         .main = Palette.gold,
         .trim = Palette.gold,
         .gem = Palette.starGlow,
         .glow = Palette.starGlow,
         .height = 0.26f,
         .points = 8,
         .halo = true},
        {.id = "head_dragon_helm",
         .shape = HeadShape::Helm,
         .main = Palette.dragonRed,
         .trim = Palette.gold,
         .accent = Palette.obsidian,
         .glow = Palette.fireGlow,
         .points = 4,
         .horns = true,
         .visor = true},
    };
};

// A const object with no initializer compiles here because every member above has a default. The
// unnamed namespace keeps this Data apart from the one of the same name for the legs.
const HeadData Data;

constexpr int Coarse = 4; // sides of thin rings, faces of flat cones
constexpr int SmallSegments = 6;
constexpr int SmallRings = 4;

// Draws cap, band, stripe, tails and ears straight in the head's own frame, with a pose pushed for
// the inner ears alone. The band and stripe are drawn for each look of this shape, so the bandana
// and cat ears are built round them.
void DrawBand(GearShape& s, const HeadLook& look) {
    if (look.cap)
        s.lit.Lathe(Dome(Data.capRadius, Data.capLowest, 5, look.main, Data.round),
                    {.position = Data.capCentre});
    // The band and its stripe share this centre and the same z scale, so the stripe follows the
    // oval. The stripe leaves out the band's y stretch of 1.5, which keeps it narrow.
    const glm::vec3 band{0.0f, Data.bandHeight, Data.bandBack};
    s.lit.Torus({.majorRadius = Data.bandRadius,
                 .minorRadius = Data.bandThickness,
                 .segments = Data.round,
                 .sides = 5,
                 .color = look.main},
                {.position = band, .scale = Data.bandScale});
    // A stripe round the band's middle.
    s.lit.Torus({.majorRadius = Data.bandRadius + Data.bandThickness * Data.stripeOut,
                 .minorRadius = Data.bandThickness * Data.stripeThickness,
                 .segments = Data.round,
                 .sides = Coarse,
                 .color = look.trim},
                {.position = band, .scale = {1.0f, 1.0f, Data.bandScale.z}});
    if (look.tails) {
        s.lit.Sphere({.radius = Data.knotRadius,
                      .segments = SmallSegments,
                      .rings = SmallRings,
                      .color = look.main},
                     {.position = Data.knot});
        for (const float side : {-1.0f, 1.0f}) {
            // Mirrors a position across the middle by negating x. The matching turn negates z, so
            // the tails splay 25 degrees to either side; the y turn is zero and needs no flip.
            const glm::vec3 flip{side, 1.0f, 1.0f};
            s.lit.Box({.size = Data.tail, .color = look.main},
                      {.position = Data.knot + Data.tailAt * flip,
                       .rotation = Data.tailTurn * glm::vec3(1.0f, 1.0f, side)});
        }
    }
    if (look.ears) {
        for (const float side : {-1.0f, 1.0f}) {
            // A negative turn about z tips the top towards +x, so -side makes both ears lean
            // outwards.
            const MeshPose ear{.position = Data.ear * glm::vec3(side, 1.0f, 1.0f),
                               .rotation = {0.0f, 0.0f, -side * Data.earLean},
                               .scale = {1.0f, 1.0f, Data.earDepth}};
            s.lit.Cone({.radius = Data.earRadius,
                        .height = Data.earHeight,
                        .segments = Coarse,
                        .color = look.main},
                       ear);
            // The inner ear is placed in the ear's own frame, so it follows the lean and the
            // flattening without sums of its own. Its forward offset of 0.07 is halved by the
            // depth scale to 0.035.
            s.lit.PushPose(ear);
            s.lit.Cone({.radius = Data.earRadius * Data.innerEar,
                        .height = Data.earHeight * Data.innerEar,
                        .segments = Coarse,
                        .color = look.accent},
                       {.position = Data.innerEarAt});
            s.lit.PopTransform();
        }
    }
}

// Expects the hat's pose to be pushed already, with y = 0 at the foot of the crown. The caller
// checks that the brim has a radius.
void DrawBrim(GearShape& s, const HeadLook& look) {
    if (!look.upturned) {
        s.lit.Cylinder({.radius = look.brim,
                        .height = Data.brimThickness,
                        .segments = Data.round + 4,
                        .color = look.main});
        return;
    }
    // A bowl of a brim whose edge rises all round, seen from above as well
    // as from below: both faces.
    const MeshPose oval{.scale = {1.0f, 1.0f, Data.upturnDepth}};
    // Listed from the raised outer edge inwards. For the pirate hat the points are (0.58, 0.13),
    // (0.464, 0.0175) and (0.36, -0.0105), so the inner edge ends at the foot of the crown.
    LatheDef brim{.profile = {{look.brim, Data.upturnRise},
                              {look.brim * Data.upturnInner, Data.brimThickness * 0.5f},
                              {Data.hatBottom, -Data.brimThickness * 0.3f}},
                  .segments = Data.round,
                  .color = look.main};
    s.lit.Lathe(brim, oval);
    // The order of a profile decides which way its surface faces, so running the same points
    // backwards gives the other side.
    std::reverse(brim.profile.begin(), brim.profile.end());
    s.lit.Lathe(brim, oval);
    s.lit.Torus({.majorRadius = look.brim,
                 .minorRadius = Data.upturnRim,
                 .segments = Data.round,
                 .sides = Coarse,
                 .color = look.trim},
                {.position = {0.0f, Data.upturnRise, 0.0f}, .scale = oval.scale});
}

// Works in a frame at the foot of the hat, tilted back. The crown is stacked in nested poses that
// are all popped before the puffs, band, stars and feather, so those are placed from the foot and
// don't follow the bend.
void DrawHat(GearShape& s, const HeadLook& look) {
    s.lit.PushPose(
        {.position = {0.0f, Data.hatBase, Data.hatBack}, .rotation = {Data.hatTilt, 0, 0}});
    if (look.brim > 0.0f) DrawBrim(s, look);
    // The crown, in steps that bend back for a tall pointed hat.
    const bool pointed = look.lean != 0.0f;
    const int steps = pointed ? Data.pointedSteps : 1;
    // The wizard hat has 0.62 / 4 = 0.155 for each piece and bends -38 / 4 = -9.5 degrees at each
    // joint.
    const float piece = look.height / static_cast<float>(steps);
    float bottom = Data.hatBottom;
    for (int i = 0; i < steps; ++i) {
        const float t = static_cast<float>(i + 1) / static_cast<float>(steps);
        // A pointed crown narrows evenly to zero: with a bottom of 0.36 the tops are 0.27, 0.18,
        // 0.09 and 0.
        const float top = pointed ? Data.hatBottom * (1.0f - t) : Data.hatTop;
        LatheDef crown = Ring(top, bottom, piece, look.main, Data.round);
        // Closed on top, unless the puffs close it.
        if (!(look.puff && i == steps - 1))
            crown.profile.insert(crown.profile.begin(), {0.0f, piece * 0.5f});
        s.lit.Lathe(crown, {.position = {0.0f, piece * 0.5f, 0.0f}});
        // Moves the origin to the top of this piece and bends there, so the next piece starts
        // where this one ended. The pose stays pushed, even after the last piece.
        s.lit.PushPose({.position = {0.0f, piece, 0.0f},
                        .rotation = {look.lean / static_cast<float>(steps), 0, 0}});
        // The next piece must begin as wide as this one ended, or the crown would show a step.
        bottom = top;
    }
    // One pop for each piece brings back the hat's own frame; a different count would misplace
    // everything drawn after it.
    for (int i = 0; i < steps; ++i)
        s.lit.PopTransform();
    if (look.puff) {
        // Five spheres of radius 0.17 on a circle of radius 0.17 have centres 0.2 apart, so they
        // overlap into one cloud. They reach 0.34 out, past the crown's top radius of 0.3, and
        // hide its open end.
        for (int i = 0; i < Data.puffs; ++i) {
            const float angle =
                glm::radians(360.0f * static_cast<float>(i) / static_cast<float>(Data.puffs));
            s.lit.Sphere(
                {.radius = Data.puffRadius, .segments = 8, .rings = 5, .color = look.main},
                {.position = {Data.puffRadius * std::cos(angle), look.height + Data.puffRise,
                              Data.puffRadius * std::sin(angle)}});
        }
        // Fills the hole in the middle of the circle and rises above it, for a rounded top.
        s.lit.Sphere({.radius = Data.puffTop, .segments = 8, .rings = 5, .color = look.main},
                     {.position = {0.0f, look.height + Data.puffRise * 2.0f, 0.0f}});
    }
    // The band round the crown's foot, with its gem in front.
    s.lit.Lathe(Ring(Data.hatBottom, Data.hatBottom, Data.hatBand, look.trim, Data.round),
                {.position = {0.0f, Data.hatBandAt, 0.0f}, .scale = {1.02f, 1.0f, 1.02f}});
    if (Has(look.gem))
        Gem(s.lit, {0.0f, Data.hatBandAt, Data.hatBottom * 1.03f}, Data.hatGem, look.gem);
    // Three stars in a shallow arch: x is -0.12, 0 and 0.12, with the middle one lifted by 0.06.
    if (pointed && Has(look.accent)) {
        for (int i = 0; i < 3; ++i)
            s.lit.Star({.points = 5,
                        .outerRadius = Data.hatStar,
                        .innerRadius = Data.hatStar * 0.4f,
                        .thickness = Data.hatStar * 0.33f,
                        .color = look.accent},
                       {.position = Data.hatStarsAt +
                                    glm::vec3(Data.hatStarSpacing * static_cast<float>(i),
                                              Data.hatStar * static_cast<float>(i % 2), 0.0f),
                        .rotation = {Data.hatTilt, 0.0f, 0.0f}});
    }
    if (look.feather) {
        s.lit.Sphere(
            {.radius = 1.0f, .segments = SmallSegments, .rings = SmallRings, .color = look.accent},
            {.position = Data.feather,
             .rotation = {0.0f, 0.0f, Data.featherLean},
             .scale = Data.featherScale});
        // A brooch on the front of the hat that comes with the feather. Its pearl colour is fixed
        // and isn't taken from the look.
        s.lit.Sphere({.radius = Data.badgeRadius,
                      .segments = SmallSegments,
                      .rings = SmallRings,
                      .color = Palette.pearl},
                     {.position = {0.0f, Data.hatBandAt * 2.0f, Data.hatBottom * 0.9f}});
    }
    s.lit.PopTransform();
}

// Draws the shell and then its options, all measured from the helm's centre. The open or closed
// shape sets the height of the rim, and the nose guard hangs from that.
void DrawHelm(GearShape& s, const HeadLook& look) {
    const float lowest = look.visor ? Data.closedHelm : Data.openHelm;
    const float r = Data.helmRadius;
    // The same pose goes on both builders because the slits may be drawn in either. Both are
    // popped at the end, so an early return in between would leave them unbalanced.
    s.lit.PushPose({.position = Data.helmCentre});
    s.glow.PushPose({.position = Data.helmCentre});
    s.lit.Lathe(Dome(r, lowest, 6, look.main, Data.round), {.scale = {1.0f, Data.helmRise, 1.0f}});
    // The rim at the helm's lower edge.
    const float edge = glm::radians(-lowest);
    // The same point on the dome where the shell stops: the sine gives its height, stretched like
    // the shell, and the cosine below gives the ring's radius, about 0.48 for an open helm and
    // 0.495 for a closed one.
    const float rimY = r * std::sin(edge) * Data.helmRise;
    s.lit.Torus({.majorRadius = r * std::cos(edge),
                 .minorRadius = Data.rimThickness,
                 .segments = Data.round,
                 .sides = Coarse,
                 .color = look.trim},
                {.position = {0.0f, rimY, 0.0f}});
    // A point on the helm's surface over the top, `degrees` up from the front.
    const auto overTop = [r](float degrees) {
        const float a = glm::radians(degrees);
        // Slightly off the shell, 0.56 instead of 0.5. At 90 degrees this is straight above the
        // centre, and beyond 90 the cosine turns negative and the point moves to the back.
        const float out = r + Data.crestOut;
        return glm::vec3(0.0f, out * std::sin(a) * Data.helmRise, out * std::cos(a));
    };
    if (look.visor) {
        // From the head's centre to the helm's: 0.04 - 0.05 = -0.01.
        const float slitY = Data.visorHeight - Data.helmCentre.y;
        // Solves the shell's outline for z at the slit's height, undoing the stretch first, which
        // gives almost exactly 0.5. That holds at x = 0; at 0.12 to the side the shell has curved
        // back to about 0.485, so the slits stand out a little and stay visible.
        const float slitZ = std::sqrt(r * r - slitY * slitY / (Data.helmRise * Data.helmRise));
        const bool glowing = Has(look.glow);
        for (const float side : {-1.0f, 1.0f})
            (glowing ? s.glow : s.lit)
                .Box({.size = Data.slit, .color = glowing ? look.glow : Palette.ink},
                     {.position = {side * Data.slitApart, slitY, slitZ - Data.slit.z * 0.5f},
                      .rotation = {0.0f, side * Data.slitTurn, 0.0f}});
    }
    if (look.noseGuard)
        s.lit.Box({.size = Data.noseGuard, .color = look.trim},
                  {.position = {0.0f, rimY - Data.noseDrop, r - Data.noseGuard.z * 0.5f}});
    if (look.goggles) {
        for (const float side : {-1.0f, 1.0f}) {
            // The frame and the glass share this pose. A turn of 70 degrees about x brings their
            // upright axis forward, so they face ahead and a little up from the brow.
            const MeshPose lens{.position = Data.lens * glm::vec3(side, 1.0f, 1.0f),
                                .rotation = {Data.lensTilt, 0.0f, 0.0f}};
            s.lit.Torus({.majorRadius = Data.lensRadius,
                         .minorRadius = Data.lensRadius / 3.0f,
                         .segments = 8,
                         .sides = Coarse,
                         .color = look.accent},
                        lens);
            s.lit.Cylinder({.radius = Data.lensRadius,
                            .height = Data.lensRadius / 4.0f,
                            .segments = 8,
                            .color = Palette.clothBlue},
                           lens);
            // Fur-lined flaps over the ears.
            s.lit.Sphere(
                {.radius = Data.flapRadius, .segments = 8, .rings = 5, .color = look.trim},
                {.position = Data.flap * glm::vec3(side, 1.0f, 1.0f), .scale = Data.flapScale});
        }
    }
    if (look.horns) {
        // A crested helm's horns are big and sweep back; plain ones curl up.
        const bool big = look.points > 0;
        // Position and sideways turn are mirrored by side, while the backward tilt and the curl
        // are the same for both.
        for (const float side : {-1.0f, 1.0f})
            Horn(s.lit,
                 {.position = {side * r * Data.hornOut, r * Data.hornUp, 0.0f},
                  .rotation = {big ? Data.bigHornTilt : 0.0f, 0.0f, -side * Data.hornTurn}},
                 big ? Data.bigHornLength : Data.hornLength,
                 big ? Data.bigHornRadius : Data.hornRadius, big ? Data.bigHornCurl : Data.hornCurl,
                 Data.hornSteps, look.accent);
    }
    if (look.plume) {
        for (int i = 0; i < Data.plumes; ++i) {
            // Runs 60, 80, 100 and so on to 160. The turn of 90 - degrees points each plume
            // straight out from the shell: 30 degrees forward at the first, 70 back at the last.
            const float degrees = Data.crestFrom + Data.crestStep * static_cast<float>(i);
            s.lit.Sphere({.radius = Data.plumeRadius,
                          .segments = SmallSegments,
                          .rings = SmallRings,
                          .color = look.accent},
                         {.position = overTop(degrees),
                          .rotation = {90.0f - degrees, 0.0f, 0.0f},
                          .scale = Data.plumeScale});
        }
    }
    // Spikes stand at 60, 90, 120 and 150 degrees for four points. The spacing doesn't shrink with
    // the count, so more spikes run further down the back.
    for (int i = 0; i < look.points; ++i) {
        const float degrees = Data.crestFrom + 1.5f * Data.crestStep * static_cast<float>(i);
        s.lit.Cone({.radius = Data.spikeRadius,
                    .height = Data.spikeHeight,
                    .segments = Coarse,
                    .color = look.trim},
                   {.position = overTop(degrees), .rotation = {90.0f - degrees, 0.0f, 0.0f}});
    }
    s.lit.PopTransform();
    s.glow.PopTransform();
}

// Draws the circlet in a tilted frame, then the halo outside it. The halo goes into the spinning
// part, which has its own position, so the circlet's poses are popped before it.
void DrawCrown(GearShape& s, const HeadLook& look) {
    const MeshPose seat{.position = {0.0f, Data.crownBase, Data.hatBack},
                        .rotation = {Data.crownTilt, 0, 0}};
    s.lit.PushPose(seat);
    s.glow.PushPose(seat);
    // Radius at the foot of the circlet; the top is r * 1.04 = 0.374. The velvet dome ends about
    // 0.036 up, below the band's top at 0.055, so its edge stays hidden inside.
    const float r = Data.crownRadius;
    if (Has(look.accent))
        s.lit.Lathe(Dome(r * Data.velvet, Data.velvetLowest, 4, look.accent, Data.round),
                    {.scale = {1.0f, Data.velvetRise, 1.0f}});
    s.lit.Lathe(Ring(r * Data.crownFlare, r, Data.crownBand, look.main, Data.round));
    s.lit.Torus({.majorRadius = r,
                 .minorRadius = Data.crownRim,
                 .segments = Data.round,
                 .sides = Coarse,
                 .color = look.trim},
                {.position = {0.0f, -Data.crownBand * 0.5f, 0.0f}});
    // A radiant crown's points are glowing rays, long and short in turn.
    const bool rays = Has(look.glow);
    for (int i = 0; i < look.points; ++i) {
        // Starting at 90 degrees puts the first point at +z, over the face. With no points the
        // loop doesn't run, so there is no division by zero.
        const float a =
            glm::radians(90.0f + 360.0f * static_cast<float>(i) / static_cast<float>(look.points));
        const glm::vec3 at{r * Data.crownFlare * std::cos(a), Data.crownBand * 0.5f,
                           r * Data.crownFlare * std::sin(a)};
        // Odd rays are the short ones: on the sun crown 0.26 * 0.6 = 0.156 against 0.26.
        const float tall = rays && i % 2 == 1 ? look.height * Data.shortRay : look.height;
        // Points lean out a little, like a real crown's.
        const MeshPose point{.position = at + glm::vec3(0.0f, tall * 0.5f, 0.0f),
                             .rotation = {0.0f, 90.0f - glm::degrees(a), 0.0f}};
        MeshBuilder& b = rays ? s.glow : s.lit;
        // The pushed pose turns local +z outwards, and the cone then leans about its own x. That
        // way one lean angle tips every point away from the middle, wherever it stands.
        b.PushPose(point);
        b.Cone({.radius = Data.pointRadius,
                .height = tall,
                .segments = Coarse,
                .color = rays ? look.glow : look.main},
               {.rotation = {Data.pointLean, 0.0f, 0.0f}, .scale = {1.0f, 1.0f, Data.pointDepth}});
        b.PopTransform();
        if (Has(look.gem) && !rays)
            Gem(s.lit, at + glm::vec3(0.0f, tall, 0.0f), Data.pointGem, look.gem);
    }
    // The front stone sits at the middle of the band's height, below the first point.
    if (Has(look.gem) && !rays)
        Gem(s.lit, {0.0f, 0.0f, r * Data.crownFlare}, Data.frontGem, look.gem);
    s.lit.PopTransform();
    s.glow.PopTransform();
    // Both builders are back in balance here, which makes this return harmless for what is drawn
    // next.
    if (!look.halo) return;
    // Measured from the head's centre, not from the circlet. A GearShape is given one spin
    // position and speed, so the ring and its stars turn together.
    s.spinPosition = {0.0f, Data.haloHeight, Data.haloBack};
    s.spinSpeed = Data.haloSpin;
    s.spinGlow.Torus({.majorRadius = Data.haloRadius,
                      .minorRadius = Data.haloThickness,
                      .segments = Data.round + 6,
                      .sides = Coarse,
                      .color = look.glow});
    for (int i = 0; i < Data.haloStars; ++i) {
        const float a =
            glm::radians(360.0f * static_cast<float>(i) / static_cast<float>(Data.haloStars));
        s.spinGlow.Star(
            {.points = 4,
             .outerRadius = Data.haloStar,
             .innerRadius = Data.haloStar * 0.36f,
             .thickness = Data.haloThickness,
             .color = look.glow},
            {.position = {Data.haloRadius * std::cos(a), 0.0f, Data.haloRadius * std::sin(a)}});
    }
}

void DrawHead(GearShape& s, const HeadLook& look) {
    // There is no default case: a new shape without a case here would draw nothing.
    switch (look.shape) {
    case HeadShape::Band:
        DrawBand(s, look);
        break;
    case HeadShape::Hat:
        DrawHat(s, look);
        break;
    case HeadShape::Helm:
        DrawHelm(s, look);
        break;
    case HeadShape::Crown:
        DrawCrown(s, look);
        break;
    }
}

} // namespace

// Makes one template for each look, all for the head slot. The callback keeps its own copy of the
// look, and nothing is drawn until it is called with a shape to fill.
std::vector<GearTemplate> HeadGearTemplates() {
    std::vector<GearTemplate> templates;
    for (const HeadLook& look : Data.looks)
        templates.push_back({GearTemplateId(look.id, EquipmentSlot::Head),
                             [look](GearShape& s) { DrawHead(s, look); }, std::nullopt});
    return templates;
}

} // namespace pombel
