/*
 * Builds a scene of sixteen dressed fighter models standing in a grid, with a strip of item icons
 * above them. BuildGearDemoScene works in a fixed order: prefabs are registered before a model is
 * instantiated, the catalogue is loaded before an item is looked up, and the icons come last, from
 * that same catalogue. The fighters, camera and icons take their layout from the one constant
 * Data. An id the catalogue does not know, or a model that cannot be made, is skipped without
 * stopping the build.
 */
#include "scenes/prefabs/GearDemo.h"

#include <array>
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
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/uirender/SpriteRegistry.h"
#include "game/fighters/Equipment.h"
#include "game/fighters/Weapon.h"
#include "game/progression/ItemIcons.h"
#include "game/progression/Outfit.h"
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

    // Divides the outfit index when the grid is laid out, so it must not be zero. Sixteen outfits
    // in four columns give four rows; a longer list adds rows at the back.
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

    // The icon strip: one item of each slot and rarity step.
    std::vector<const char*> iconItems{"weapon_dragon_blade", "head_wizard_hat",
                                       "chest_knight_armor",  "legs_pirate_sash",
                                       "feet_winged_boots",   "weapon_frost_twins"};
    // The step from one icon to the next. The gap is taken out of the cell, so 170 less 16 leaves
    // a square of 154.
    glm::vec2 iconCell{170.0f, 170.0f};
    float iconGap = 16.0f;
    float iconTop = -110.0f;
    int iconRadius = 36;
    // Cell colors by rarity: Common, Uncommon, Rare, Epic, Legendary, Default.
    std::array<glm::vec4, 6> rarityColors{
        glm::vec4{0.80f, 0.82f, 0.86f, 1.0f}, glm::vec4{0.45f, 0.82f, 0.42f, 1.0f},
        glm::vec4{0.35f, 0.62f, 0.98f, 1.0f}, glm::vec4{0.72f, 0.45f, 0.95f, 1.0f},
        glm::vec4{1.0f, 0.74f, 0.25f, 1.0f},  glm::vec4{0.92f, 0.92f, 0.92f, 1.0f}};
};

const GearDemoData Data;

// A strip of item icons along the top of the screen: the icons are drawn
// from the items' own gear (windowed runs only).
void BuildIconStrip(Scene& scene, const ResourceManager& catalogue) {
    World& world = scene.GetWorld();
    SceneObject& root = scene.CreateObject("Icons");
    root.AddComponent<Canvas>();
    RectTransform& canvas = root.AddComponent<RectTransform>();
    canvas.Stretch();
    // Counts the full list, so the strip is centred: six cells of 170 make 1020, the first centre
    // lands at -510 + 85 = -425 and the last at +425.
    const float width = Data.iconCell.x * static_cast<float>(Data.iconItems.size());
    for (size_t i = 0; i < Data.iconItems.size(); ++i) {
        const Item* item = catalogue.GetItem(Data.iconItems[i]);
        // The index still advances, so an unknown item leaves its place empty and the others do
        // not shift.
        if (!item) continue;
        // The result is not used here: the picture below names the same icon through SpriteName.
        ItemIcons::IconFor(world, *item);
        RectTransform& cell = RectTransform::Create(
            world, item->id, canvas,
            {.anchorMin = {0.5f, 1.0f},
             .anchorMax = {0.5f, 1.0f},
             .anchoredPosition = {-width * 0.5f + Data.iconCell.x * (static_cast<float>(i) + 0.5f),
                                  Data.iconTop},
             .sizeDelta = Data.iconCell - glm::vec2(Data.iconGap)});
        // The rarity's number is the index, and the array access has no range check, so
        // rarityColors must keep the enum's order and hold an entry for each of its values.
        cell.Object().AddComponent<Image>(ImageDef{
            .color = Data.rarityColors[static_cast<size_t>(item->rarity)],
            .sprite = SpriteRegistry::RoundedRect(glm::ivec2(Data.iconCell), Data.iconRadius)});
        RectTransform& picture = RectTransform::Create(world, "Icon", cell, {});
        picture.Stretch();
        picture.Object().AddComponent<Image>(
            ImageDef{.sprite = ItemIcons::SpriteName(item->id), .raycastTarget = false});
    }
}

} // namespace

void BuildGearDemoScene(Scene& scene) {
    World& world = scene.GetWorld();
    // Held to the end of the function, so the whole scene is put together inside one build scope.
    World::BuildScope build(world);
    RegisterPrefabs(world);

    // The same definition goes to both the air and the scenery calls, so it has to be complete
    // before the first of them.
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

    // Half the distance between the outer columns, so the grid is centred on firstRow. With four
    // columns 2.2 apart it is -3.3, and the columns stand at -3.3, -1.1, 1.1 and 3.3.
    const float left = -Data.spacingX * static_cast<float>(Data.columns - 1) * 0.5f;
    for (size_t i = 0; i < Data.outfits.size(); ++i) {
        const int column = static_cast<int>(i) % Data.columns;
        const int row = static_cast<int>(i) / Data.columns;
        // Rows go back along -z. Outfit 6 has column 2 and row 1, which puts it at x 1.1 and z 3.0
        // - 2.6 = 0.4.
        const glm::vec3 at =
            Data.firstRow + glm::vec3(left + Data.spacingX * column, 0.0f, -Data.spacingZ * row);
        const Ref<SceneObject> model = Prefabs(world).Instantiate(
            world, PrefabId::FighterModel, at, Transform::FromEuler({0.0f, Data.yaw, 0.0f}));
        // A failed copy leaves a hole in the grid, since positions come from the outfit's index.
        if (!model) continue;
        Equipment& equipment = model->AddComponent<Equipment>();
        // Equipment is added to a finished model, so its attach points are looked up by hand
        // before the first item is worn.
        equipment.FindAttachPoints();
        for (const char* id : Data.outfits[i]) {
            if (const Item* item = catalogue.GetItem(id)) WearItem(equipment, *item, nullptr);
        }
        // Counted after dressing, because each weapon piece brings its own Weapon component: an
        // outfit that hangs two of them switches to the dual-wield controller, the rest keep the
        // model's own. The Animator is used without a null check, so the model's root must carry
        // one.
        if (model->GetComponentsInChildren<Weapon>().size() >= 2) {
            model->GetComponent<Animator>()->SetController(
                Controllers(world).Get(ControllerName::FighterDualWield));
        }
    }
    BuildIconStrip(scene, catalogue);
}

} // namespace pombel
