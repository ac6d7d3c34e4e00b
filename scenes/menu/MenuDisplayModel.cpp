/*
 * Builds the menu's display stand: a podium mesh and a fighter model as two children of one
 * object, which DisplayStand places by distance and drop. The returned Equipment reference is the
 * handle for dressing the model, and it is empty when the model could not be made.
 */
#include "scenes/menu/MenuDisplayModel.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/PrefabRegistry.h"
#include "game/common/TemplateIds.h"
#include "game/fighters/Equipment.h"
#include "game/fighters/ModelTint.h"
#include "game/fighters/Rotate.h"
#include "game/menus/DisplayStand.h"

namespace pombel {

Ref<Equipment> BuildMenuDisplayModel(Scene& scene, const DisplayModelDef& def) {
    World& world = scene.GetWorld();
    SceneObject& stand = scene.CreateObject("Display Stand");
    DisplayStand& place = stand.AddComponent<DisplayStand>();
    place.distance = def.distance;
    place.drop = def.drop;

    SceneObject& podium = world.CreateObject("Podium", &stand.GetTransform());
    MeshBuilder mesh;
    // Centred half its height down, so a podium 0.35 high spans -0.35 to 0 and its top lies at the
    // stand's origin.
    mesh.Cylinder({.radius = def.podiumRadius,
                   .height = def.podiumHeight,
                   .segments = def.segments,
                   .color = def.podiumColor},
                  {.position = {0.0f, -def.podiumHeight * 0.5f, 0.0f}});
    // Centred at -0.35 + 0.05 = -0.30, the rim rings the podium's foot and sticks out by 0.07.
    mesh.Cylinder({.radius = def.rimRadius,
                   .height = def.rimHeight,
                   .segments = def.segments,
                   .color = def.rimColor},
                  {.position = {0.0f, -def.podiumHeight + def.rimHeight * 0.5f, 0.0f}});
    podium.AddComponent<MeshRenderer>(mesh.Build(), MeshRenderer::DefaultMaterial(), false);

    const Ref<SceneObject> model =
        Prefabs(world).Instantiate(world, PrefabId::FighterModel, &stand.GetTransform());
    // The stand and podium stay in the scene without a model.
    if (!model) return {}; // the template's failure is logged
    model->SetName("Display Model");
    if (auto* tint = model->GetComponent<ModelTint>()) tint->SetColor(def.tint);
    // On the model, not the stand, so the podium keeps still; 24 degrees per second makes a full
    // turn in 15 seconds.
    model->AddComponent<Rotate>().rotateSpeed = def.turnDegreesPerSecond;
    Equipment& equipment = Equipment::AddForDisplay(*model);
    return Ref<Equipment>(equipment);
}

} // namespace pombel
