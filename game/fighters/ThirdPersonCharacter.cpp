/*
 * Turns the drag into heading, animation and body velocity, and runs the player's stun. Move sets
 * the rotation and the animator's inputs; OnAnimatorMove turns the movement the animation produced
 * into velocity. The character's stunned flag links steering and blows: a blow sets it, Move
 * ignores a drag while it is up, and EndStun clears it when the 2 s tween completes. Start has to
 * find the body and the character before these take effect.
 */
#include "game/fighters/ThirdPersonCharacter.h"

#include <glm/geometric.hpp>
#include <glm/gtx/vector_angle.hpp>
#include <glm/trigonometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenManager.h"
#include "game/common/GameTags.h"
#include "game/common/SoundCues.h"
#include "game/fighters/Character.h"
#include "game/fighters/Inventory.h"
#include "game/fighters/SwingLayer.h"
#include "game/game_state/GameManager.h"
#include "game/game_state/NotificationManager.h"
#include "game/game_state/SoundManager.h"

namespace pombel {

namespace {
constexpr glm::vec3 ScreenUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 TowardsViewer{0.0f, 0.0f, -1.0f}; // out of the screen: world -z
} // namespace

float ThirdPersonCharacter::HeadingOf(glm::vec3 move) {
    // A zero vector cannot be normalized, so Move returns before this call when there is no drag.
    // The axis towards the viewer makes clockwise positive: (1, 0, 0) gives 90 and (-1, 0, 0)
    // gives -90.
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
    // A drag of (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0); one shorter than 1 keeps its
    // length and so gives a smaller forwardAmount.
    if (length > 1.0f) move /= length;
    const float dt = GetTime().deltaTime;
    // Tested before the stun, so the run parameter eases down during one too. Heading and swing
    // layer stay as they were.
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
    // Outside a round the run parameter still follows the drag, but no swing starts.
    if (!GameManager::GameStarted(world) || !rb) return;

    SwingLayer::Follow(world, *animator, SwingLayer::SomethingAhead(world, rb->GetTransform()),
                       SwingIds());
    if (move != glm::vec3(0.0f)) {
        const bool boosted = character && character->IsSpeedBoosted();
        animator->speed = animSpeedMultiplier * (boosted ? BoostFactor : 1.0f);
    }
}

void ThirdPersonCharacter::OnAnimatorMove() {
    const float dt = GetTime().deltaTime;
    if (dt <= 0.0f || !rb || !animator) return;
    const glm::vec3 delta = animator->DeltaPosition();
    const bool boosted = character && character->IsSpeedBoosted();
    // Dividing by the frame time makes a distance a velocity: with a multiplier of 1, 0.05 over
    // 0.02 s is 2.5, or 3 when boosted. A zero frame time has already returned above.
    const float scale = moveSpeedMultiplier * (boosted ? BoostFactor : 1.0f) / dt;
    // The vertical part is kept, so the animation does not cancel a fall.
    rb->velocity = {delta.x * scale, rb->velocity.y, delta.z * scale};
}

void ThirdPersonCharacter::OnTriggerEnter(Collider& other) {
    if (!other.Object().CompareTag(Tags::Weapon)) return;
    if (!character || character->IsInvulnerable() || character->IsStunned()) return;
    // Only a blow from the front counts: the blade faces the player, or
    // passes exactly across.
    const glm::vec3 facing = other.GetTransform().Forward();
    const glm::vec3 towards = GetTransform().Position() - other.GetTransform().Position();
    // With the blade facing +z, a player 2 units in front of it gives 2 and is hit; one 2 units
    // behind gives -2 and is not.
    if (glm::dot(facing, towards) < 0.0f) return;

    World& world = GetWorld();
    if (SoundManager* sound = SoundManager::Instance(world))
        sound->PlayOneshot(SoundCues::Draw(SoundCues::Stunned, world.random));
    character->SetStunned(true);
    // The flag is already up, so Move returns before Follow and cannot raise the layer again
    // during the stun.
    SwingLayer::Drop(world, animator.Get(), SwingIds());
    if (animator) animator->SetBool(StunnedParameter, true);
    Tweens(world).FromTo(0.0f, 1.0f, StunSeconds).SetTarget(*this).OnComplete([this] {
        EndStun();
    });
    if (character->inventory) character->inventory->DropCoinsTo(other.Object());
}

void ThirdPersonCharacter::EndStun() {
    if (!character) return;
    character->SetStunned(false);
    if (animator) animator->SetBool(StunnedParameter, false);
    character->SetInvulnerable();
}

void ThirdPersonCharacter::GameEnd() {
    SwingLayer::FadeOut(GetWorld(), animator.Get(), SwingIds());
}

} // namespace pombel
