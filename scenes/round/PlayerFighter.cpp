/*
 * Turns the fighter template into the player's own: it places and tags the body, tints and equips
 * the model, then adds the record, mover, control and Player and links them. The build scope keeps
 * the added components from waking before their references are set.
 */
#include "scenes/round/PlayerFighter.h"

#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/core/World.h"
#include "engine/resources/PrefabRegistry.h"
#include "game/common/GameTags.h"
#include "game/fighters/Character.h"
#include "game/fighters/Equipment.h"
#include "game/fighters/ModelTint.h"
#include "game/fighters/Player.h"
#include "game/fighters/ThirdPersonCharacter.h"
#include "game/fighters/ThirdPersonUserControl.h"
#include "scenes/common/FighterRecord.h"
#include "scenes/prefabs/PrefabCatalog.h"

namespace pombel {

Ref<SceneObject> BuildPlayerFighter(World& world, const PlayerFighterDef& def) {
    RegisterPrefabs(world);
    World::BuildScope build(world);
    const Ref<SceneObject> made = Prefabs(world).Instantiate(
        world, PrefabId::Fighter, def.position, Transform::FromEuler({0.0f, def.yaw, 0.0f}));
    // Null both when the template failed and when it has no model part, so the single check below
    // covers the two cases and the caller gets an empty Ref.
    Transform* modelTransform = made ? made->GetTransform().Find(FighterPart::Model) : nullptr;
    if (!modelTransform) return {}; // the template's failure is logged
    SceneObject& body = *made;
    body.SetTag(Tags::Player);

    SceneObject& model = modelTransform->Object();
    if (auto* tint = model.GetComponent<ModelTint>()) tint->SetColor(def.color);
    Equipment& equipment = model.AddComponent<Equipment>();
    // Has to come before Equip, which needs an attach point to hang the weapon on.
    equipment.FindAttachPoints();
    // A null pointer and an empty string both mean no weapon; the pointer is tested before it is
    // read.
    if (def.weapon && *def.weapon) equipment.Equip(def.hand, def.weapon);

    AddFighterRecord(body, {.color = def.color, .row = def.row});
    ThirdPersonCharacter& mover = body.AddComponent<ThirdPersonCharacter>();
    body.AddComponent<ThirdPersonUserControl>();
    Player& player = body.AddComponent<Player>();
    AnimatorControllerLibrary& controllers = Controllers(world);
    player.playerAnimator1H = controllers.Get(ControllerName::Fighter1H);
    player.playerAnimatorDualWield = controllers.Get(ControllerName::FighterDualWield);
    player.skinGameobject = model;
    player.thirdPersonCharacter = mover;
    return made;
}

} // namespace pombel
