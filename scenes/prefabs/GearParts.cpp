/*
 * Turns a gear template into a prefab and offers the shapes that templates draw with.
 * RegisterGearTemplate stores a callback; when the first copy is made it runs the template's draw
 * function, keeps the resulting meshes, and dresses the new root with them, while later copies go
 * straight to the dressing. Dome and Ring return lathe definitions for the caller to draw, whereas
 * Gem and Horn draw directly into a MeshBuilder.
 */
#include "scenes/prefabs/GearParts.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <glm/trigonometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Spin.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Material.h"
#include "engine/resources/PrefabRegistry.h"
#include "game/common/GameTags.h"
#include "game/fighters/Gear.h"
#include "game/fighters/Weapon.h"
#include "scenes/prefabs/PrefabParts.h"

namespace pombel {

namespace {

// Names of a gear piece's parts.
constexpr const char* GlowPart = "Glow";
constexpr const char* SpinPart = "Spin";
constexpr const char* TemplateSeparator = ".";

// A gem is this thick along its face, for its width.
constexpr float GemDepth = 0.6f;
constexpr int GemSegments = 6;
constexpr int GemRings = 3;
// The weapon trigger's thickness: thick enough that a fast sweep does not
// step over a monster between two physics steps.
constexpr float TriggerThickness = 0.3f;

// A template's meshes, built once; empty ones are left out.
struct GearMeshes {
    // Each of the four is null when the template drew nothing of that kind; AddMeshes and Dress
    // test for that before creating parts.
    std::shared_ptr<Mesh> lit;
    std::shared_ptr<Mesh> glow;
    std::shared_ptr<Mesh> spinLit;
    std::shared_ptr<Mesh> spinGlow;
    glm::vec3 spinPosition{0.0f};
    glm::vec3 spinRotation{0.0f};
    float spinSpeed = 0.0f;
};

std::shared_ptr<Mesh> BuiltOrNone(const MeshBuilder& b) {
    return b.TriangleCount() > 0 ? b.Build() : nullptr;
}

GearMeshes BuildMeshes(const GearTemplate& gear) {
    // The spin values are read only after draw has run, since draw may set them along with the
    // geometry.
    GearShape shape;
    gear.draw(shape);
    return {.lit = BuiltOrNone(shape.lit),
            .glow = BuiltOrNone(shape.glow),
            .spinLit = BuiltOrNone(shape.spinLit),
            .spinGlow = BuiltOrNone(shape.spinGlow),
            .spinPosition = shape.spinPosition,
            .spinRotation = shape.spinRotation,
            .spinSpeed = shape.spinSpeed};
}

// Glowing parts ignore the light: next to lit parts they read as shining.
const std::shared_ptr<Material>& GlowMaterial() {
    // One material for the glowing parts of all templates, made at first use and kept for the rest
    // of the program, so a change to it shows on every one of them.
    static const std::shared_ptr<Material> material =
        Material::Create(BuiltinShader::Unlit, "GearGlow");
    return material;
}

void AddMeshes(SceneObject& object, const std::shared_ptr<Mesh>& lit,
               const std::shared_ptr<Mesh>& glow) {
    if (lit) AddMesh(object, lit);
    // The glow sits on a child of its own, because it needs a different material from the lit mesh
    // on the object itself.
    if (glow) AddMesh(AddPart(object, GlowPart), glow, GlowMaterial());
}

void Dress(SceneObject& root, const GearMeshes& meshes, const std::optional<WeaponReach>& reach) {
    root.AddComponent<Gear>();
    if (reach) {
        root.AddComponent<Weapon>();
        root.SetTag(Tags::Weapon);
        auto& box = root.AddComponent<BoxCollider>();
        box.isTrigger = true;
        // The box spans from..to along z and is centred between them: a reach from 0.2 to 1.2
        // gives a length of 1.0 and a centre at 0.7. `to` must be larger than `from`, or the
        // length is not positive.
        box.size = {reach->width, TriggerThickness, reach->to - reach->from};
        box.center = {0.0f, 0.0f, (reach->from + reach->to) * 0.5f};
    }
    AddMeshes(root, meshes.lit, meshes.glow);
    // The turning child exists only when there is something to turn. Its glow part is added
    // beneath it, so lit and glowing pieces turn together.
    if (meshes.spinLit || meshes.spinGlow) {
        SceneObject& spin = AddPart(root, SpinPart, meshes.spinPosition);
        spin.GetTransform().SetLocalEulerAngles(meshes.spinRotation);
        spin.AddComponent<Spin>(meshes.spinSpeed);
        AddMeshes(spin, meshes.spinLit, meshes.spinGlow);
    }
}

} // namespace

std::string GearTemplateId(std::string_view look, EquipmentSlot slot) {
    return std::string(look) + TemplateSeparator + EquipmentSlotName(slot);
}

void RegisterGearTemplate(PrefabRegistry& prefabs, GearTemplate gear) {
    // Copied first, because `gear` is moved into the callback within the same call that needs the
    // id.
    const std::string id = gear.id;
    // Per registry, so nothing of one world's templates outlives it.
    auto meshes = std::make_shared<std::optional<GearMeshes>>();
    prefabs.Register(id, [gear = std::move(gear), meshes](SceneObject& root) {
        // The callback holds a shared pointer, so copies of it see the same optional and the
        // meshes are built once, however often the prefab is made.
        if (!*meshes) *meshes = BuildMeshes(gear);
        Dress(root, **meshes, gear.weapon);
    });
}

LatheDef Dome(float radius, float lowest, int rings, glm::vec4 color, int segments) {
    // The profile lists radius and height from the top down, as in Ring and Horn; it starts on the
    // axis, which closes the pole.
    LatheDef dome{.profile = {{0.0f, radius}}, .segments = segments, .color = color};
    const int steps = std::max(rings, 1);
    for (int i = 1; i <= steps; ++i) {
        // From the pole (90 degrees up) down to `lowest` below the equator.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        // With radius 1, `lowest` 30 and two rings the angles are 30 and -30 degrees, so the rim
        // ends at radius 0.87 and height -0.5.
        const float angle = glm::radians(90.0f - t * (90.0f + lowest));
        dome.profile.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return dome;
}

LatheDef Ring(float top, float bottom, float height, glm::vec4 color, int segments) {
    return {.profile = {{top, height * 0.5f}, {bottom, -height * 0.5f}},
            .segments = segments,
            .color = color};
}

void Gem(MeshBuilder& b, glm::vec3 position, float radius, glm::vec4 color, glm::vec3 rotation) {
    // The scale flattens only z: a radius of 0.5 gives a gem 1.0 wide and 0.6 thick.
    b.Sphere({.radius = radius, .segments = GemSegments, .rings = GemRings, .color = color},
             {.position = position, .rotation = rotation, .scale = {1.0f, 1.0f, GemDepth}});
}

void Horn(MeshBuilder& b, const MeshPose& start, float length, float radius, float curl, int steps,
          glm::vec4 color) {
    // At least one piece, which also keeps the divisions below from dividing by zero.
    const int count = std::max(steps, 1);
    const float piece = length / static_cast<float>(count);
    const float bend = curl / static_cast<float>(count);
    b.PushPose(start);
    for (int i = 0; i < count; ++i) {
        // Each piece starts at the radius where the last one ended. Three steps on a radius of 0.3
        // give 0.3 to 0.2, 0.2 to 0.1 and 0.1 to 0, the point.
        const float from = radius * (1.0f - static_cast<float>(i) / static_cast<float>(count));
        const float to = radius * (1.0f - static_cast<float>(i + 1) / static_cast<float>(count));
        b.Lathe(
            {.profile = {{0.0f, piece}, {to, piece}, {from, 0.0f}}, .segments = 6, .color = color});
        // Moves to the top of this piece and tilts there, so the bends add up: piece i leans i
        // times `bend` from the start.
        b.PushPose({.position = {0.0f, piece, 0.0f}, .rotation = {bend, 0.0f, 0.0f}});
    }
    // Undoes one pose for each piece, then the start pose, so the caller's builder is back where
    // it was.
    for (int i = 0; i < count; ++i)
        b.PopTransform();
    b.PopTransform();
}

} // namespace pombel
