#include "scenes/prefabs/GearDemo.h"

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/resources/PrefabRegistry.h"
#include "engine/settings/ConfigService.h"
#include "game/fighters/Weapon.h"
#include "game/progression/ResourceManager.h"
#include "scenes/arena/ArenaScenery.h"
#include "scenes/common/MainCamera.h"
#include "scenes/prefabs/FighterPrefabs.h"
#include "scenes/prefabs/PrefabCatalog.h"

namespace pombel {

namespace {

// Everything the demo shows, in one place.
struct GearDemoData {
    glm::vec3 cameraPosition{0.0f, 7.5f, 11.5f};
    glm::vec3 cameraTarget{0.0f, 0.6f, -1.0f};
    float fieldOfView = 52.0f;

    int columns = 4;
    float spacingX = 2.2f;
    float spacingZ = 2.6f;
    glm::vec3 firstRow{0.0f, 0.0f, 3.0f}; // the front row's middle
    float yaw = 0.0f;                     // fighters face the camera (+z)
    glm::vec4 tint{0.98f, 0.42f, 0.30f, 1.0f};

    // One outfit a fighter, rarities rising from the front row back.
    std::vector<std::vector<const char*>> outfits{
        {"weapon_default", "head_default", "chest_default", "legs_default", "feet_default"},
        {"weapon_pitchfork", "head_straw_hat", "chest_patched_vest", "legs_rope_belt",
         "feet_straw_sandals"},
        {"weapon_practice_sticks", "head_cat_ears", "chest_knit_scarf", "legs_tool_belt",
         "feet_bunny_slippers"},
        {"weapon_wooden_club", "head_bandana"},
        {"weapon_twin_daggers", "head_aviator_cap", "chest_ranger_jerkin", "legs_ranger_pads",
         "feet_leather_boots"},
        {"weapon_bronze_axe", "head_viking_helm", "chest_bronze_plate", "legs_kilt",
         "feet_fur_boots"},
        {"weapon_spiked_mace", "head_chef_hat"},
        {"weapon_knight_sword", "head_knight_helm", "chest_knight_armor", "legs_knight_tassets",
         "feet_knight_sabatons"},
        {"weapon_twin_sabres", "head_pirate_hat", "chest_captain_coat", "legs_pirate_sash",
         "feet_pirate_boots"},
        {"weapon_war_hammer"},
        {"weapon_royal_mace", "head_royal_crown", "chest_royal_armor", "legs_royal_skirt",
         "feet_royal_boots"},
        {"weapon_amethyst_hammer", "head_wizard_hat", "chest_wizard_mantle"},
        {"weapon_emerald_axe"},
        {"weapon_dragon_blade", "head_dragon_helm", "chest_dragon_plate", "legs_dragon_greaves",
         "feet_dragon_claws"},
        {"weapon_star_staff", "head_sun_crown", "chest_phoenix_wings", "legs_star_belt",
         "feet_winged_boots"},
        {"weapon_frost_twins", "chest_frost_mantle"},
    };
};

const GearDemoData Data;

Transform* FindPoint(Transform& root, const char* name) {
    if (root.Object().Name() == name) return &root;
    for (Transform* child : root.Children()) {
        if (Transform* found = FindPoint(*child, name)) return found;
    }
    return nullptr;
}

// Hangs every piece of the item on its attach point.
void Dress(World& world, const ResourceManager& catalogue, SceneObject& model, const char* id) {
    const Item* item = catalogue.GetItem(id);
    if (!item) return;
    for (const SlotPrefab& piece : item->slotsPrefab) {
        Transform* point = FindPoint(model.GetTransform(), EquipmentSlotName(piece.slot));
        if (point) Prefabs(world).Instantiate(world, piece.malePrefab, point);
    }
}

} // namespace

void BuildGearDemoScene(Scene& scene) {
    World& world = scene.GetWorld();
    World::BuildScope build(world);
    RegisterPrefabs(world);

    ArenaSceneryDef scenery;
    scenery.trees = {{-7.0f, 0, -6.0f}, {7.0f, 0, -6.5f}};
    scenery.rocks.clear();
    scenery.bushes.clear();
    ApplyArenaAir(world, scenery);
    BuildArenaScenery(scene, scenery);
    AddMainCamera(scene, Data.cameraPosition, Data.cameraTarget, Data.fieldOfView);

    ResourceManager& catalogue =
        scene.CreateObject("ResourceManager").AddComponent<ResourceManager>();
    // It wakes (and loads) once the scene is built; the models are dressed
    // now, so it reads the records at once.
    catalogue.Load(Config(world).paths.ResourceDir());

    const float left = -Data.spacingX * static_cast<float>(Data.columns - 1) * 0.5f;
    for (size_t i = 0; i < Data.outfits.size(); ++i) {
        const int column = static_cast<int>(i) % Data.columns;
        const int row = static_cast<int>(i) / Data.columns;
        const glm::vec3 at =
            Data.firstRow + glm::vec3(left + Data.spacingX * column, 0.0f, -Data.spacingZ * row);
        const Ref<SceneObject> model = Prefabs(world).Instantiate(
            world, PrefabId::FighterModel, at, Transform::FromEuler({0.0f, Data.yaw, 0.0f}));
        if (!model) continue;
        for (const char* id : Data.outfits[i])
            Dress(world, catalogue, *model, id);
        if (model->GetComponentsInChildren<Weapon>().size() >= 2) {
            model->GetComponent<Animator>()->SetController(
                Controllers(world).Get(ControllerName::FighterDualWield));
        }
    }
}

} // namespace pombel
