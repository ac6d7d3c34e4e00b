#pragma once

#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/fighters/SwingLayer.h"
#include "game/game_state/RoundParticipant.h"

namespace pombel {

class Animator;
class AnimatorController;
class BotState;
class Character;
class Collider;
class NavAgent;
class Rigidbody;
class Transform;

// A computer-controlled fighter: at creation it puts on a random look and
// takes a random name from the round's outfitter; while the round runs it
// walks straight for the closest active monster, swings at whatever is just
// ahead, and a blade from any side stuns it for 2 s and hands up to 20 of
// its points to the blade's owner. Sits on a fighter body beside its
// Character, Inventory, navigation agent and body.
class Bot : public Component, public RoundEndReceiver {
public:
    // Scene data.
    std::string botName; // builds the bot's tween ids; unique among the scene's bots
    float speed = 5.0f;  // the agent's, world units per second
    std::shared_ptr<const AnimatorController> animatorController1H;
    std::shared_ptr<const AnimatorController> animatorControllerDualWield;

    Ref<SceneObject> target; // the monster chased
    Ref<NavAgent> agent;
    Ref<Animator> animator; // the look's
    Ref<Rigidbody> rb;
    Ref<Character> character;
    std::string layerWeightOnID;
    std::string layerWeightOffID;

    static constexpr const char* WeightOnSuffix = "AnimWeightOn";
    static constexpr const char* WeightOffSuffix = "AnimWeightOff";
    static constexpr const char* ForwardParameter = "Forward";
    static constexpr const char* TurnParameter = "Turn";
    static constexpr const char* StunnedParameter = "Stunned";
    static constexpr const char* AttackState = SwingLayer::AttackState;
    static constexpr int AttackLayer = SwingLayer::Layer;
    static constexpr float ParameterDamp = 0.1f; // seconds
    static constexpr float BoostFactor = 1.2f;   // agent and animation while boosted
    static constexpr float StunSeconds = 2.0f;
    // The chased monster's steps shorter than this leave the end of the
    // bot's path where it is: an eighth of the blade's reach
    // (SwingLayer::ReachDistance), so the bot still gets it in reach.
    static constexpr float FollowTolerance = 0.25f;
    // This many weapons or more in a look make the bot dual-wielding.
    static constexpr int DualWieldWeapons = 2;

    BotState& State() const { return *state; }
    void SetState(BotState& value) { state = &value; }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    // Exit the current state, enter the new one.
    void ChangeState(BotState& newState);
    void UpdateState();
    // Chases `newTarget` from its position now; null (no monster active)
    // keeps the destination the bot has.
    void SetTarget(Transform* newTarget);
    void UpdateAnimator();
    // Puts a copy of the look template on the bot and gives its animator
    // the controller for its weapon count.
    void Setup(const std::string& skinGameobject);
    // The round is over: the bot stands still and lowers its weapon.
    void GameEnd();

    RoundEndStep EndStep() const override { return RoundEndStep::Bot; }
    void OnRoundEnd() override { GameEnd(); }

private:
    SwingLayer::Ids SwingIds() const { return {layerWeightOnID, layerWeightOffID}; }
    void EndStun();

    BotState* state = nullptr;
    glm::vec3 destinationAsked{0.0f}; // the target's position the path was planned to
};

} // namespace pombel
