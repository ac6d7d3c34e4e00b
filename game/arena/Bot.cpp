/*
 * Runs a computer-controlled fighter from its creation to the end of the round. Awake dresses it
 * first and then caches the components that the other methods use. Each frame Update sets the
 * speeds, lets the current state choose a target through SetTarget, and passes the agent's
 * velocity on to the look's animator. A weapon hit interrupts this: OnTriggerEnter stops the agent
 * and starts a tween whose completion runs EndStun. Until then the Character's stunned flag holds
 * back both the animator update and further hits.
 */
#include "game/arena/Bot.h"

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/PrefabRegistry.h"
#include "engine/tween/TweenManager.h"
#include "game/arena/BotIdle.h"
#include "game/arena/BotState.h"
#include "game/arena/InGameSkinManager.h"
#include "game/common/GameTags.h"
#include "game/common/SoundCues.h"
#include "game/fighters/Character.h"
#include "game/fighters/Inventory.h"
#include "game/fighters/Player.h"
#include "game/fighters/SwingLayer.h"
#include "game/fighters/Weapon.h"
#include "game/game_state/GameManager.h"
#include "game/game_state/SoundManager.h"

namespace pombel {

void Bot::Awake() {
    InGameSkinManager* outfitter = InGameSkinManager::Instance(GetWorld());
    if (outfitter) {
        Setup(outfitter->GetRandomSkinPrefab());
    } else {
        Log::Error("{}: the round has no outfitter; the bot stays bare and unnamed", ToString());
    }

    agent = GetComponent<NavAgent>();
    // Has to come after Setup, since the animator searched for here is the one on the look just
    // attached.
    animator = Object().GetComponentInChildren<Animator>();
    rb = GetComponent<Rigidbody>();
    character = GetComponent<Character>();
    // With botName "B1" the ids are "B1AnimWeightOn" and "B1AnimWeightOff"; two bots with the same
    // name would share them.
    layerWeightOnID = botName + WeightOnSuffix;
    layerWeightOffID = botName + WeightOffSuffix;
    if (character && outfitter) character->SetName(outfitter->GetRandomName());
    // Idle from the start, without its (empty) entry step.
    state = &BotState::Idle;
}

void Bot::Setup(const std::string& skinGameobject) {
    if (skinGameobject.empty()) return;
    World& world = GetWorld();
    const Ref<SceneObject> look =
        Prefabs(world).Instantiate(world, skinGameobject, &GetTransform());
    if (!look) return; // the registry logged the unknown template
    Transform& t = look->GetTransform();
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalScale(glm::vec3(1.0f));

    Animator* lookAnimator = look->GetComponent<Animator>();
    if (!lookAnimator) {
        Log::Error("{}: look '{}' has no animator on its root", ToString(), skinGameobject);
        return;
    }
    // The agent moves the bot, so the look's clips must not move the look away from it.
    lookAnimator->applyRootMotion = false;
    // Weapons are counted over the whole look: none or one takes the one-handed controller, two or
    // more the dual-wield one. An unset controller leaves the template's own in place.
    const int weapons = static_cast<int>(look->GetComponentsInChildren<Weapon>().size());
    const auto& controller =
        weapons < DualWieldWeapons ? animatorController1H : animatorControllerDualWield;
    if (controller) lookAnimator->SetController(controller);
}

void Bot::Update() {
    // Cleared every frame so that speed the body picked up from physics does not add to the
    // agent's walking.
    if (rb) rb->velocity = glm::vec3(0.0f);
    const bool boosted = character && character->IsSpeedBoosted();
    // Agent and animation share one factor so the steps keep pace with the ground: a speed of 5
    // becomes 6 while boosted, with clips at 1.2.
    const float factor = boosted ? BoostFactor : 1.0f;
    if (agent) agent->speed = speed * factor;
    if (animator) animator->speed = factor;
    UpdateState();
    UpdateAnimator();
}

// The pointer is swapped between the two calls, so State() already gives the new state inside its
// Enter. The current state must not be null; Awake sees to that.
void Bot::ChangeState(BotState& newState) {
    state->Exit(*this);
    state = &newState;
    state->Enter(*this);
}

void Bot::UpdateState() {
    state->Update(*this);
}

void Bot::SetTarget(Transform* newTarget) {
    SceneObject* chosen = newTarget ? &newTarget->Object() : nullptr;
    // Null never counts as the same target, so the first monster chosen after a gap gets a fresh
    // path.
    const bool sameTarget = chosen && chosen == target.Get();
    target = chosen;
    if (!newTarget || !agent) return;
    // Asked every frame: a monster still near where the path leads needs
    // no new path, and one that walked on has the end of the path slid
    // after it (the agent plans anew once it went far); a monster chosen
    // anew gets a path of its own.
    const glm::vec3 position = newTarget->Position();
    const bool hasPath = agent->HasPath();
    if (sameTarget && hasPath && glm::distance(position, destinationAsked) < FollowTolerance)
        return;
    // Updated only when a path is asked for, so small steps add up: a monster moving 0.1 a frame
    // is ignored at 0.1 and 0.2, and followed at 0.3.
    destinationAsked = position;
    if (sameTarget && hasPath) {
        agent->MoveDestination(position);
    } else {
        agent->SetDestination(position);
    }
}

void Bot::UpdateAnimator() {
    if (!animator || (character && character->IsStunned())) return;
    const float dt = GetTime().deltaTime;
    const glm::vec3 velocity = agent ? agent->Velocity() : glm::vec3(0.0f);
    const float forward = glm::length(velocity);
    const glm::vec3 local = GetTransform().InverseTransformDirection(velocity);
    // Standing still turns nowhere (the unit vector of nothing is taken as nothing).
    const float turn = forward > 0.0f ? local.x / glm::length(local) : 0.0f;
    animator->SetFloat(ForwardParameter, forward, ParameterDamp, dt);
    animator->SetFloat(TurnParameter, turn, ParameterDamp, dt);

    World& world = GetWorld();
    if (!GameManager::GameStarted(world)) return;
    SwingLayer::Follow(world, *animator, SwingLayer::SomethingAhead(world, GetTransform()),
                       SwingIds());
}

// A blade from any side counts; a stunned or shielded bot shrugs it off.
void Bot::OnTriggerEnter(Collider& other) {
    if (!other.Object().CompareTag(Tags::Weapon)) return;
    if (!character || character->IsInvulnerable() || character->IsStunned()) return;
    World& world = GetWorld();
    if (other.Object().GetComponentInParent<Player>()) {
        if (SoundManager* sound = SoundManager::Instance(world))
            sound->PlayOneshot(SoundCues::Draw(SoundCues::Stunned, world.random));
    }
    // Set before anything else happens to the bot, so a second blade touching it during the stun
    // is turned away by the check above.
    character->SetStunned(true);
    SwingLayer::Drop(world, animator.Get(), SwingIds());
    if (animator) animator->SetBool(StunnedParameter, true);
    if (agent) agent->SetStopped(true);
    // The tween's value is unused; it serves as a timer that calls EndStun after StunSeconds.
    Tweens(world).FromTo(0.0f, 1.0f, StunSeconds).SetTarget(*this).OnComplete([this] {
        EndStun();
    });
    if (character->inventory) character->inventory->DropCoinsTo(other.Object());
}

void Bot::EndStun() {
    if (!character) return;
    character->SetStunned(false);
    if (animator) animator->SetBool(StunnedParameter, false);
    // A stun that outlasts the round leaves the bot standing, as GameEnd did.
    if (agent && GameManager::GameStarted(GetWorld())) agent->SetStopped(false);
    // Follows the stun at once, so a blade still in contact cannot stun the bot again straight
    // away.
    character->SetInvulnerable();
}

void Bot::GameEnd() {
    if (agent) agent->SetStopped(true);
    SwingLayer::FadeOut(GetWorld(), animator.Get(), SwingIds());
}

} // namespace pombel
