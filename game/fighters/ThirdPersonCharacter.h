#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/fighters/SwingLayer.h"
#include "game/game_state/RoundParticipant.h"

namespace pombel {

class Animator;
class Character;
class Collider;
class Rigidbody;

// The player's fighter in motion: turns it at once towards the drag, runs
// the animation by the drag's length, swings automatically at whatever is
// within reach ahead while the round runs, moves the body by the
// animation's own movement, and takes the stun of a blow from the front.
class ThirdPersonCharacter : public Component, public RoundEndReceiver {
public:
    float moveSpeedMultiplier = 1.0f; // scene data
    float animSpeedMultiplier = 1.0f; // scene data
    Ref<Rigidbody> rb;                // the body; rotation frozen before the first frame
    Ref<Animator> animator;           // the model's, handed over by Player
    float forwardAmount = 0.0f;       // 0..1
    std::string layerWeightOnID = "PlayerAnimWeightOn";
    std::string layerWeightOffID = "PlayerAnimWeightOff";
    Ref<Character> character;

    static constexpr const char* ForwardParameter = "Forward";
    static constexpr const char* StunnedParameter = "Stunned";
    static constexpr const char* AttackState = SwingLayer::AttackState;
    static constexpr const char* GameEndEvent = "GameEnd";
    static constexpr float ForwardDamp = 0.1f; // seconds
    static constexpr float BoostFactor = 1.2f; // animation and movement while boosted
    static constexpr float StunSeconds = 2.0f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;

    // Every physics step, with the drag (100 pixels is full speed).
    void Move(glm::vec3 move);
    // The swing layer fades out.
    void GameEnd();
    // The animation's movement of this frame becomes the body's velocity.
    void OnAnimatorMove();

    RoundEndStep EndStep() const override { return RoundEndStep::PlayerCharacter; }
    void OnRoundEnd() override { GameEnd(); }

    // The heading, in degrees about world up, a drag turns the fighter to:
    // up faces +z, right +x, left -x.
    static float HeadingOf(glm::vec3 move);

private:
    void UpdateAnimator(glm::vec3 move);
    SwingLayer::Ids SwingIds() const { return {layerWeightOnID, layerWeightOffID}; }
    void EndStun();
};

} // namespace pombel
