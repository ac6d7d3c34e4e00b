#include "scenes/prefabs/WeaponPrefabs.h"

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshBuilder.h"
#include "game/common/GameTags.h"
#include "game/fighters/Gear.h"
#include "game/fighters/Weapon.h"
#include "scenes/prefabs/PrefabCatalog.h"
#include "scenes/prefabs/PrefabParts.h"

namespace pombel {

namespace {

// Every size and color of the weapons, in one place. Lengths run along +z
// from the grip (z = 0).
struct WeaponData {
    glm::vec4 steel{0.86f, 0.89f, 0.96f, 1.0f};
    glm::vec4 edge{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 gold{1.0f, 0.78f, 0.22f, 1.0f};
    glm::vec4 wood{0.58f, 0.38f, 0.22f, 1.0f};
    glm::vec4 leather{0.42f, 0.24f, 0.16f, 1.0f};
    glm::vec4 iron{0.55f, 0.58f, 0.66f, 1.0f};
    glm::vec4 ruby{0.95f, 0.25f, 0.35f, 1.0f};

    float swordBlade = 0.85f;
    float axeHandle = 0.95f;
    float hammerHandle = 0.9f;
    float daggerBlade = 0.42f;
    // The trigger box: thick enough that a fast sweep does not step over a
    // monster between two physics steps.
    float triggerThickness = 0.3f;
    float triggerHeadWidth = 0.5f; // axe and hammer heads
};

const WeaponData Data;

// The weapon's trigger: a box from `from` to `to` along +z. The root is a
// wearable weapon piece: fighters find and count their weapons by it.
void AddBlade(SceneObject& root, float from, float to, float width) {
    root.AddComponent<Gear>();
    root.AddComponent<Weapon>();
    root.SetTag(Tags::Weapon);
    auto& box = root.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {width, Data.triggerThickness, to - from};
    box.center = {0.0f, 0.0f, (from + to) * 0.5f};
}

// Cylinders and cones stand along y; this lays them along +z.
constexpr float AlongZ = 90.0f;

void Grip(MeshBuilder& b, float length, glm::vec4 color) {
    b.Cylinder({.radius = 0.04f, .height = length, .segments = 6, .color = color},
               {.position = {0, 0, length * 0.5f - 0.12f}, .rotation = {AlongZ, 0, 0}});
}

} // namespace

void BuildSword(SceneObject& root) {
    static const auto mesh = [] {
        MeshBuilder b;
        Grip(b, 0.24f, Data.leather);
        b.Sphere({.radius = 0.06f, .segments = 6, .rings = 4, .color = Data.gold},
                 {.position = {0, 0, -0.14f}});
        b.Box({.size = {0.34f, 0.07f, 0.07f}, .color = Data.gold}, {.position = {0, 0, 0.1f}});
        b.Sphere({.radius = 0.035f, .segments = 6, .rings = 3, .color = Data.ruby},
                 {.position = {0, 0, 0.1f}, .scale = {1.0f, 1.0f, 1.6f}});
        b.Box({.size = {0.12f, 0.035f, Data.swordBlade}, .color = Data.steel},
              {.position = {0, 0, 0.14f + Data.swordBlade * 0.5f}});
        b.Box({.size = {0.03f, 0.045f, Data.swordBlade * 0.9f}, .color = Data.edge},
              {.position = {0, 0, 0.14f + Data.swordBlade * 0.45f}});
        // The tip: a flat four-sided cone pointing along +z.
        b.Cone({.radius = 0.085f, .height = 0.16f, .segments = 4, .color = Data.steel},
               {.position = {0, 0, 0.14f + Data.swordBlade + 0.08f},
                .rotation = {AlongZ, 0, 0},
                .scale = {1.0f, 1.0f, 0.3f}});
        return b.Build();
    }();
    AddMesh(root, mesh);
    AddBlade(root, 0.1f, 0.3f + Data.swordBlade, Data.triggerThickness);
}

void BuildAxe(SceneObject& root) {
    static const auto mesh = [] {
        MeshBuilder b;
        Grip(b, Data.axeHandle, Data.wood);
        const float head = Data.axeHandle - 0.2f;
        b.Box({.size = {0.1f, 0.1f, 0.22f}, .color = Data.iron}, {.position = {0, 0, head}});
        // The blade stands out on the side the strike travels (-x), its edge bright.
        b.Box({.size = {0.3f, 0.05f, 0.34f}, .color = Data.steel}, {.position = {-0.18f, 0, head}});
        b.Box({.size = {0.05f, 0.06f, 0.42f}, .color = Data.edge}, {.position = {-0.34f, 0, head}});
        b.Cone({.radius = 0.05f, .height = 0.12f, .segments = 5, .color = Data.iron},
               {.position = {0.1f, 0, head}, .rotation = {0, 0, -90.0f}});
        return b.Build();
    }();
    AddMesh(root, mesh);
    AddBlade(root, 0.1f, Data.axeHandle, Data.triggerHeadWidth);
}

void BuildHammer(SceneObject& root) {
    static const auto mesh = [] {
        MeshBuilder b;
        Grip(b, Data.hammerHandle, Data.wood);
        const float head = Data.hammerHandle - 0.18f;
        b.Cylinder({.radius = 0.15f, .height = 0.42f, .segments = 8, .color = Data.iron},
                   {.position = {0, 0, head}, .rotation = {0, 0, 90.0f}});
        for (const float side : {-1.0f, 1.0f})
            b.Cylinder({.radius = 0.16f, .height = 0.05f, .segments = 8, .color = Data.gold},
                       {.position = {0.2f * side, 0, head}, .rotation = {0, 0, 90.0f}});
        return b.Build();
    }();
    AddMesh(root, mesh);
    AddBlade(root, 0.1f, Data.hammerHandle, Data.triggerHeadWidth);
}

void BuildDagger(SceneObject& root) {
    static const auto mesh = [] {
        MeshBuilder b;
        Grip(b, 0.18f, Data.leather);
        b.Box({.size = {0.2f, 0.05f, 0.05f}, .color = Data.gold}, {.position = {0, 0, 0.06f}});
        b.Box({.size = {0.09f, 0.03f, Data.daggerBlade}, .color = Data.steel},
              {.position = {0, 0, 0.09f + Data.daggerBlade * 0.5f}});
        b.Cone({.radius = 0.065f, .height = 0.12f, .segments = 4, .color = Data.steel},
               {.position = {0, 0, 0.09f + Data.daggerBlade + 0.06f},
                .rotation = {AlongZ, 0, 0},
                .scale = {1.0f, 1.0f, 0.3f}});
        return b.Build();
    }();
    AddMesh(root, mesh);
    AddBlade(root, 0.06f, 0.2f + Data.daggerBlade, Data.triggerThickness);
}

} // namespace pombel
