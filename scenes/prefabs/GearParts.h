#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/MeshBuilder.h"
#include "game/fighters/EquipmentSlot.h"

namespace pombel {

class PrefabRegistry;

// The gear's colours by material. The palette rises with rarity, so a piece
// reads at a glance: wood, straw, rope, leather and cloth for Common; iron,
// bronze, fur and dyed leather for Uncommon; steel, brass and deep dyes for
// Rare; gold, velvet and gems for Epic; and glowing accents, drawn unlit, for
// Legendary.
struct GearPalette {
    // Common.
    glm::vec4 wood{0.62f, 0.42f, 0.24f, 1.0f};
    glm::vec4 darkWood{0.42f, 0.27f, 0.16f, 1.0f};
    glm::vec4 straw{0.95f, 0.82f, 0.46f, 1.0f};
    glm::vec4 rope{0.82f, 0.70f, 0.48f, 1.0f};
    glm::vec4 leather{0.58f, 0.36f, 0.21f, 1.0f};
    glm::vec4 clothRed{0.88f, 0.30f, 0.26f, 1.0f};
    glm::vec4 clothCream{0.97f, 0.93f, 0.82f, 1.0f};
    glm::vec4 clothBlue{0.32f, 0.50f, 0.85f, 1.0f};
    glm::vec4 clothGreen{0.42f, 0.68f, 0.34f, 1.0f};
    glm::vec4 wool{1.0f, 0.72f, 0.80f, 1.0f};
    // Uncommon.
    glm::vec4 iron{0.56f, 0.59f, 0.67f, 1.0f};
    glm::vec4 bronze{0.82f, 0.52f, 0.27f, 1.0f};
    glm::vec4 darkLeather{0.38f, 0.23f, 0.15f, 1.0f};
    glm::vec4 forest{0.20f, 0.46f, 0.26f, 1.0f};
    glm::vec4 fur{0.86f, 0.80f, 0.70f, 1.0f};
    glm::vec4 horn{0.97f, 0.93f, 0.78f, 1.0f};
    glm::vec4 tartan{0.22f, 0.40f, 0.30f, 1.0f};
    // Rare.
    glm::vec4 steel{0.86f, 0.89f, 0.96f, 1.0f};
    glm::vec4 brass{0.92f, 0.74f, 0.36f, 1.0f};
    glm::vec4 navy{0.17f, 0.24f, 0.50f, 1.0f};
    glm::vec4 crimson{0.78f, 0.12f, 0.18f, 1.0f};
    glm::vec4 ink{0.16f, 0.15f, 0.20f, 1.0f};
    glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 sapphire{0.26f, 0.48f, 0.98f, 1.0f};
    // Epic.
    glm::vec4 gold{1.0f, 0.80f, 0.24f, 1.0f};
    glm::vec4 velvet{0.62f, 0.10f, 0.24f, 1.0f};
    glm::vec4 royalPurple{0.46f, 0.22f, 0.72f, 1.0f};
    glm::vec4 pearl{0.99f, 0.97f, 0.93f, 1.0f};
    glm::vec4 ruby{0.96f, 0.20f, 0.32f, 1.0f};
    glm::vec4 emerald{0.20f, 0.86f, 0.48f, 1.0f};
    glm::vec4 amethyst{0.70f, 0.34f, 0.96f, 1.0f};
    // Legendary.
    glm::vec4 dragonRed{0.72f, 0.11f, 0.09f, 1.0f};
    glm::vec4 obsidian{0.14f, 0.09f, 0.13f, 1.0f};
    glm::vec4 frostSteel{0.78f, 0.92f, 1.0f, 1.0f};
    glm::vec4 fireGlow{1.0f, 0.58f, 0.16f, 1.0f};
    glm::vec4 frostGlow{0.50f, 0.96f, 1.0f, 1.0f};
    glm::vec4 starGlow{1.0f, 0.95f, 0.55f, 1.0f};
    glm::vec4 arcaneGlow{0.86f, 0.50f, 1.0f, 1.0f};
    glm::vec4 stormGlow{0.55f, 0.80f, 1.0f, 1.0f};

    glm::vec4 none{0.0f}; // alpha 0: the feature is left out
};

inline constexpr GearPalette Palette{};

constexpr bool Has(const glm::vec4& color) {
    return color.a > 0.0f;
}

// What one gear template draws: lit parts, glowing (unlit) parts, and parts
// on a child that turns about its own vertical axis (halos, orbiting stars).
struct GearShape {
    MeshBuilder lit;
    MeshBuilder glow;
    MeshBuilder spinLit;
    MeshBuilder spinGlow;
    glm::vec3 spinPosition{0.0f};
    glm::vec3 spinRotation{0.0f}; // Euler degrees: where the turning axis points
    float spinSpeed = 0.0f;       // degrees per second
};

// A weapon's trigger: a box along +z from the grip, tagged "Weapon".
struct WeaponReach {
    float from = 0.0f;
    float to = 1.0f;
    float width = 0.3f;
};

// One gear template: its id, how it is drawn and, for a weapon, its reach.
struct GearTemplate {
    std::string id;
    std::function<void(GearShape&)> draw;
    std::optional<WeaponReach> weapon;
};

// The id of the template a look hangs on one attach point: "<look>.<Point>"
// ("head_straw_hat.Head"); item records name these.
std::string GearTemplateId(std::string_view look, EquipmentSlot slot);

// Registers `gear`: its root carries the Gear marker (and Weapon, with the
// trigger, for a weapon). Meshes are built at the first copy and shared by
// every later copy made through this registry.
void RegisterGearTemplate(PrefabRegistry& prefabs, GearTemplate gear);

// Shapes the gear builders share. Lathes stand along y.

// A cap: the sphere of `radius` from its pole down to `lowest` degrees below
// the equator (negative: above it), open at the bottom.
LatheDef Dome(float radius, float lowest, int rings, glm::vec4 color, int segments = 12);
// An open band from `top` radius at +height/2 to `bottom` radius at -height/2.
LatheDef Ring(float top, float bottom, float height, glm::vec4 color, int segments = 12);
// A cut gem: a low-poly sphere flattened along its z, its face towards ±z
// (turned by `rotation`, Euler degrees).
void Gem(MeshBuilder& b, glm::vec3 position, float radius, glm::vec4 color,
         glm::vec3 rotation = glm::vec3(0.0f));
// A horn or spike growing along +y of `start`, tapering to a point and
// curling by `curl` degrees about its x axis over its length, in `steps`.
void Horn(MeshBuilder& b, const MeshPose& start, float length, float radius, float curl, int steps,
          glm::vec4 color);

} // namespace pombel
