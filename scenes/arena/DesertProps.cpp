/*
 * Builds the meshes of the desert props and lists them as prop kinds. Each builder function takes
 * the arena's palette, looks its colors up by name, puts simple shapes together in a MeshBuilder
 * and returns a single mesh. The Kinds table ties a prop name to its builder, its footprint and
 * its shadow flag, and DesertPropKinds hands out a view of that table. Props stand on y 0 with
 * their origin at the middle of the foot, so heights in the builders are heights above the floor.
 */
#include "scenes/arena/DesertProps.h"

#include <array>

#include "engine/render/MeshBuilder.h"
#include "scenes/arena/ArenaPalette.h"

namespace pombel {

namespace {

using Shape = ArenaPropFootprint::Shape;

// A tall cactus with two arms raised and pink flowers on top.
std::shared_ptr<Mesh> Cactus(const ArenaPalette& p) {
    const glm::vec4 green = p.Get("cactus");
    const glm::vec4 light = p.Get("cactusLight");
    MeshBuilder b;
    // Shapes are placed by their centre: 1.35 is half of 2.7, which stands the trunk on the floor.
    b.Capsule({.radius = 0.32f, .height = 2.7f, .segments = 8, .capRings = 2, .color = green},
              {.position = {0, 1.35f, 0}});
    // Right arm: out, then up.
    b.Capsule({.radius = 0.19f, .height = 0.8f, .segments = 7, .capRings = 2, .color = light},
              {.position = {0.45f, 1.15f, 0}, .rotation = {0, 0, 90.0f}});
    // The elbow: the level piece runs from x 0.05 to 0.85, and this one rises near its outer end.
    // It starts at y 1.025, below the level piece's centre at 1.15, so the two overlap and no gap
    // shows.
    b.Capsule({.radius = 0.19f, .height = 1.05f, .segments = 7, .capRings = 2, .color = light},
              {.position = {0.76f, 1.55f, 0}});
    // Left arm, higher and shorter.
    b.Capsule({.radius = 0.17f, .height = 0.65f, .segments = 7, .capRings = 2, .color = light},
              {.position = {-0.4f, 1.6f, 0}, .rotation = {0, 0, 90.0f}});
    // The same elbow mirrored: the level piece reaches out to x -0.725, and this one starts at y
    // 1.5, under its centre line at 1.6.
    b.Capsule({.radius = 0.17f, .height = 0.8f, .segments = 7, .capRings = 2, .color = light},
              {.position = {-0.66f, 1.9f, 0}});
    // The flowers sit just above the trunk's top at 2.7 and the right arm's top at 2.075. Moving
    // or resizing either means moving its flower too. A star is built standing upright, and the
    // turn of 90 degrees about x lays it flat.
    for (const glm::vec3 at : {glm::vec3{0, 2.72f, 0}, glm::vec3{0.76f, 2.1f, 0}})
        b.Star({.points = 5,
                .outerRadius = 0.16f,
                .innerRadius = 0.08f,
                .thickness = 0.05f,
                .color = p.Get("cactusFlower")},
               {.position = at, .rotation = {90.0f, 0, 0}});
    return b.Build();
}

// A squat round cactus with one flower.
std::shared_ptr<Mesh> BarrelCactus(const ArenaPalette& p) {
    MeshBuilder b;
    // Flattened to a half height of 0.45 * 0.85 = 0.38 round a centre at 0.36, so the foot dips
    // slightly into the floor and the top ends at about 0.74, where the flower lies.
    b.Sphere({.radius = 0.45f, .segments = 10, .rings = 6, .color = p.Get("cactus")},
             {.position = {0, 0.36f, 0}, .scale = {1.0f, 0.85f, 1.0f}});
    b.Sphere({.radius = 0.26f, .segments = 8, .rings = 5, .color = p.Get("cactusLight")},
             {.position = {0.42f, 0.2f, 0.2f}, .scale = {1.0f, 0.85f, 1.0f}});
    b.Star({.points = 6,
            .outerRadius = 0.2f,
            .innerRadius = 0.09f,
            .thickness = 0.05f,
            .color = p.Get("cactusFlower")},
           {.position = {0, 0.74f, 0}, .rotation = {90.0f, 0, 0}});
    b.Sphere({.radius = 0.07f, .segments = 5, .rings = 3, .color = p.Get("flowerCentre")},
             {.position = {0, 0.77f, 0}});
    return b.Build();
}

// Layers of sandstone, each a shade of its own, stacked a little askew.
std::shared_ptr<Mesh> Sandstone(const ArenaPalette& p) {
    struct Layer {
        glm::vec3 size;
        float y;
        float turn;
        const char* color;
    };
    // Each y is the layer's centre, chosen so the layers meet without gaps: 0 to 0.6, 0.6 to 1.1,
    // 1.1 to 1.6 and 1.6 to 1.9. Changing one height means shifting all the layers above it.
    constexpr std::array<Layer, 4> layers{{{{1.8f, 0.6f, 1.4f}, 0.3f, 0.0f, "sandstone"},
                                           {{1.55f, 0.5f, 1.2f}, 0.85f, 9.0f, "sandstoneLight"},
                                           {{1.15f, 0.5f, 0.95f}, 1.35f, -7.0f, "sandstone"},
                                           {{0.75f, 0.3f, 0.6f}, 1.75f, 14.0f, "sandstoneDark"}}};
    MeshBuilder b;
    for (const Layer& l : layers)
        b.Box({.size = l.size, .color = p.Get(l.color)},
              {.position = {0, l.y, 0}, .rotation = {0, l.turn, 0}});
    b.Box({.size = {0.5f, 0.35f, 0.45f}, .color = p.Get("sandstoneDark")},
          {.position = {1.05f, 0.17f, 0.35f}, .rotation = {0, 25.0f, 0}});
    return b.Build();
}

// A round boulder of sandstone, with a pebble.
std::shared_ptr<Mesh> Boulder(const ArenaPalette& p) {
    MeshBuilder b;
    // The lower part is sunk: the half height is 0.75 * 0.85 = 0.64 round a centre at 0.35, so
    // about 0.29 lies under the floor and the top is just below 1.0, the height of its footprint.
    b.Sphere({.radius = 0.75f, .segments = 7, .rings = 4, .color = p.Get("sandstoneLight")},
             {.position = {0, 0.35f, 0}, .scale = {1.25f, 0.85f, 1.0f}});
    b.Sphere({.radius = 0.3f, .segments = 6, .rings = 3, .color = p.Get("sandstone")},
             {.position = {0.85f, 0.1f, -0.4f}});
    return b.Build();
}

// Two stacked pillars and a lintel: a landmark out on the dunes.
std::shared_ptr<Mesh> Arch(const ArenaPalette& p) {
    MeshBuilder b;
    // x serves as both place and sign, so the two sides turn in opposite directions: x * 3 is 4.8
    // degrees on the right and -4.8 on the left. The blocks meet at 1.3 and 2.5 and end at 3.5.
    for (const float x : {-1.6f, 1.6f}) {
        b.Box({.size = {1.1f, 1.3f, 1.1f}, .color = p.Get("sandstone")},
              {.position = {x, 0.65f, 0}, .rotation = {0, x * 3.0f, 0}});
        b.Box({.size = {0.95f, 1.2f, 0.95f}, .color = p.Get("sandstoneLight")},
              {.position = {x, 1.9f, 0}, .rotation = {0, -x * 4.0f, 0}});
        b.Box({.size = {1.0f, 1.0f, 1.0f}, .color = p.Get("sandstone")},
              {.position = {x, 3.0f, 0}});
    }
    // The underside is at 3.45 before the tilt, 0.05 into the top blocks, so the lintel rests in
    // them and does not just touch.
    b.Box({.size = {4.6f, 0.8f, 1.25f}, .color = p.Get("sandstoneDark")},
          {.position = {0, 3.85f, 0}, .rotation = {0, 0, 2.0f}});
    return b.Build();
}

// A sun-bleached ribcage half sunk in the sand, with its skull.
std::shared_ptr<Mesh> Bones(const ArenaPalette& p) {
    const glm::vec4 bone = p.Get("bone");
    MeshBuilder b;
    // A capsule stands along y; 90 degrees about z lays it down along x as the spine, from -0.75
    // to 0.75.
    b.Capsule({.radius = 0.07f, .height = 1.5f, .segments = 6, .capRings = 1, .color = bone},
              {.position = {0, 0.1f, 0}, .rotation = {0, 0, 90.0f}});
    constexpr std::array<glm::vec2, 4> ribs{
        {{-0.5f, 0.3f}, {-0.18f, 0.36f}, {0.14f, 0.34f}, {0.44f, 0.28f}}}; // x, size
    // rib.x is the place along the spine and rib.y the ring's radius. The turn stands the ring
    // upright across the spine, and with its centre at y 0.04 nearly half of it is under the sand,
    // leaving an arch: the 0.36 rib peaks at about 0.4.
    for (const glm::vec2 rib : ribs)
        b.Torus({.majorRadius = rib.y,
                 .minorRadius = 0.045f,
                 .segments = 12,
                 .sides = 5,
                 .color = bone},
                {.position = {rib.x, 0.04f, 0}, .rotation = {0, 0, 90.0f}});
    b.Sphere({.radius = 0.2f, .segments = 7, .rings = 4, .color = bone},
             {.position = {0.98f, 0.16f, 0}, .scale = {1.2f, 0.9f, 1.0f}});
    b.Box({.size = {0.3f, 0.15f, 0.2f}, .color = bone}, {.position = {1.2f, 0.1f, 0}});
    for (const float z : {-0.09f, 0.09f})
        b.Sphere({.radius = 0.05f, .segments = 5, .rings = 3, .color = p.Get("boneDark")},
                 {.position = {1.1f, 0.22f, z}});
    return b.Build();
}

// A horned skull looking up out of the sand.
std::shared_ptr<Mesh> Skull(const ArenaPalette& p) {
    const glm::vec4 bone = p.Get("bone");
    MeshBuilder b;
    b.Sphere({.radius = 0.25f, .segments = 8, .rings = 5, .color = bone},
             {.position = {0, 0.2f, 0}, .scale = {1.0f, 0.85f, 1.1f}});
    // The snout points to -z, which makes that the front of the skull; the eyes are on the same
    // side.
    b.Box({.size = {0.26f, 0.18f, 0.34f}, .color = bone},
          {.position = {0, 0.12f, -0.27f}, .rotation = {-10.0f, 0, 0}});
    // side mirrors both the place and the lean, so the two halves always match. Each horn is two
    // cones: the lower leans out by 70 degrees and ends near (0.47, 0.35), and the thinner one
    // starts about there, leaning only 20, so the horn curves upwards.
    for (const float side : {-1.0f, 1.0f}) {
        b.Cone({.radius = 0.07f, .height = 0.3f, .segments = 6, .color = bone},
               {.position = {side * 0.33f, 0.3f, 0.02f}, .rotation = {0, 0, side * -70.0f}});
        b.Cone({.radius = 0.045f, .height = 0.22f, .segments = 6, .color = bone},
               {.position = {side * 0.52f, 0.44f, 0.02f}, .rotation = {0, 0, side * -20.0f}});
        b.Sphere({.radius = 0.06f, .segments = 5, .rings = 3, .color = p.Get("boneDark")},
                 {.position = {side * 0.11f, 0.27f, -0.2f}});
    }
    return b.Build();
}

// A long soft dune; the island's haze swallows the far ones.
std::shared_ptr<Mesh> Dune(const ArenaPalette& p) {
    MeshBuilder b;
    // Only the cap of the stretched sphere shows: its centre is at -0.35 and its half height 1.3,
    // so it rises 0.95 above the floor. The lighter one peaks at 0.85, off to one side.
    b.Sphere({.radius = 1.0f, .segments = 14, .rings = 6, .color = p.Get("dune")},
             {.position = {0, -0.35f, 0}, .scale = {4.5f, 1.3f, 2.4f}});
    b.Sphere({.radius = 1.0f, .segments = 12, .rings = 5, .color = p.Get("duneLight")},
             {.position = {1.2f, -0.25f, -0.4f}, .scale = {2.6f, 1.1f, 1.6f}});
    return b.Build();
}

// A round clay pot with a lip.
std::shared_ptr<Mesh> Pot(const ArenaPalette& p) {
    MeshBuilder b;
    // Profile points are radius and height, listed from the top down and spun round the y axis.
    // Starting and ending at radius 0 closes the top and the bottom; the widest point is 0.4 at
    // height 0.28.
    b.Lathe({.profile = {{0.0f, 0.75f},
                         {0.2f, 0.75f},
                         {0.2f, 0.62f},
                         {0.36f, 0.45f},
                         {0.4f, 0.28f},
                         {0.3f, 0.05f},
                         {0.0f, 0.0f}},
             .segments = 10,
             .color = p.Get("clay")},
            {});
    b.Torus({.majorRadius = 0.22f,
             .minorRadius = 0.05f,
             .segments = 10,
             .sides = 5,
             .color = p.Get("clayDark")},
            {.position = {0, 0.74f, 0}});
    // At height 0.35 the pot is about 0.38 wide in radius, so this ring, reaching from 0.36 to
    // 0.42, is half set into the clay and half standing out.
    b.Torus({.majorRadius = 0.39f,
             .minorRadius = 0.03f,
             .segments = 12,
             .sides = 4,
             .color = p.Get("clayDark")},
            {.position = {0, 0.35f, 0}});
    return b.Build();
}

// The array's size is written out, so a new kind needs the count raised with it: too small does
// not compile, too large leaves an extra entry without a name or a mesh. Entries that do not name
// castShadow take the default of ArenaPropKind. Footprint sizes are kept by hand: the Sandstone
// box of 1.9 by 1.5 goes round a bottom layer of 1.8 by 1.4, so a changed mesh needs its footprint
// checked.
const std::array<ArenaPropKind, 9> Kinds{{
    {.name = "Cactus",
     .footprint = {.shape = Shape::Cylinder, .radius = 0.85f, .height = 2.8f},
     .mesh = Cactus},
    {.name = "BarrelCactus",
     .footprint = {.shape = Shape::Cylinder, .radius = 0.6f, .height = 0.8f},
     .mesh = BarrelCactus},
    {.name = "Sandstone",
     .footprint = {.shape = Shape::Box, .size = {1.9f, 1.5f}, .height = 2.0f},
     .mesh = Sandstone},
    {.name = "Boulder",
     .footprint = {.shape = Shape::Cylinder, .radius = 0.95f, .height = 1.0f},
     .mesh = Boulder},
    {.name = "Pot",
     .footprint = {.shape = Shape::Cylinder, .radius = 0.45f, .height = 0.8f},
     .mesh = Pot},
    {.name = "Arch", .footprint = NoFootprint, .mesh = Arch},
    {.name = "Bones", .footprint = NoFootprint, .castShadow = false, .mesh = Bones},
    {.name = "Skull", .footprint = NoFootprint, .castShadow = false, .mesh = Skull},
    {.name = "Dune", .footprint = NoFootprint, .castShadow = false, .mesh = Dune},
}};

} // namespace

// The span views a table that lives as long as the program, so callers may keep it; nothing is
// copied.
std::span<const ArenaPropKind> DesertPropKinds() {
    return Kinds;
}

} // namespace pombel
