/*
 * Builds low-polygon forest scenery in code and lists it, with ground footprints and shadow flags,
 * as arena prop kinds. A builder takes a palette, adds coloured primitives to its own MeshBuilder
 * and returns the mesh, so one shape can be made in the colours of different arenas. Primitives
 * are placed by their centre with the ground at y 0, which is why a trunk 1.2 high sits at y 0.6.
 * The builders share no state and are reached through the Kinds table. Footprints are written by
 * hand and do not follow the meshes, so resizing a prop means checking both.
 */
#include "scenes/arena/ForestProps.h"

#include <array>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/render/MeshBuilder.h"
#include "scenes/arena/ArenaPalette.h"

namespace pombel {

namespace {

using Shape = ArenaPropFootprint::Shape;

// Three stacked cones overlap so that no gap shows between the tiers: they span about 1.0 to 2.6,
// 1.95 to 3.25 and 2.8 to 3.7 in height, and the trunk ends at 1.2, inside the lowest.
std::shared_ptr<Mesh> Pine(const ArenaPalette& p) {
    MeshBuilder b;
    b.Cylinder({.radius = 0.22f, .height = 1.2f, .segments = 7, .color = p.Get("trunk")},
               {.position = {0, 0.6f, 0}});
    b.Cone({.radius = 1.2f, .height = 1.6f, .segments = 8, .color = p.Get("leaves")},
           {.position = {0, 1.8f, 0}});
    // An eight-sided cone repeats every 45 degrees, so a turn of 22.5 puts the corners of this
    // tier midway between those of the tier below.
    b.Cone({.radius = 0.9f, .height = 1.3f, .segments = 8, .color = p.Get("leavesLight")},
           {.position = {0, 2.6f, 0}, .rotation = {0, 22.5f, 0}});
    b.Cone({.radius = 0.55f, .height = 0.9f, .segments = 8, .color = p.Get("leaves")},
           {.position = {0, 3.25f, 0}, .rotation = {0, 11.0f, 0}});
    return b.Build();
}

// A round leafy tree with a few apples.
std::shared_ptr<Mesh> RoundTree(const ArenaPalette& p) {
    MeshBuilder b;
    b.Cylinder({.radius = 0.24f, .height = 1.5f, .segments = 7, .color = p.Get("trunk")},
               {.position = {0, 0.75f, 0}});
    // The squash makes the canopy 1.05 * 0.9 = 0.945 high from its centre, so it starts at about y
    // 1.2 and hides the trunk's top at 1.5. A smaller or higher canopy must still reach below 1.5.
    b.Sphere({.radius = 1.05f, .segments = 9, .rings = 6, .color = p.Get("canopy")},
             {.position = {0, 2.15f, 0}, .scale = {1.0f, 0.9f, 1.0f}});
    b.Sphere({.radius = 0.7f, .segments = 8, .rings = 5, .color = p.Get("canopyLight")},
             {.position = {0.55f, 2.6f, 0.2f}});
    b.Sphere({.radius = 0.6f, .segments = 8, .rings = 5, .color = p.Get("canopyLight")},
             {.position = {-0.5f, 2.45f, -0.35f}});
    // These are points in the tree's own space, not offsets from a canopy ball. They do not follow
    // the canopy, so enlarging or moving a ball can swallow apples or leave them hanging in the
    // air.
    constexpr std::array<glm::vec3, 5> apples{{{0.7f, 1.9f, -0.6f},
                                               {-0.8f, 2.0f, 0.45f},
                                               {0.2f, 1.75f, 0.95f},
                                               {-0.3f, 2.9f, -0.55f},
                                               {0.95f, 2.3f, 0.5f}}};
    for (const glm::vec3& at : apples)
        b.Sphere({.radius = 0.11f, .segments = 6, .rings = 4, .color = p.Get("fruit")},
                 {.position = at});
    return b.Build();
}

std::shared_ptr<Mesh> Rock(const ArenaPalette& p) {
    MeshBuilder b;
    // The stone is sunk into the ground: its half height is 0.7 * 0.8 = 0.56 around y 0.3, so it
    // runs from -0.26 to 0.86. Its half width along x, 0.7 * 1.3 = 0.91, is what the footprint
    // radius of 0.9 goes with.
    b.Sphere({.radius = 0.7f, .segments = 7, .rings = 4, .color = p.Get("rock")},
             {.position = {0, 0.3f, 0}, .scale = {1.3f, 0.8f, 1.0f}});
    b.Sphere({.radius = 0.34f, .segments = 6, .rings = 4, .color = p.Get("rockDark")},
             {.position = {0.78f, 0.12f, 0.38f}, .rotation = {0, 30.0f, 0}});
    return b.Build();
}

std::shared_ptr<Mesh> Bush(const ArenaPalette& p) {
    MeshBuilder b;
    // The three balls dip below y 0, this one to -0.2, so the bush meets the ground in a broad
    // outline instead of resting on points.
    b.Sphere({.radius = 0.55f, .segments = 8, .rings = 5, .color = p.Get("bush")},
             {.position = {0, 0.35f, 0}});
    b.Sphere({.radius = 0.4f, .segments = 8, .rings = 5, .color = p.Get("leavesLight")},
             {.position = {0.5f, 0.3f, 0.1f}});
    b.Sphere({.radius = 0.35f, .segments = 8, .rings = 5, .color = p.Get("leaves")},
             {.position = {-0.45f, 0.25f, -0.1f}});
    constexpr std::array<glm::vec3, 4> berries{
        {{0.25f, 0.75f, -0.35f}, {-0.3f, 0.6f, -0.4f}, {0.65f, 0.55f, -0.2f}, {0.0f, 0.8f, 0.3f}}};
    for (const glm::vec3& at : berries)
        b.Sphere({.radius = 0.07f, .segments = 6, .rings = 3, .color = p.Get("berry")},
                 {.position = at});
    return b.Build();
}

// A little cluster of flat five-petalled flowers on stems.
std::shared_ptr<Mesh> Flowers(const ArenaPalette& p) {
    struct Flower {
        glm::vec3 at;
        float height;
        // A palette key rather than a colour, looked up while the mesh is built, so the table can
        // stay constexpr and still follow the arena's palette.
        const char* petals;
    };
    constexpr std::array<Flower, 6> flowers{{{{0.0f, 0, 0.0f}, 0.32f, "flowerA"},
                                             {{0.32f, 0, 0.18f}, 0.26f, "flowerB"},
                                             {{-0.28f, 0, 0.22f}, 0.29f, "flowerC"},
                                             {{0.12f, 0, -0.34f}, 0.24f, "flowerA"},
                                             {{-0.36f, 0, -0.2f}, 0.21f, "flowerB"},
                                             {{0.42f, 0, -0.22f}, 0.3f, "flowerC"}}};
    MeshBuilder b;
    float turn = 0.0f;
    for (const Flower& f : flowers) {
        b.Cylinder({.radius = 0.025f, .height = f.height, .segments = 4, .color = p.Get("stem")},
                   {.position = f.at + glm::vec3(0, f.height / 2, 0)});
        // The 90 degree pitch lays the star flat on top of the stem. The turn is advanced before
        // it is used, so the six flowers get 40, 80 and so on up to 240. A five-pointed star
        // repeats every 72 degrees, and steps of 40 leave six different headings: 40, 8, 48, 16,
        // 56 and 24.
        b.Star({.points = 5,
                .outerRadius = 0.14f,
                .innerRadius = 0.07f,
                .thickness = 0.03f,
                .color = p.Get(f.petals)},
               {.position = f.at + glm::vec3(0, f.height, 0), .rotation = {90.0f, turn += 40, 0}});
        b.Sphere({.radius = 0.05f, .segments = 5, .rings = 3, .color = p.Get("flowerCentre")},
                 {.position = f.at + glm::vec3(0, f.height + 0.02f, 0)});
    }
    return b.Build();
}

std::shared_ptr<Mesh> GrassTuft(const ArenaPalette& p) {
    MeshBuilder b;
    constexpr std::array<glm::vec4, 5> blades{{{0.0f, 0.0f, 0.0f, 0.45f},
                                               {0.09f, 0.05f, 18.0f, 0.36f},
                                               {-0.08f, 0.04f, -20.0f, 0.38f},
                                               {0.03f, -0.08f, 12.0f, 0.32f},
                                               {-0.04f, -0.07f, -14.0f, 0.3f}}};
    for (const glm::vec4& blade : blades) { // x, z, lean, height
        // The vector's second component is a place along z, so blade.y goes into the z slot, and
        // half the height puts an upright blade's foot on the ground. The lean turns a blade about
        // its middle, so its foot shifts a little too: 18 degrees on a height of 0.36 moves it by
        // about 0.06.
        b.Cone({.radius = 0.05f, .height = blade.w, .segments = 4, .color = p.Get("grassTuft")},
               {.position = {blade.x, blade.w / 2, blade.y}, .rotation = {blade.z, 0, 0}});
    }
    return b.Build();
}

std::shared_ptr<Mesh> Stump(const ArenaPalette& p) {
    MeshBuilder b;
    b.Cylinder({.radius = 0.48f, .height = 0.55f, .segments = 9, .color = p.Get("bark")},
               {.position = {0, 0.275f, 0}});
    // The discs rise in small steps so that no two top faces share a plane and flicker: bark ends
    // at 0.55, this disc at 0.565 and the ring at 0.575.
    b.Cylinder({.radius = 0.41f, .height = 0.02f, .segments = 9, .color = p.Get("wood")},
               {.position = {0, 0.555f, 0}});
    b.Cylinder({.radius = 0.22f, .height = 0.02f, .segments = 9, .color = p.Get("woodRing")},
               {.position = {0, 0.565f, 0}});
    // Roots poke out on every side.
    for (int i = 0; i < 4; ++i) {
        // The pose turns the whole root about the stump's axis, to 20, 110, 200 and 290 degrees.
        // The box reaches from about 0.35 to 0.65 out, so its inner end stays buried in the trunk
        // of radius 0.48. Each push needs its pop, or the next root would add its turn to this
        // one.
        b.PushPose({.rotation = {0, 90.0f * static_cast<float>(i) + 20.0f, 0}});
        b.Box({.size = {0.18f, 0.14f, 0.3f}, .color = p.Get("bark")},
              {.position = {0, 0.07f, 0.5f}, .rotation = {-12.0f, 0, 0}});
        b.PopTransform();
    }
    return b.Build();
}

// A fallen log lying along its x, with a stub of a branch.
std::shared_ptr<Mesh> Log(const ArenaPalette& p) {
    MeshBuilder b;
    // A cylinder stands along y, so the 90 degree roll lays it along x. With a radius of 0.32 and
    // its centre at 0.3 it sinks 0.02 into the ground.
    b.Cylinder({.radius = 0.32f, .height = 2.0f, .segments = 9, .color = p.Get("bark")},
               {.position = {0, 0.3f, 0}, .rotation = {0, 0, 90.0f}});
    for (const float x : {-1.0f, 1.0f})
        b.Cylinder({.radius = 0.26f, .height = 0.02f, .segments = 9, .color = p.Get("wood")},
                   {.position = {x, 0.3f, 0}, .rotation = {0, 0, 90.0f}});
    b.Cylinder({.radius = 0.08f, .height = 0.45f, .segments = 5, .color = p.Get("bark")},
               {.position = {0.35f, 0.62f, 0.12f}, .rotation = {-20.0f, 30.0f, 0}});
    b.Sphere({.radius = 0.2f, .segments = 6, .rings = 3, .color = p.Get("leavesLight")},
             {.position = {-0.5f, 0.55f, 0.05f}, .scale = {1.4f, 0.5f, 1.0f}});
    return b.Build();
}

std::shared_ptr<Mesh> Mushrooms(const ArenaPalette& p) {
    constexpr std::array<glm::vec4, 3> shrooms{{{0.0f, 0.0f, 1.0f, 0.0f},
                                                {0.24f, 0.12f, 0.7f, 40.0f},
                                                {-0.18f, 0.2f, 0.55f, 80.0f}}}; // x, z, size, turn
    MeshBuilder b;
    for (const glm::vec4& m : shrooms) {
        // The pose carries place, turn and size, so the parts below are written once for a
        // full-size mushroom. At size 0.7 the stem's 0.24 becomes 0.168, and its foot stays at y 0
        // because the scale works from the ground.
        b.PushPose({.position = {m.x, 0, m.y}, .rotation = {0, m.w, 0}, .scale = glm::vec3(m.z)});
        b.Cylinder(
            {.radius = 0.06f, .height = 0.24f, .segments = 6, .color = p.Get("mushroomStem")},
            {.position = {0, 0.12f, 0}});
        b.Sphere({.radius = 0.17f, .segments = 8, .rings = 4, .color = p.Get("mushroomCap")},
                 {.position = {0, 0.24f, 0}, .scale = {1.0f, 0.65f, 1.0f}});
        for (int i = 0; i < 3; ++i) {
            const float a = glm::radians(120.0f * static_cast<float>(i));
            // The height is worked out from the cap: 0.1 from the axis, a ball of radius 0.17
            // squashed to 0.65 has its surface at about 0.24 + 0.089 = 0.329. Dots at 0.33 are
            // therefore half sunk into it, and must be moved when the cap changes.
            b.Sphere({.radius = 0.03f, .segments = 4, .rings = 2, .color = p.Get("mushroomStem")},
                     {.position = {0.1f * std::cos(a), 0.33f, 0.1f * std::sin(a)}});
        }
        b.PopTransform();
    }
    return b.Build();
}

// Footprints of the trees, the rock and the bush match the meadow the round
// scene and the animation demo were tuned on.
constexpr ArenaPropFootprint TreeFootprint{.shape = Shape::Cylinder, .radius = 0.9f};
constexpr ArenaPropFootprint RockFootprint{.shape = Shape::Cylinder, .radius = 0.9f};
constexpr ArenaPropFootprint BushFootprint{.shape = Shape::Cylinder, .radius = 0.6f};

// The mesh field holds the builder itself, so listing a kind builds nothing; a mesh is made when
// the builder is called with a palette. The array size must match the rows: an extra row does not
// compile, while a missing one leaves a blank kind at the end.
const std::array<ArenaPropKind, 9> Kinds{{
    {.name = "Tree", .footprint = TreeFootprint, .mesh = Pine},
    {.name = "RoundTree", .footprint = TreeFootprint, .mesh = RoundTree},
    {.name = "Rock", .footprint = RockFootprint, .mesh = Rock},
    {.name = "Bush", .footprint = BushFootprint, .mesh = Bush},
    {.name = "Stump",
     .footprint = {.shape = Shape::Cylinder, .radius = 0.6f, .height = 1.0f},
     .mesh = Stump},
    {.name = "Log",
     .footprint = {.shape = Shape::Box, .size = {2.1f, 0.7f}, .height = 0.8f},
     .mesh = Log},
    {.name = "Flowers", .footprint = NoFootprint, .castShadow = false, .mesh = Flowers},
    {.name = "GrassTuft", .footprint = NoFootprint, .castShadow = false, .mesh = GrassTuft},
    {.name = "Mushrooms", .footprint = NoFootprint, .castShadow = false, .mesh = Mushrooms},
}};

} // namespace

// The returned span points into the constant table, which lasts as long as the program, so callers
// may keep it without copying.
std::span<const ArenaPropKind> ForestPropKinds() {
    return Kinds;
}

} // namespace pombel
