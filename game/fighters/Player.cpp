/*
 * Readies the player's model at creation and turns on gravity for the player's body at the round's
 * end. Awake runs PrepareModel, which resets the pose, sets the layers, picks an animation
 * controller by weapon count and hands the animator to the ThirdPersonCharacter. Without a model,
 * Awake only sets the saved name.
 */
#include "game/fighters/Player.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEffect.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"
#include "game/common/GameTags.h"
#include "game/common/SavedKeys.h"
#include "game/fighters/AnimatorMovement.h"
#include "game/fighters/AnimatorSounds.h"
#include "game/fighters/Character.h"
#include "game/fighters/ThirdPersonCharacter.h"
#include "game/fighters/Weapon.h"

namespace pombel {

namespace {

// An inactive object ends the walk, so it and everything below it keep their layers.
void SetLayerDown(SceneObject& object, int layer) {
    if (!object.ActiveInHierarchy()) return;
    object.SetLayer(layer);
    for (Transform* child : object.GetTransform().Children())
        SetLayerDown(child->Object(), layer);
}

} // namespace

void Player::Awake() {
    if (skinGameobject) PrepareModel(*skinGameobject);
    if (Character* character = GetComponent<Character>())
        character->SetName(Store(GetWorld()).GetString(SavedKeys::PlayerName));
    if (skinGameobject) skinGameobject->AddComponent<AnimatorSounds>();
}

void Player::PrepareModel(SceneObject& model) {
    Transform& t = model.GetTransform();
    t.SetLocalPosition(glm::vec3(0.0f));
    // The quaternion takes w first, so this is the identity: no turn.
    t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalScale(glm::vec3(1.0f));
    model.AddComponent<AnimatorMovement>();

    PhysicsLayers& layers = Physics(GetWorld()).Layers();
    SetLayerDown(model, layers.Define(Layers::Character));
    // The player's own weapons stay off the layers its reach looks for.
    const std::vector<Weapon*> weapons = model.GetComponentsInChildren<Weapon>();
    // This has to follow SetLayerDown, which would otherwise put the blades and effects back on
    // the Character layer.
    for (Weapon* weapon : weapons) {
        if (Collider* blade = weapon->Object().GetComponentInChildren<Collider>())
            blade->Object().SetLayer(PhysicsLayers::DefaultLayer);
        for (ParticleEffect* effect : weapon->Object().GetComponentsInChildren<ParticleEffect>())
            effect->Object().SetLayer(PhysicsLayers::DefaultLayer);
    }

    // No weapon or one picks the 1H controller, two or more the dual-wield one.
    const auto& controller = static_cast<int>(weapons.size()) < DualWieldWeapons
                                 ? playerAnimator1H
                                 : playerAnimatorDualWield;
    Animator* animator = model.GetComponent<Animator>();
    // If the chosen controller is not set, the animator keeps what it has.
    if (animator && controller) animator->SetController(controller);
    if (thirdPersonCharacter) thirdPersonCharacter->animator = animator;
}

void Player::OnRoundEnd() {
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->useGravity = true;
}

} // namespace pombel
