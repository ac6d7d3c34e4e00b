/*
 * Builds the dungeon props and lists them as prop kinds. Most of the code is functions that
 * assemble one mesh each from simple shapes in palette colors, with AddCrate and AddWall shared
 * between kinds that repeat the same part. A torch needs more than a mesh: its kind also names
 * DressTorch, which hangs a flame, a pool of light, a halo and sparks under the finished object,
 * with materials shared by all torches. The Kinds table at the end joins names, footprints, shadow
 * flags and builders, and DungeonPropKinds exposes it.
 */
#include "scenes/arena/DungeonProps.h"

#include <algorithm>
#include <array>

#include "engine/core/World.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "scenes/arena/ArenaPalette.h"

namespace pombel {

namespace {

using Shape = ArenaPropFootprint::Shape;

// How a torch burns: the flame's height above the floor, the warm pool it
// throws on the floor and its sparks.
struct TorchData {
    float flameHeight = 1.62f;
    // Radii of discs laid over one another: all seven cover the middle out to 0.6, and only the
    // largest reaches past 2.4, which makes the light fall off in steps towards the edge.
    std::array<float, 7> glowRadii{0.6f, 0.95f, 1.3f, 1.65f, 2.0f, 2.4f, 2.8f};
    float glowAlpha = 0.05f; // each disc adds this much; they overlap towards the middle
    float haloSize = 1.5f;
    float haloAlpha = 0.22f;
};
constexpr TorchData Torch;

std::shared_ptr<Mesh> Pillar(const ArenaPalette& p) {
    MeshBuilder b;
    // The parts are stacked by their centres: 0 to 0.3, 0.3 to 0.5, the shaft from 0.5 to 3.1,
    // then the two slabs on top. A change to one height moves everything above it.
    b.Box({.size = {1.1f, 0.3f, 1.1f}, .color = p.Get("stoneDark")}, {.position = {0, 0.15f, 0}});
    b.Box({.size = {0.9f, 0.2f, 0.9f}, .color = p.Get("stoneLight")}, {.position = {0, 0.4f, 0}});
    // 22.5 degrees is half of one of the shaft's eight sides of 45 degrees, which sets its flat
    // faces square to the slabs.
    b.Cylinder({.radius = 0.38f, .height = 2.6f, .segments = 8, .color = p.Get("stone")},
               {.position = {0, 1.8f, 0}, .rotation = {0, 22.5f, 0}});
    b.Box({.size = {0.9f, 0.22f, 0.9f}, .color = p.Get("stoneLight")}, {.position = {0, 3.2f, 0}});
    b.Box({.size = {1.15f, 0.25f, 1.15f}, .color = p.Get("stoneDark")},
          {.position = {0, 3.43f, 0}});
    // A tuft of moss at the foot: the dungeon is old, not grim.
    b.Sphere({.radius = 0.22f, .segments = 6, .rings = 3, .color = p.Get("moss")},
             {.position = {0.45f, 0.32f, -0.38f}, .scale = {1.3f, 0.6f, 1.0f}});
    return b.Build();
}

// A pillar broken off halfway, its top lying beside it.
std::shared_ptr<Mesh> BrokenPillar(const ArenaPalette& p) {
    MeshBuilder b;
    b.Box({.size = {1.1f, 0.3f, 1.1f}, .color = p.Get("stoneDark")}, {.position = {0, 0.15f, 0}});
    b.Cylinder({.radius = 0.38f, .height = 1.2f, .segments = 8, .color = p.Get("stone")},
               {.position = {0, 0.9f, 0}, .rotation = {0, 22.5f, 0}});
    // The shaft ends at 1.5 and the cone starts at about 1.45, so the tilted break has no gap
    // under it.
    b.Cone({.radius = 0.38f, .height = 0.3f, .segments = 8, .color = p.Get("stoneLight")},
           {.position = {0, 1.6f, 0}, .rotation = {8.0f, 22.5f, 0}});
    // Laid on its side by the 90 degrees about z; its centre height equals its radius, 0.36, so it
    // rests on the floor.
    b.Cylinder({.radius = 0.36f, .height = 0.9f, .segments = 8, .color = p.Get("stone")},
               {.position = {0.95f, 0.36f, 0.35f}, .rotation = {0, 30.0f, 90.0f}});
    return b.Build();
}

// Adds one crate to a builder that may already hold others. The crate stands on y 0 of the given
// pose and is 1 high. Every pushed pose is popped again, so the builder's transform is left as it
// was found and the calls can follow one another.
void AddCrate(MeshBuilder& b, const ArenaPalette& p, const MeshPose& pose) {
    const glm::vec4 frame = p.Get("woodDark");
    b.PushPose(pose);
    // The body is smaller than the frame: its faces are at 0.48, while the bars, 0.1 thick and
    // centred on 0.46, reach 0.51 and stand out by 0.03.
    b.Box({.size = {0.96f, 0.96f, 0.96f}, .color = p.Get("wood")}, {.position = {0, 0.5f, 0}});
    // The frame: four upright edges and the rims round the top and the bottom.
    for (const float x : {-0.46f, 0.46f}) {
        for (const float z : {-0.46f, 0.46f})
            b.Box({.size = {0.1f, 1.0f, 0.1f}, .color = frame}, {.position = {x, 0.5f, z}});
    }
    for (const float y : {0.05f, 0.95f}) {
        for (const float z : {-0.46f, 0.46f})
            b.Box({.size = {1.0f, 0.1f, 0.1f}, .color = frame}, {.position = {0, y, z}});
        for (const float x : {-0.46f, 0.46f})
            b.Box({.size = {0.1f, 0.1f, 1.0f}, .color = frame}, {.position = {x, y, 0}});
    }
    // A diagonal brace on each side.
    for (int side = 0; side < 4; ++side) {
        // The brace is written once for the +z side and turned by 0, 90, 180 and 270 degrees. The
        // pop at the end of each round keeps the turns from adding up.
        b.PushPose({.rotation = {0, 90.0f * static_cast<float>(side), 0}});
        b.Box({.size = {1.2f, 0.1f, 0.04f}, .color = frame},
              {.position = {0, 0.5f, 0.49f}, .rotation = {0, 0, 45.0f}});
        b.PopTransform();
    }
    b.PopTransform();
}

std::shared_ptr<Mesh> Crate(const ArenaPalette& p) {
    MeshBuilder b;
    AddCrate(b, p, {});
    return b.Build();
}

// Two crates side by side and one on top, turned a little.
std::shared_ptr<Mesh> Crates(const ArenaPalette& p) {
    MeshBuilder b;
    // A crate is 1.02 wide with its frame, so offsets of 0.52 either way leave a narrow gap of
    // 0.02 before the second is turned.
    AddCrate(b, p, {.position = {-0.52f, 0, 0}});
    AddCrate(b, p, {.position = {0.52f, 0, 0.05f}, .rotation = {0, 8.0f, 0}});
    // y 1.0 is the height of the crates below. Scaled to 0.85, this one ends at 1.85, just under
    // the footprint's 1.9.
    AddCrate(
        b, p,
        {.position = {-0.2f, 1.0f, 0}, .rotation = {0, -14.0f, 0}, .scale = {0.85f, 0.85f, 0.85f}});
    return b.Build();
}

std::shared_ptr<Mesh> Barrel(const ArenaPalette& p) {
    MeshBuilder b;
    // Radius and height from the top down, closed at both ends by radius 0. The bulge of 0.45 is
    // at mid height and the outline is the same above and below it.
    b.Lathe({.profile = {{0.0f, 1.0f},
                         {0.34f, 1.0f},
                         {0.42f, 0.75f},
                         {0.45f, 0.5f},
                         {0.42f, 0.25f},
                         {0.34f, 0.0f},
                         {0.0f, 0.0f}},
             .segments = 10,
             .color = p.Get("barrel")},
            {});
    // At these heights the staves are about 0.41 in radius; the hoops reach from 0.395 to 0.465,
    // so they bite into the wood and still stand out.
    for (const float y : {0.22f, 0.78f})
        b.Torus({.majorRadius = 0.43f,
                 .minorRadius = 0.035f,
                 .segments = 12,
                 .sides = 4,
                 .color = p.Get("metal")},
                {.position = {0, y, 0}});
    // Centred on the barrel's top, so half its thickness, 0.01, rises above it; lying level with
    // the top, the two surfaces would flicker.
    b.Cylinder({.radius = 0.3f, .height = 0.02f, .segments = 10, .color = p.Get("woodDark")},
               {.position = {0, 1.0f, 0}});
    return b.Build();
}

// A brazier on an iron stand; the fire itself is added by DressTorch.
std::shared_ptr<Mesh> TorchStand(const ArenaPalette& p) {
    const glm::vec4 iron = p.Get("metal");
    MeshBuilder b;
    b.Cylinder({.radius = 0.28f, .height = 0.1f, .segments = 8, .color = iron},
               {.position = {0, 0.05f, 0}});
    // Runs from 0.075 to 1.325, into the foot below and the bowl above, so the stand holds
    // together without visible seams.
    b.Cylinder({.radius = 0.06f, .height = 1.25f, .segments = 6, .color = iron},
               {.position = {0, 0.7f, 0}});
    // This profile starts at radius 0.3 instead of 0, which leaves the bowl open at the top. The
    // flattened ember sphere fills the opening and bulges just over the rim at 1.5.
    b.Lathe(
        {.profile = {{0.3f, 1.5f}, {0.22f, 1.36f}, {0.0f, 1.32f}}, .segments = 8, .color = iron},
        {});
    b.Torus({.majorRadius = 0.3f,
             .minorRadius = 0.04f,
             .segments = 10,
             .sides = 4,
             .color = p.Get("gold")},
            {.position = {0, 1.5f, 0}});
    b.Sphere({.radius = 0.22f, .segments = 7, .rings = 3, .color = p.Get("ember")},
             {.position = {0, 1.47f, 0}, .scale = {1.0f, 0.35f, 1.0f}});
    return b.Build();
}

// Depth is tested, so solid things in front hide the fire, but not written, so one transparent
// layer does not cut out another behind it. With culling off, the faces are drawn from both sides.
RenderState TransparentState(BlendMode blend) {
    return {.blend = blend,
            .cull = CullMode::Off,
            .depthTest = true,
            .depthWrite = false,
            .queue = RenderQueue::Transparent};
}

// Shared by every torch, and never changed once made.
const std::shared_ptr<Material>& FlameMaterial() {
    // Made on the first call and kept for the rest of the program; the language runs this
    // initialisation only once. Since all torches share the pointer, changing the material for one
    // would change it for all.
    static const std::shared_ptr<Material> material = [] {
        auto m = Material::Create(BuiltinShader::Unlit, "Torch Flame");
        m->SetRenderState(TransparentState(BlendMode::Alpha));
        return m;
    }();
    return material;
}

const std::shared_ptr<Material>& GlowMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto m = Material::Create(BuiltinShader::Unlit, "Torch Glow");
        m->SetRenderState(TransparentState(BlendMode::Additive));
        return m;
    }();
    return material;
}

const std::shared_ptr<Material>& HaloMaterial() {
    static const std::shared_ptr<Material> material = [] {
        // The blend state is set on a clone, so the disc material that MaterialFor hands out keeps
        // its own.
        auto m = ParticleEffect::MaterialFor(ParticleShape::Disc)->Clone();
        m->SetRenderState(TransparentState(BlendMode::Additive));
        return m;
    }();
    return material;
}

// Fire does not take the scene's light: it is drawn unlit, and its glow adds
// to whatever is under it.
void DressTorch(SceneObject& torch, const ArenaPalette& p) {
    // All four effects are children of the torch, so their positions are relative to it and they
    // follow its place and turn.
    World& world = torch.GetWorld();
    Transform& parent = torch.GetTransform();

    MeshBuilder flame;
    flame.Cone({.radius = 0.2f, .height = 0.6f, .segments = 7, .color = p.Get("flame")},
               {.position = {0, 0.3f, 0}});
    flame.Cone({.radius = 0.11f, .height = 0.38f, .segments = 6, .color = p.Get("flameCore")},
               {.position = {0.02f, 0.2f, 0.02f}, .rotation = {0, 30.0f, 0}});
    SceneObject& fire = world.CreateObject("Flame", &parent);
    // The flame mesh starts at its own y 0, so lowering it by 0.2 puts its foot at 1.42, inside
    // the bowl, and its tip at 2.02.
    fire.GetTransform().SetLocalPosition({0, Torch.flameHeight - 0.2f, 0});
    fire.AddComponent<MeshRenderer>(flame.Build(), FlameMaterial(), false);

    MeshBuilder pool;
    glm::vec4 warm = p.Get("glow");
    // The palette gives the hue only; its alpha is replaced by the share one disc adds.
    warm.a = Torch.glowAlpha;
    // The discs lie in the same plane. They add up because their material blends additively and
    // writes no depth.
    for (const float radius : Torch.glowRadii)
        pool.Cylinder({.radius = radius, .height = 0.01f, .segments = 16, .color = warm},
                      {.position = {0, 0.015f, 0}});
    SceneObject& glow = world.CreateObject("Glow", &parent);
    glow.AddComponent<MeshRenderer>(pool.Build(), GlowMaterial(), false);

    glm::vec4 halo = p.Get("glow");
    halo.a = Torch.haloAlpha;
    SceneObject& haloObject = world.CreateObject("Halo", &parent);
    haloObject.GetTransform().SetLocalPosition({0, Torch.flameHeight, 0});
    // Nearly still particles that swell over each other to look like one glow. One comes every 0.2
    // seconds and lives at least 0.35, so the next has appeared before the last is gone, and about
    // two are alive at a time. The end color keeps the hue and drops the alpha to 0, so each fades
    // out instead of popping.
    ParticleEffect& haloEffect = haloObject.AddComponent<ParticleEffect>(ParticleSettings{
        .duration = 1.0f,
        .looping = true,
        .burstCount = 2,
        .emissionRate = 5.0f,
        .maxParticles = 8,
        .lifetimeMin = 0.35f,
        .lifetimeMax = 0.55f,
        .speedMin = 0.0f,
        .speedMax = 0.1f,
        .spawnRadius = 0.05f,
        .gravity = {0, 0, 0},
        .sizeStart = Torch.haloSize,
        .sizeEnd = Torch.haloSize * 0.8f,
        .colorStart = halo,
        .colorEnd = {halo.r, halo.g, halo.b, 0.0f},
    });
    // Replaces the effect's own material with the additive one; the sparks below keep theirs.
    haloEffect.material = HaloMaterial();

    SceneObject& sparks = world.CreateObject("Sparks", &parent);
    sparks.GetTransform().SetLocalPosition({0, Torch.flameHeight, 0});
    // Sparks leave in a cone, and the positive y gravity carries them upwards while drag slows
    // them. Six a second living up to 1.1 seconds makes about seven at once, well under the limit
    // of 24. They shrink and turn from the core's color to the flame's as they fade.
    sparks.AddComponent<ParticleEffect>(ParticleSettings{
        .duration = 1.0f,
        .looping = true,
        .burstCount = 0,
        .emissionRate = 6.0f,
        .maxParticles = 24,
        .lifetimeMin = 0.6f,
        .lifetimeMax = 1.1f,
        .speedMin = 0.4f,
        .speedMax = 0.9f,
        .direction = EmitDirection::Cone,
        .coneAngle = 20.0f,
        .spawnRadius = 0.12f,
        .gravity = {0, 0.6f, 0},
        .drag = 1.0f,
        .sizeStart = 0.12f,
        .sizeEnd = 0.03f,
        .colorStart = p.Get("flameCore"),
        .colorEnd = {p.Get("flame").r, p.Get("flame").g, p.Get("flame").b, 0.0f},
    });
}

// A stretch of wall of staggered blocks with battlements, its long side along
// x and its face to the arena on -z (walls stand in rings, facing in).
void AddWall(MeshBuilder& b, const ArenaPalette& p) {
    constexpr float Length = 3.2f, Height = 2.4f, Depth = 0.9f;
    constexpr int Rows = 4;
    constexpr std::array<const char*, 3> tones{"wall", "wallLight", "wall"};
    // The dark core is 0.06 thinner than the blocks, so they stand out by 0.03 on either face and
    // the gaps between them show it as dark joints.
    b.Box({.size = {Length, Height, Depth - 0.06f}, .color = p.Get("wallDark")},
          {.position = {0, Height / 2, 0}});
    const float rowHeight = Height / Rows;
    // Counts on across the rows and is not reset, so the pattern of three tones shifts: the first
    // row uses four blocks, and the second therefore starts with the second tone.
    int tone = 0;
    for (int row = 0; row < Rows; ++row) {
        // Odd rows start half a block earlier, so their joints fall over the middle of the blocks
        // below.
        const float shift = row % 2 == 0 ? 0.0f : 0.4f;
        for (float x = -Length / 2 - shift; x < Length / 2; x += 0.8f) {
            // Cuts blocks at the wall's ends. An even row has four whole blocks; an odd one starts
            // at -2.0 and has five, the first cut to -1.6 to -1.2 and the last to 1.2 to 1.6.
            const float from = std::max(x, -Length / 2), to = std::min(x + 0.8f, Length / 2);
            // Each block is 0.05 smaller than its cell in length and height: a whole one is 0.75
            // by 0.55.
            b.Box({.size = {to - from - 0.05f, rowHeight - 0.05f, Depth},
                   .color = p.Get(tones[tone++ % tones.size()])},
                  {.position = {(from + to) / 2, rowHeight * (static_cast<float>(row) + 0.5f), 0}});
        }
    }
    // The merlons begin at 2.395, slightly inside the wall's top at 2.4, so no slit shows beneath
    // them.
    for (const float x : {-1.0f, 1.0f})
        b.Box({.size = {0.9f, 0.45f, Depth + 0.05f}, .color = p.Get("wallLight")},
              {.position = {x, Height + 0.22f, 0}});
}

std::shared_ptr<Mesh> Wall(const ArenaPalette& p) {
    MeshBuilder b;
    AddWall(b, p);
    return b.Build();
}

// The same wall with a banner hanging on its face.
std::shared_ptr<Mesh> WallBanner(const ArenaPalette& p) {
    MeshBuilder b;
    AddWall(b, p);
    // The blocks' face is at z -0.45 and the cloth's back at -0.475, so it hangs just clear of the
    // stone. The rod and the star sit further out, at -0.52 and -0.54, to stay in front of it.
    b.Box({.size = {0.9f, 1.6f, 0.05f}, .color = p.Get("banner")}, {.position = {0, 1.45f, -0.5f}});
    b.Box({.size = {1.05f, 0.1f, 0.08f}, .color = p.Get("gold")}, {.position = {0, 2.25f, -0.52f}});
    // Turned by 180 degrees about x, the cones point down as the banner's tails. Their upper ends
    // at 0.73 overlap the cloth, which ends at 0.65.
    for (const float x : {-0.3f, 0.0f, 0.3f})
        b.Cone({.radius = 0.15f, .height = 0.3f, .segments = 4, .color = p.Get("banner")},
               {.position = {x, 0.58f, -0.5f}, .rotation = {180.0f, 45.0f, 0}});
    b.Star({.points = 5,
            .outerRadius = 0.25f,
            .innerRadius = 0.11f,
            .thickness = 0.04f,
            .color = p.Get("gold")},
           {.position = {0, 1.55f, -0.54f}});
    return b.Build();
}

// Fallen blocks and chips of stone.
std::shared_ptr<Mesh> Rubble(const ArenaPalette& p) {
    struct Piece {
        glm::vec3 at;
        glm::vec3 size;
        glm::vec3 turn;
        const char* color;
    };
    // A piece on the floor has half its height as y, such as 0.25 for 0.5. The fourth is the
    // exception: at 0.62 it lies on top of the first, sunk into it a little.
    constexpr std::array<Piece, 7> pieces{{
        {{0.0f, 0.25f, 0.0f}, {0.8f, 0.5f, 0.6f}, {0, 20, 6}, "wall"},
        {{0.7f, 0.2f, 0.3f}, {0.55f, 0.4f, 0.5f}, {10, -30, 0}, "wallLight"},
        {{-0.65f, 0.16f, 0.25f}, {0.5f, 0.32f, 0.42f}, {0, 45, -8}, "wallDark"},
        {{0.25f, 0.62f, 0.05f}, {0.45f, 0.3f, 0.4f}, {12, 60, 10}, "wallLight"},
        {{-0.2f, 0.1f, -0.55f}, {0.3f, 0.2f, 0.3f}, {0, 10, 0}, "wall"},
        {{0.95f, 0.08f, -0.4f}, {0.22f, 0.16f, 0.2f}, {0, 35, 0}, "wallDark"},
        {{-1.05f, 0.08f, -0.3f}, {0.25f, 0.16f, 0.22f}, {0, -20, 0}, "wall"},
    }};
    MeshBuilder b;
    for (const Piece& piece : pieces)
        b.Box({.size = piece.size, .color = p.Get(piece.color)},
              {.position = piece.at, .rotation = piece.turn});
    return b.Build();
}

// A treasure chest, lid shut, bound in gold.
std::shared_ptr<Mesh> Chest(const ArenaPalette& p) {
    const glm::vec4 gold = p.Get("gold");
    MeshBuilder b;
    b.Box({.size = {1.0f, 0.55f, 0.65f}, .color = p.Get("wood")}, {.position = {0, 0.275f, 0}});
    // The lid is a whole cylinder lying along x at the height of the box's top edge. Its radius is
    // half the box's depth, so the lower half is hidden in the box and the upper half forms a
    // round lid up to 0.875.
    b.Cylinder({.radius = 0.325f, .height = 1.0f, .segments = 10, .color = p.Get("woodDark")},
               {.position = {0, 0.55f, 0}, .rotation = {0, 0, 90.0f}, .scale = {1, 1, 1}});
    for (const float x : {-0.32f, 0.32f}) {
        // The bands are 0.02 larger than the box, and the hoops 0.01 larger in radius than the
        // lid, so the gold lies 0.01 proud all round. Resizing the chest means resizing these with
        // it.
        b.Box({.size = {0.1f, 0.57f, 0.67f}, .color = gold}, {.position = {x, 0.28f, 0}});
        b.Cylinder({.radius = 0.335f, .height = 0.1f, .segments = 10, .color = gold},
                   {.position = {x, 0.55f, 0}, .rotation = {0, 0, 90.0f}});
    }
    b.Box({.size = {0.18f, 0.22f, 0.06f}, .color = gold}, {.position = {0, 0.52f, -0.34f}});
    return b.Build();
}

// A long red rug with a gold border and a diamond in the middle, flat on
// the floor (walked over).
std::shared_ptr<Mesh> Rug(const ArenaPalette& p) {
    MeshBuilder b;
    // Each layer is centred 0.004 higher than the one under it, with tops at 0.022, 0.026, 0.030
    // and 0.034. Surfaces at equal height would flicker, so a new layer needs a step of its own.
    b.Box({.size = {2.6f, 0.02f, 4.2f}, .color = p.Get("gold")}, {.position = {0, 0.012f, 0}});
    b.Box({.size = {2.3f, 0.02f, 3.9f}, .color = p.Get("rug")}, {.position = {0, 0.016f, 0}});
    // Turned by 45 degrees, the square measures 2.12 from corner to corner and still fits the red
    // field's width of 2.3.
    b.Box({.size = {1.5f, 0.02f, 1.5f}, .color = p.Get("rugPattern")},
          {.position = {0, 0.02f, 0}, .rotation = {0, 45.0f, 0}});
    b.Box({.size = {0.8f, 0.02f, 0.8f}, .color = p.Get("gold")},
          {.position = {0, 0.024f, 0}, .rotation = {0, 45.0f, 0}});
    // These share the diamond's height but never meet it: the diamond reaches z 1.06 and the
    // stripes begin at 1.48.
    for (const float z : {-1.55f, 1.55f})
        b.Box({.size = {1.9f, 0.02f, 0.14f}, .color = p.Get("rugPattern")},
              {.position = {0, 0.02f, z}});
    return b.Build();
}

// The count has to match the entries, as too few slots do not compile and too many leave an empty
// kind. Torch is the only entry with a dress function, because its fire needs materials and
// objects that a single mesh cannot hold. Box footprints give the full size along x and z, a
// little more than the mesh: 1.05 for a crate that is 1.02 wide.
const std::array<ArenaPropKind, 11> Kinds{{
    {.name = "Pillar",
     .footprint = {.shape = Shape::Cylinder, .radius = 0.8f, .height = 3.5f},
     .mesh = Pillar},
    {.name = "BrokenPillar",
     .footprint = {.shape = Shape::Box, .size = {2.7f, 1.5f}, .height = 1.7f},
     .mesh = BrokenPillar},
    {.name = "Crate",
     .footprint = {.shape = Shape::Box, .size = {1.05f, 1.05f}, .height = 1.0f},
     .mesh = Crate},
    {.name = "Crates",
     .footprint = {.shape = Shape::Box, .size = {2.15f, 1.15f}, .height = 1.9f},
     .mesh = Crates},
    {.name = "Barrel",
     .footprint = {.shape = Shape::Cylinder, .radius = 0.5f, .height = 1.0f},
     .mesh = Barrel},
    {.name = "Chest",
     .footprint = {.shape = Shape::Box, .size = {1.05f, 0.75f}, .height = 0.9f},
     .mesh = Chest},
    {.name = "Torch",
     .footprint = {.shape = Shape::Cylinder, .radius = 0.35f, .height = 2.0f},
     .mesh = TorchStand,
     .dress = DressTorch},
    {.name = "Wall", .footprint = NoFootprint, .mesh = Wall},
    {.name = "WallBanner", .footprint = NoFootprint, .mesh = WallBanner},
    {.name = "Rubble", .footprint = NoFootprint, .mesh = Rubble},
    {.name = "Rug", .footprint = NoFootprint, .castShadow = false, .mesh = Rug},
}};

} // namespace

// A view of the static table, not a copy; it remains valid for the life of the program.
std::span<const ArenaPropKind> DungeonPropKinds() {
    return Kinds;
}

} // namespace pombel
