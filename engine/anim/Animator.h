#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEvent.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace pombel {

class AnimatorMoveReceiver;
class SceneObject;
struct Time;

enum class AnimatorUpdateMode {
    Normal,      // scaled time: a time scale of 0 freezes the pose
    UnscaledTime // real time: the menu's display model moves while the game is paused
};

enum class AnimatorCullingMode {
    AlwaysAnimate,       // posed every step, seen or not (a rig that carries colliders)
    CullUpdateTransforms // unseen last frame: clocks, events and transitions run, bones wait
};

// Plays an animation controller on the rig under its object: the named
// transforms below it (bones) are found by name at Awake and posed there and
// then (so no physics step sees the rig as built), then once per frame by
// the AnimatorSystem, after the components' Update.
//
// Each step: transitions are checked, every layer's state advances by the
// frame time × speed × the state's speed, the states are sampled (a blend
// tree mixes its clips by its parameter; a cross-fade mixes two states),
// layer 0 sets the pose, and every further layer blends its pose over it by
// its weight on the bones it moves (override) or adds it (additive). Then
// the base layer's root motion goes to an AnimatorMoveReceiver on the object,
// or, with none, moves the object when applyRootMotion is on. Last, the
// events the step crossed are sent as messages to the object's components.
//
// An animator set to CullUpdateTransforms whose object no camera drew in the
// last frame still runs its clocks, transitions and events, but leaves its
// bones as they are: nobody sees them, and nothing hangs from them that the
// game feels (rigs that carry colliders keep AlwaysAnimate).
//
// Unknown parameter, state and layer names log one error each per animator
// and are otherwise ignored. At most MaxEventsPerStep events go out per step.
class Animator : public Component {
public:
    // Events one step may raise across all layers; a clock running fast
    // enough to cross more logs one error and drops the rest.
    static constexpr size_t MaxEventsPerStep = 32;

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    // Resets parameters and layers to the controller's defaults and binds
    // the rig's bones (now, or at Awake if the animator has not woken yet).
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return controller; }

    float speed = 1.0f; // playback speed; scales every layer and the root motion
    bool applyRootMotion = true;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    // Culling never holds back root motion: an animator that hands it on
    // (applyRootMotion or a receiver) is posed all the same.
    AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;

    // Parameters. The damped form eases toward `value` with critical damping
    // (SmoothDamp) over about `dampTime`, stepping by `deltaTime`.
    void SetFloat(std::string_view name, float value);
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Layers. The base layer (0) always counts in full; further layers blend
    // by their weight, clamped to 0..1.
    int LayerCount() const { return static_cast<int>(layers.size()); }
    int GetLayerIndex(std::string_view name) const; // -1, without an error, when unknown
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    // States. `layer` -1 looks for the state in every layer, base first.
    // Play switches at once and starts from `normalizedTime` (1 = the end of
    // the first loop: the same pose as 0 for a looping state, and that loop's
    // events are not replayed); CrossFade blends over `duration` seconds.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
    void CrossFade(std::string_view state, float duration, int layer = -1);
    std::string_view CurrentStateName(int layer) const;
    // Of the current state, counting loops: 2.25 is a quarter into the third.
    float NormalizedTime(int layer) const;
    bool IsInTransition(int layer) const;

    // Root motion of the last step, in world space.
    const glm::vec3& DeltaPosition() const { return deltaPosition; }
    const glm::quat& DeltaRotation() const { return deltaRotation; }

    // The bone a channel of the controller drives, or null (no such bone).
    Transform* Bone(std::string_view name) const;
    int BoundBoneCount() const;
    // Puts the bound bones back at rest, finds the bones again, takes their
    // pose as the rest pose and poses them.
    void Rebind();

    // One step of `seconds` on the animator's clock (before `speed`). The
    // AnimatorSystem calls Tick each frame with the world clock.
    // Without posing, the bones keep the pose they had and the step hands
    // on no root motion.
    void Advance(float seconds, bool pose = true);
    void Tick(const Time& time);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct StateClock {
        int state = -1;
        double time = 0.0; // normalised, counting loops
    };
    struct LayerRuntime {
        float weight = 1.0f;
        StateClock current;
        StateClock previous; // the state faded out; state -1 when no fade runs
        float fadeElapsed = 0.0f;
        float fadeDuration = 0.0f;
    };
    struct BoundBone {
        Ref<SceneObject> object;
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 restScale{1.0f};
    };
    struct RootMotion {
        glm::vec3 position{0.0f};
        float yaw = 0.0f;
    };

    int Parameter(std::string_view name, AnimatorParameterType type) const;
    int LayerFor(std::string_view state, int layer, int& stateIndex) const;
    bool ValidLayer(int layer) const;
    void ReportOnce(const std::string& key, const std::string& message) const;

    void CheckTransitions(int layer);
    bool ConditionsHold(const AnimatorTransitionDef& transition) const;
    void StartFade(LayerRuntime& runtime, int state, float duration);
    // A 1D blend tree mixes at most two neighbouring clips.
    struct BlendSpan {
        size_t first = 0;
        size_t second = 0;
        float t = 0.0f; // weight of `second`
    };
    BlendSpan Blend1D(const AnimatorStateDef& state) const;
    float StateLength(const AnimatorStateDef& state) const;
    void AdvanceClock(int layer, StateClock& clock, float clipSeconds, float weight);
    ClipFrame SampleClip(const AnimatorMotion& motion, float normalizedTime);
    void TakeClipPose(const AnimatorLayerDef& layer, const AnimatorMotion& motion,
                      std::vector<BoneSample>& out) const;
    void BlendClipPose(const AnimatorLayerDef& layer, const AnimatorMotion& motion,
                       std::vector<BoneSample>& out, float share);
    void SampleState(const AnimatorLayerDef& layer, const StateClock& clock, float clipSeconds,
                     std::vector<BoneSample>& out, RootMotion* root, float stateWeight);
    void SampleLayer(int layer, float clipSeconds, RootMotion* root, bool pose = true);
    // Whether Tick poses the bones in the frame `frameCount`.
    bool PosesIn(int64_t frameCount);
    void ComposeLayer(const AnimatorLayerDef& def, float weight);
    void WritePose();
    static void WriteBone(const BoundBone& bone, const BoneSample& sample);
    void ClearPose();
    void PoseNow();
    void FindReceivers();
    void HandRootMotion(const RootMotion& root);
    void DeliverEvents();

    std::shared_ptr<const AnimatorController> controller;
    std::vector<float> floats;
    std::vector<float> velocities; // damping state per float parameter
    std::vector<uint8_t> bools;
    std::vector<LayerRuntime> layers;
    std::vector<BoundBone> bones; // per controller channel
    bool bound = false;
    bool awake = false;
    glm::vec3 deltaPosition{0.0f};
    glm::quat deltaRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<AnimationEvent> pendingEvents;
    std::vector<AnimationEvent> spareEvents; // storage for the next step's events
    struct Receiver {
        Ref<Component> component;
        AnimatorMoveReceiver* receiver = nullptr;
    };
    std::vector<Ref<Component>> seenComponents; // the object's list when receivers were found
    std::vector<Receiver> receivers;
    mutable std::set<std::string, std::less<>> reported;

    // Scratch buffers reused every step, sized by the controller.
    std::vector<BoneSample> finalPose, layerPose, fadePose, motionPose, clipPose;
    std::vector<int> channelsAboveBase; // the channels the base layer does not write
    std::vector<float> inputs;
};

} // namespace pombel
