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
    const char* id = "";
    HeadShape shape = HeadShape::Band;
    glm::vec4 main = Palette.clothCream;
    glm::vec4 trim = Palette.clothBlue; // bands, rims
    glm::vec4 accent = Palette.none;    // ears, horns, plumes, feathers, goggles
    glm::vec4 gem = Palette.none;
    glm::vec4 glow = Palette.none;
    float height = 0.28f;  // hat crowns, crown points
    float brim = 0.0f;     // hats: brim radius
    float lean = 0.0f;     // hats: degrees the crown bends back over its height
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
    bool halo = false;    // crowns: a turning ring above
};

// Every head piece's proportions and look, in one place. Heights are from
// the head's centre; the head's radius is 0.42 with hair to about 0.46.
struct HeadData {
    float bandHeight = 0.19f;
    float bandRadius = 0.39f;
    float bandThickness = 0.05f;
    glm::vec3 knot{0.0f, 0.2f, -0.41f};
    float capRadius = 0.47f;
    glm::vec3 capCentre{0.0f, 0.0f, -0.04f};
    float hatBase = 0.25f;
    float hatTilt = -8.0f; // degrees back
    float hatBottom = 0.36f;
    float hatTop = 0.3f;
    float brimThickness = 0.035f;
    float helmRadius = 0.5f;
    float helmRise = 1.1f; // taller than round, so the hair's tuft stays inside
    glm::vec3 helmCentre{0.0f, 0.05f, -0.05f};
    float crestFrom = 60.0f; // plumes and crest spikes run over the top, front to back
    float crestStep = 20.0f;
    float openHelm = -16.0f;   // degrees: an open helm stops above the eyes
    float closedHelm = 8.0f;   // a visored one comes down past them
    float visorHeight = 0.04f; // the slit, at eye level
    float crownBase = 0.29f;
    float crownRadius = 0.36f;
    float crownBand = 0.11f;
    float haloHeight = 0.72f;
    float haloRadius = 0.3f;
    float haloSpin = 60.0f;
    int round = 14; // segments of round parts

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

const HeadData Data;

void DrawBand(GearShape& s, const HeadLook& look) {
    if (look.cap)
        s.lit.Lathe(Dome(Data.capRadius, -Data.bandHeight * 60.0f, 5, look.main, Data.round),
                    {.position = Data.capCentre});
    s.lit.Torus({.majorRadius = Data.bandRadius,
                 .minorRadius = Data.bandThickness,
                 .segments = Data.round,
                 .sides = 5,
                 .color = look.main},
                {.position = {0.0f, Data.bandHeight, -0.01f}, .scale = {1.0f, 1.5f, 1.08f}});
    // A stripe round the band's middle.
    s.lit.Torus({.majorRadius = Data.bandRadius + Data.bandThickness * 0.75f,
                 .minorRadius = Data.bandThickness * 0.4f,
                 .segments = Data.round,
                 .sides = 4,
                 .color = look.trim},
                {.position = {0.0f, Data.bandHeight, -0.01f}, .scale = {1.0f, 1.0f, 1.08f}});
    if (look.tails) {
        s.lit.Sphere({.radius = 0.07f, .segments = 6, .rings = 4, .color = look.main},
                     {.position = Data.knot});
        for (const float side : {-1.0f, 1.0f})
            s.lit.Box({.size = {0.09f, 0.2f, 0.03f}, .color = look.main},
                      {.position = Data.knot + glm::vec3(side * 0.06f, -0.11f, -0.02f),
                       .rotation = {15.0f, 0.0f, side * 25.0f}});
    }
    if (look.ears) {
        for (const float side : {-1.0f, 1.0f}) {
            const MeshPose ear{.position = {side * 0.27f, 0.45f, -0.02f},
                               .rotation = {0.0f, 0.0f, -side * 24.0f},
                               .scale = {1.0f, 1.0f, 0.5f}};
            s.lit.Cone({.radius = 0.16f, .height = 0.3f, .segments = 4, .color = look.main}, ear);
            s.lit.PushPose(ear);
            s.lit.Cone({.radius = 0.1f, .height = 0.2f, .segments = 4, .color = look.accent},
                       {.position = {0.0f, -0.03f, 0.07f}});
            s.lit.PopTransform();
        }
    }
}

void DrawHat(GearShape& s, const HeadLook& look) {
    s.lit.PushPose({.position = {0.0f, Data.hatBase, -0.02f}, .rotation = {Data.hatTilt, 0, 0}});
    if (look.brim > 0.0f) {
        if (look.upturned) {
            // A bowl of a brim whose edge rises all round.
            // Seen from above as well as from below: both faces.
            LatheDef brim{.profile = {{look.brim, 0.13f},
                                      {look.brim * 0.8f, 0.02f},
                                      {Data.hatBottom, -0.01f}},
                          .segments = Data.round,
                          .color = look.main};
            s.lit.Lathe(brim, {.scale = {1.0f, 1.0f, 0.85f}});
            std::reverse(brim.profile.begin(), brim.profile.end());
            s.lit.Lathe(brim, {.scale = {1.0f, 1.0f, 0.85f}});
            s.lit.Torus({.majorRadius = look.brim,
                         .minorRadius = 0.025f,
                         .segments = 12,
                         .sides = 4,
                         .color = look.trim},
                        {.position = {0.0f, 0.13f, 0.0f}, .scale = {1.0f, 1.0f, 0.85f}});
        } else {
            s.lit.Cylinder({.radius = look.brim,
                            .height = Data.brimThickness,
                            .segments = Data.round + 4,
                            .color = look.main});
        }
    }
    // The crown, in steps that bend back for a tall pointed hat.
    const bool pointed = look.lean != 0.0f;
    const int steps = pointed ? 4 : 1;
    const float piece = look.height / static_cast<float>(steps);
    float bottom = Data.hatBottom;
    for (int i = 0; i < steps; ++i) {
        const float t = static_cast<float>(i + 1) / static_cast<float>(steps);
        const float top = pointed ? Data.hatBottom * (1.0f - t) : Data.hatTop;
        const bool last = i == steps - 1;
        LatheDef crown = Ring(top, bottom, piece, look.main, Data.round);
        crown.profile.insert(crown.profile.begin(), {0.0f, piece * 0.5f});
        if (look.puff && last) crown.profile.erase(crown.profile.begin());
        s.lit.Lathe(crown, {.position = {0.0f, piece * 0.5f, 0.0f}});
        s.lit.PushPose({.position = {0.0f, piece, 0.0f},
                        .rotation = {look.lean / static_cast<float>(steps), 0, 0}});
        bottom = top;
    }
    for (int i = 0; i < steps; ++i)
        s.lit.PopTransform();
    if (look.puff) {
        for (int i = 0; i < 5; ++i) {
            const float angle = glm::radians(72.0f * static_cast<float>(i));
            s.lit.Sphere({.radius = 0.17f, .segments = 8, .rings = 5, .color = look.main},
                         {.position = {0.17f * std::cos(angle), look.height + 0.06f,
                                       0.17f * std::sin(angle)}});
        }
        s.lit.Sphere({.radius = 0.2f, .segments = 8, .rings = 5, .color = look.main},
                     {.position = {0.0f, look.height + 0.12f, 0.0f}});
    }
    // The band round the crown's foot, with its gem in front.
    s.lit.Lathe(Ring(Data.hatBottom * 0.99f, Data.hatBottom * 1.01f, 0.07f, look.trim, Data.round),
                {.position = {0.0f, 0.045f, 0.0f}, .scale = {1.02f, 1.0f, 1.02f}});
    if (Has(look.gem)) Gem(s.lit, {0.0f, 0.05f, Data.hatBottom + 0.01f}, 0.05f, look.gem);
    if (pointed && Has(look.accent)) {
        for (int i = 0; i < 3; ++i)
            s.lit.Star({.points = 5,
                        .outerRadius = 0.06f,
                        .innerRadius = 0.025f,
                        .thickness = 0.02f,
                        .color = look.accent},
                       {.position = {-0.12f + 0.12f * static_cast<float>(i),
                                     0.15f + 0.05f * static_cast<float>(i % 2), 0.29f},
                        .rotation = {-10.0f, 0.0f, 0.0f}});
    }
    if (look.feather) {
        s.lit.Sphere({.radius = 0.1f, .segments = 6, .rings = 4, .color = look.accent},
                     {.position = {0.3f, 0.2f, -0.05f},
                      .rotation = {0.0f, 0.0f, -35.0f},
                      .scale = {0.45f, 2.4f, 0.2f}});
        s.lit.Sphere({.radius = 0.055f, .segments = 6, .rings = 4, .color = Palette.pearl},
                     {.position = {0.0f, 0.1f, Data.hatBottom * 0.9f}});
    }
    s.lit.PopTransform();
}

void DrawHelm(GearShape& s, const HeadLook& look) {
    const float lowest = look.visor ? Data.closedHelm : Data.openHelm;
    const float r = Data.helmRadius;
    s.lit.PushPose({.position = Data.helmCentre});
    s.glow.PushPose({.position = Data.helmCentre});
    s.lit.Lathe(Dome(r, lowest, 6, look.main, Data.round), {.scale = {1.0f, Data.helmRise, 1.0f}});
    // The rim at the helm's lower edge.
    const float edge = glm::radians(-lowest);
    const float rimY = r * std::sin(edge) * Data.helmRise;
    // A point on the helm's surface over the top, `degrees` up from the front.
    const auto overTop = [r](float degrees, float out) {
        const float a = glm::radians(degrees);
        return glm::vec3(0.0f, (r + out) * std::sin(a) * Data.helmRise, (r + out) * std::cos(a));
    };
    s.lit.Torus({.majorRadius = r * std::cos(edge),
                 .minorRadius = 0.035f,
                 .segments = Data.round,
                 .sides = 4,
                 .color = look.trim},
                {.position = {0.0f, rimY, 0.0f}});
    if (look.visor) {
        const float slitY = Data.visorHeight - Data.helmCentre.y;
        const float slitZ = std::sqrt(r * r - slitY * slitY / (Data.helmRise * Data.helmRise));
        MeshBuilder& slit = Has(look.glow) ? s.glow : s.lit;
        for (const float side : {-1.0f, 1.0f})
            slit.Box(
                {.size = {0.14f, 0.035f, 0.04f}, .color = Has(look.glow) ? look.glow : Palette.ink},
                {.position = {side * 0.12f, Data.visorHeight, slitZ * 0.97f},
                 .rotation = {0.0f, side * 16.0f, 0.0f}});
    }
    if (look.noseGuard)
        s.lit.Box({.size = {0.06f, 0.2f, 0.04f}, .color = look.trim},
                  {.position = {0.0f, rimY - 0.06f, r * 0.96f}});
    if (look.goggles) {
        for (const float side : {-1.0f, 1.0f}) {
            const glm::vec3 lens{side * 0.14f, 0.3f, 0.39f};
            s.lit.Torus({.majorRadius = 0.075f,
                         .minorRadius = 0.025f,
                         .segments = 8,
                         .sides = 4,
                         .color = look.accent},
                        {.position = lens, .rotation = {70.0f, 0.0f, 0.0f}});
            s.lit.Cylinder(
                {.radius = 0.07f, .height = 0.02f, .segments = 8, .color = Palette.clothBlue},
                {.position = lens, .rotation = {70.0f, 0.0f, 0.0f}});
            // Fur-lined flaps over the ears.
            s.lit.Sphere({.radius = 0.13f, .segments = 8, .rings = 5, .color = look.trim},
                         {.position = {side * 0.44f, -0.06f, 0.04f}, .scale = {0.5f, 1.0f, 0.9f}});
        }
    }
    if (look.horns) {
        const bool big = look.points > 0;
        for (const float side : {-1.0f, 1.0f})
            Horn(s.lit,
                 {.position = {side * r * 0.85f, r * 0.35f, 0.0f},
                  .rotation = {big ? -30.0f : 0.0f, 0.0f, -side * 70.0f}},
                 big ? 0.45f : 0.42f, big ? 0.09f : 0.1f, big ? -70.0f : 60.0f, 4, look.accent);
    }
    if (look.plume) {
        for (int i = 0; i < 6; ++i) {
            const float degrees = Data.crestFrom + Data.crestStep * static_cast<float>(i);
            s.lit.Sphere({.radius = 0.09f, .segments = 6, .rings = 4, .color = look.accent},
                         {.position = overTop(degrees, 0.06f),
                          .rotation = {90.0f - degrees, 0.0f, 0.0f},
                          .scale = {0.55f, 1.5f, 1.0f}});
        }
    }
    for (int i = 0; i < look.points; ++i) {
        const float degrees = Data.crestFrom + 1.5f * Data.crestStep * static_cast<float>(i);
        s.lit.Cone(
            {.radius = 0.06f, .height = 0.18f, .segments = 4, .color = look.trim},
            {.position = overTop(degrees, 0.06f), .rotation = {90.0f - degrees, 0.0f, 0.0f}});
    }
    s.lit.PopTransform();
    s.glow.PopTransform();
}

void DrawCrown(GearShape& s, const HeadLook& look) {
    s.lit.PushPose({.position = {0.0f, Data.crownBase, -0.02f}, .rotation = {-6.0f, 0, 0}});
    s.glow.PushPose({.position = {0.0f, Data.crownBase, -0.02f}, .rotation = {-6.0f, 0, 0}});
    if (Has(look.accent))
        s.lit.Lathe(Dome(Data.crownRadius * 0.97f, -10.0f, 4, look.accent, Data.round),
                    {.position = {0.0f, 0.0f, 0.0f}, .scale = {1.0f, 0.6f, 1.0f}});
    s.lit.Lathe(
        Ring(Data.crownRadius * 1.04f, Data.crownRadius, Data.crownBand, look.main, Data.round));
    s.lit.Torus({.majorRadius = Data.crownRadius,
                 .minorRadius = 0.03f,
                 .segments = Data.round,
                 .sides = 4,
                 .color = look.trim},
                {.position = {0.0f, -Data.crownBand * 0.5f, 0.0f}});
    const bool rays = Has(look.glow);
    for (int i = 0; i < look.points; ++i) {
        const float a =
            glm::radians(90.0f + 360.0f * static_cast<float>(i) / static_cast<float>(look.points));
        const glm::vec3 at{Data.crownRadius * 1.04f * std::cos(a), Data.crownBand * 0.5f,
                           Data.crownRadius * 1.04f * std::sin(a)};
        const float tall = rays && i % 2 == 1 ? look.height * 0.6f : look.height;
        // Points lean out a little, like a real crown's.
        const MeshPose point{.position = at + glm::vec3(0.0f, tall * 0.5f, 0.0f),
                             .rotation = {0.0f, -glm::degrees(a) + 90.0f, 0.0f}};
        s.lit.PushPose(point);
        (rays ? s.glow : s.lit)
            .Cone({.radius = 0.055f,
                   .height = tall,
                   .segments = 4,
                   .color = rays ? look.glow : look.main},
                  {.rotation = {8.0f, 0.0f, 0.0f}, .scale = {1.0f, 1.0f, 0.5f}});
        s.lit.PopTransform();
        if (Has(look.gem) && !rays)
            Gem(s.lit, at + glm::vec3(0.0f, tall + 0.01f, 0.0f), 0.035f, look.gem);
    }
    if (Has(look.gem) && !rays) Gem(s.lit, {0.0f, 0.0f, Data.crownRadius * 1.03f}, 0.05f, look.gem);
    s.lit.PopTransform();
    s.glow.PopTransform();
    if (look.halo) {
        s.spinPosition = {0.0f, Data.haloHeight, -0.05f};
        s.spinSpeed = Data.haloSpin;
        s.spinGlow.Torus({.majorRadius = Data.haloRadius,
                          .minorRadius = 0.028f,
                          .segments = 20,
                          .sides = 4,
                          .color = look.glow});
        for (int i = 0; i < 4; ++i) {
            const float a = glm::radians(90.0f * static_cast<float>(i));
            s.spinGlow.Star(
                {.points = 4,
                 .outerRadius = 0.07f,
                 .innerRadius = 0.025f,
                 .thickness = 0.02f,
                 .color = look.glow},
                {.position = {Data.haloRadius * std::cos(a), 0.0f, Data.haloRadius * std::sin(a)}});
        }
    }
}

void DrawHead(GearShape& s, const HeadLook& look) {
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

std::vector<GearTemplate> HeadGearTemplates() {
    std::vector<GearTemplate> templates;
    for (const HeadLook& look : Data.looks)
        templates.push_back({GearTemplateId(look.id, EquipmentSlot::Head),
                             [look](GearShape& s) { DrawHead(s, look); }, std::nullopt});
    return templates;
}

} // namespace pombel
