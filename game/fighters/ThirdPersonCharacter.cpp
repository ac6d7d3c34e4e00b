#include "game/fighters/ThirdPersonCharacter.h"

#include <glm/geometric.hpp>
#include <glm/gtx/vector_angle.hpp>
#include <glm/trigonometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenManager.h"
#include "game/common/GameTags.h"
#include "game/common/SoundCues.h"
#include "game/fighters/Character.h"
#include "game/fighters/Inventory.h"
#include "game/game_state/GameManager.h"
#include "game/game_state/NotificationManager.h"
#include "game/game_state/SoundManager.h"

namespace pombel {

namespace {
constexpr glm::vec3 ScreenUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 TowardsViewer{0.0f, 0.0f, -1.0f}; // out of the screen: world -z
} // namespace

float ThirdPersonCharacter::HeadingOf(glm::vec3 move) {
    return glm::degrees(glm::orientedAngle(ScreenUp, glm::normalize(move), TowardsViewer));
}

void ThirdPersonCharacter::Awake() {
    NotificationManager::Of(GetWorld()).Subscribe(*this, GameEndEvent);
    HandleMessage(GameEndEvent, [this](const std::any&) { GameEnd(); });
}

void ThirdPersonCharacter::OnDestroy() {
    NotificationManager::Of(GetWorld()).Unsubscribe(*this, GameEndEvent);
}

void ThirdPersonCharacter::Start() {
    rb = GetComponent<Rigidbody>();
    character = GetComponent<Character>();
    // The body turns only by Move.
    if (rb) rb->freezeRotation = true;
}

void ThirdPersonCharacter::Move(glm::vec3 move) {
    const float length = glm::length(move);
    if (length > 1.0f) move /= length;
    const float dt = GetTime().deltaTime;
    if (length == 0.0f) {
        if (animator) animator->SetFloat(ForwardParameter, 0.0f, ForwardDamp, dt);
        return;
    }
    if (character && character->IsStunned()) return;
    forwardAmount = glm::length(move);
    if (rb) rb->GetTransform().SetRotation(Transform::FromEuler({0.0f, HeadingOf(move), 0.0f}));
    UpdateAnimator(move);
}

void ThirdPersonCharacter::UpdateAnimator(glm::vec3 move) {
    World& world = GetWorld();
    if (!animator) return;
    animator->SetFloat(ForwardParameter, forwardAmount, ForwardDamp, GetTime().deltaTime);
    if (!GameManager::GameStarted(world) || !rb) return;

    PhysicsWorld& physics = Physics(world);
    const Transform& body = rb->GetTransform();
    const bool ahead = physics
                           .SphereCast(body.Position(), ReachRadius, body.Forward(), ReachDistance,
                                       physics.Layers().Mask({Layers::Slime, Layers::Character}))
                           .has_value();
    TweenManager& tweens = Tweens(world);
    const float weight = animator->GetLayerWeight(SwingLayer);
    if (ahead) {
        if (!tweens.IsRunning(layerWeightOnID) && weight != 1.0f) {
            tweens.Kill(layerWeightOffID);
            FadeSwingLayer(1.0f, layerWeightOnID);
            animator->Play(AttackState, SwingLayer, 1.0f);
        }
    } else if (!tweens.IsRunning(layerWeightOffID) && weight != 0.0f) {
        tweens.Kill(layerWeightOnID);
        FadeSwingLayer(0.0f, layerWeightOffID);
    }
    if (move != glm::vec3(0.0f)) {
        const bool boosted = character && character->IsSpeedBoosted();
        animator->speed = animSpeedMultiplier * (boosted ? BoostFactor : 1.0f);
    }
}

void ThirdPersonCharacter::FadeSwingLayer(float weight, const std::string& id) {
    Animator* a = animator.Get();
    if (!a) return;
    Tweens(GetWorld())
        .To<float>([a] { return a->GetLayerWeight(SwingLayer); },
                   [a](const float& w) { a->SetLayerWeight(SwingLayer, w); }, weight,
                   SwingFadeSeconds)
        .SetId(id)
        .SetTarget(*a);
}

void ThirdPersonCharacter::OnAnimatorMove() {
    const float dt = GetTime().deltaTime;
    if (dt <= 0.0f || !rb || !animator) return;
    const glm::vec3 delta = animator->DeltaPosition();
    const bool boosted = character && character->IsSpeedBoosted();
    const float scale = moveSpeedMultiplier * (boosted ? BoostFactor : 1.0f) / dt;
    rb->velocity = {delta.x * scale, rb->velocity.y, delta.z * scale};
}

void ThirdPersonCharacter::OnTriggerEnter(Collider& other) {
    if (!other.Object().CompareTag(Tags::Weapon)) return;
    if (!character || character->IsInvulnerable() || character->IsStunned()) return;
    // Only a blow from the front counts: the blade faces the player, or
    // passes exactly across.
    const glm::vec3 facing = other.GetTransform().Forward();
    const glm::vec3 towards = GetTransform().Position() - other.GetTransform().Position();
    if (glm::dot(facing, towards) < 0.0f) return;

    World& world = GetWorld();
    if (SoundManager* sound = SoundManager::Instance(world))
        sound->PlayOneshot(SoundCues::Draw(SoundCues::Stunned, world.random));
    character->SetStunned(true);
    TweenManager& tweens = Tweens(world);
    tweens.Kill(layerWeightOffID);
    tweens.Kill(layerWeightOnID);
    if (animator) {
        animator->SetLayerWeight(SwingLayer, 0.0f);
        animator->SetBool(StunnedParameter, true);
    }
    tweens.FromTo(0.0f, 1.0f, StunSeconds).SetTarget(*this).OnComplete([this] { EndStun(); });

    // The coins move at once, to whoever holds the weapon.
    const int dropped = character->inventory ? character->inventory->DropCoins() : 0;
    if (Inventory* attacker = other.Object().GetComponentInParent<Inventory>())
        attacker->AddScore(dropped);
}

void ThirdPersonCharacter::EndStun() {
    if (!character) return;
    character->SetStunned(false);
    if (animator) animator->SetBool(StunnedParameter, false);
    character->SetInvulnerable();
}

void ThirdPersonCharacter::GameEnd() {
    TweenManager& tweens = Tweens(GetWorld());
    tweens.Kill(layerWeightOffID);
    tweens.Kill(layerWeightOnID);
    FadeSwingLayer(0.0f, layerWeightOffID);
}

} // namespace pombel
