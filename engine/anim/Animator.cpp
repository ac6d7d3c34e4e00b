/*
 * Plays a controller's states on a rig of child objects. Each step checks a layer's transitions,
 * moves its state clocks, samples its clips and folds the result into one final pose, which is
 * written to the bones as offsets from the rest pose taken when they were bound. Root motion and
 * events gathered on the way are handed out after that, events last. Parameters, bones and poses
 * are arrays indexed as in the controller, so changing the controller rebuilds them together. The
 * layer, fade, motion and clip poses are scratch space shared by the layers, which therefore must
 * be sampled one after another, base first.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include <glm/gtc/constants.hpp>

#include "engine/anim/AnimatorMoveReceiver.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/SmoothDamp.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace pombel {

namespace {

// Layers, clips and fading states below this weight are not sampled and fire
// no events: they could not change the pose.
constexpr float NegligibleWeight = 1e-4f;
const BoneSample Neutral{};

// t = 0 gives `from` and t = 1 gives `to`. glm::slerp turns along the shorter arc; position and
// scale mix linearly, so scales 1 and 3 at t = 0.25 give 1.5.
BoneSample Blend(const BoneSample& from, const BoneSample& to, float t) {
    return {glm::slerp(from.rotation, to.rotation, t), glm::mix(from.position, to.position, t),
            glm::mix(from.scale, to.scale, t)};
}

float SampleTime(const AnimatorStateDef& state, double time) {
    if (!state.loop) return static_cast<float>(std::clamp(time, 0.0, 1.0));
    // The whole loops are taken off in double, before narrowing, so a long-running clock keeps its
    // fraction: 2.25 samples at 0.25, and -0.25 at 0.75.
    return static_cast<float>(time - std::floor(time));
}

} // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    SetController(std::move(controller));
}

// Everything that belongs to the old controller goes: parameter values, state clocks, fades and
// events not yet delivered. A null controller leaves the animator empty, and Advance then does
// nothing.
void Animator::SetController(std::shared_ptr<const AnimatorController> value) {
    // The new controller's rest pose is the rig as built, not as last posed.
    for (BoundBone& bone : bones) {
        if (SceneObject* object = bone.object.Get()) {
            Transform& t = object->GetTransform();
            t.SetLocalPosition(bone.restPosition);
            t.SetLocalRotation(bone.restRotation);
            t.SetLocalScale(bone.restScale);
        }
    }
    bones.clear();
    bound = false;
    controller = std::move(value);
    floats.clear();
    velocities.clear();
    bools.clear();
    layers.clear();
    pendingEvents.clear();
    deltaPosition = glm::vec3(0.0f);
    deltaRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (!controller) return;
    // Each parameter gets a slot in all three arrays, whatever its type, so one controller index
    // works for any of them.
    for (const AnimatorParameterDef& p : controller->parameters) {
        floats.push_back(p.defaultFloat);
        velocities.push_back(0.0f);
        bools.push_back(p.defaultBool ? 1 : 0);
    }
    for (const AnimatorLayerDef& def : controller->layers) {
        LayerRuntime runtime;
        runtime.weight = def.defaultWeight;
        runtime.current.state = def.defaultState;
        layers.push_back(runtime);
    }
    const size_t channels = controller->channels.size();
    finalPose.assign(channels, Neutral);
    channelsAboveBase.clear();
    const std::vector<int> none;
    const std::vector<int>& base =
        controller->layers.empty() ? none : controller->layers.front().channels;
    // Channels the base layer does not write, for ClearPose to reset. With five channels and a
    // base covering 0, 1 and 2, the list is 3 and 4.
    for (int c = 0; c < static_cast<int>(channels); ++c) {
        if (std::find(base.begin(), base.end(), c) == base.end()) channelsAboveBase.push_back(c);
    }
    layerPose.assign(channels, Neutral);
    fadePose.assign(channels, Neutral);
    motionPose.assign(channels, Neutral);
    if (awake) Rebind();
}

// --- Parameters -------------------------------------------------------------

void Animator::ReportOnce(const std::string& key, const std::string& message) const {
    // The key, not the message, decides what counts as a repeat. Prefixes such as "layer" and
    // "state" keep different kinds of report apart, and the set survives a change of controller.
    if (reported.insert(key).second) Log::Error("{}", message);
}

// Returns an index valid for the parameter arrays, or -1 once the mistake is reported. Callers
// turn -1 into an ignored write or a read of 0 or false.
int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
    const int index = controller ? controller->FindParameter(name) : -1;
    if (index < 0) {
        ReportOnce(fmt::format("parameter {}", name),
                   fmt::format("Animation: {} has no parameter '{}' (controller {})", ToString(),
                               name, controller ? controller->name : "none"));
        return -1;
    }
    if (controller->parameters[static_cast<size_t>(index)].type != type) {
        const bool wantsFloat = type == AnimatorParameterType::Float;
        ReportOnce(fmt::format("type {}", name),
                   fmt::format("Animation: {} parameter '{}' is a {}, not a {}", ToString(), name,
                               wantsFloat ? "bool" : "float", wantsFloat ? "float" : "bool"));
        return -1;
    }
    return index;
}

void Animator::SetFloat(std::string_view name, float value) {
    const int index = Parameter(name, AnimatorParameterType::Float);
    if (index < 0) return;
    floats[static_cast<size_t>(index)] = value;
    // A value set outright has no speed; a damped call that follows must not start with what an
    // earlier one left.
    velocities[static_cast<size_t>(index)] = 0.0f;
}

// Moves the value one step towards the target, so callers repeat it with the time that passed. The
// parameter's entry in `velocities` holds the speed between calls.
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    const int index = Parameter(name, AnimatorParameterType::Float);
    if (index < 0) return;
    const auto i = static_cast<size_t>(index);
    floats[i] = SmoothDamp(floats[i], value, velocities[i], dampTime, deltaTime);
}

float Animator::GetFloat(std::string_view name) const {
    const int index = Parameter(name, AnimatorParameterType::Float);
    return index < 0 ? 0.0f : floats[static_cast<size_t>(index)];
}

void Animator::SetBool(std::string_view name, bool value) {
    const int index = Parameter(name, AnimatorParameterType::Bool);
    if (index >= 0) bools[static_cast<size_t>(index)] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
    const int index = Parameter(name, AnimatorParameterType::Bool);
    return index >= 0 && bools[static_cast<size_t>(index)] != 0;
}

// Asks the controller directly, so a missing name is not logged; the type is not checked.
bool Animator::HasParameter(std::string_view name) const {
    return controller && controller->FindParameter(name) >= 0;
}

// --- Layers and states ------------------------------------------------------

bool Animator::ValidLayer(int layer) const {
    if (layer >= 0 && layer < LayerCount()) return true;
    ReportOnce(fmt::format("layer {}", layer),
               fmt::format("Animation: {} has no layer {} (controller {})", ToString(), layer,
                           controller ? controller->name : "none"));
    return false;
}

int Animator::GetLayerIndex(std::string_view name) const {
    return controller ? controller->FindLayer(name) : -1;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // A weight set on layer 0 is stored but has no effect: GetLayerWeight and SampleLayer both
    // take the base layer as 1.
    if (ValidLayer(layer))
        layers[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int layer) const {
    if (!ValidLayer(layer)) return 0.0f;
    return layer == 0 ? 1.0f : layers[static_cast<size_t>(layer)].weight;
}

// Layer -1 searches the layers from 0 up and the first with a state of that name wins. On failure
// the result is -1 and callers must leave their layers untouched.
int Animator::LayerFor(std::string_view state, int layer, int& stateIndex) const {
    stateIndex = -1;
    if (layer == -1) {
        for (int i = 0; i < LayerCount() && stateIndex < 0; ++i) {
            stateIndex = controller->FindState(i, state);
            if (stateIndex >= 0) return i;
        }
    } else if (ValidLayer(layer)) {
        stateIndex = controller->FindState(layer, state);
        if (stateIndex >= 0) return layer;
    } else {
        // ValidLayer has already reported the bad layer; going on would blame the state name as
        // well.
        return -1;
    }
    ReportOnce(fmt::format("state {} {}", layer, state),
               fmt::format("Animation: {} has no state '{}'{} (controller {})", ToString(), state,
                           layer >= 0 ? fmt::format(" on layer {}", layer) : std::string(),
                           controller ? controller->name : "none"));
    return -1;
}

// Cuts to the state and ends a running fade. The time is stored as given: 1.5 on a looping state
// starts halfway through its second loop, and events before that point do not fire.
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int stateIndex = -1;
    const int found = LayerFor(state, layer, stateIndex);
    if (found < 0) return;
    LayerRuntime& runtime = layers[static_cast<size_t>(found)];
    runtime.current = {stateIndex, normalizedTime};
    runtime.previous.state = -1;
}

void Animator::CrossFade(std::string_view state, float duration, int layer) {
    int stateIndex = -1;
    const int found = LayerFor(state, layer, stateIndex);
    if (found >= 0) StartFade(layers[static_cast<size_t>(found)], stateIndex, duration);
}

// The view points into the controller's own string, so it must not outlive the controller.
std::string_view Animator::CurrentStateName(int layer) const {
    if (!ValidLayer(layer)) return {};
    const int state = layers[static_cast<size_t>(layer)].current.state;
    return controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)].name;
}

// Loops are counted, not wrapped: 3.25 is a quarter into the fourth. A one-shot's clock also runs
// on past 1 while its pose holds the end, so a value of 1 or more means it has finished.
float Animator::NormalizedTime(int layer) const {
    return ValidLayer(layer) ? static_cast<float>(layers[static_cast<size_t>(layer)].current.time)
                             : 0.0f;
}

bool Animator::IsInTransition(int layer) const {
    return ValidLayer(layer) && layers[static_cast<size_t>(layer)].previous.state >= 0;
}

// A layer mixes at most two states. Starting a fade during another drops the state that was fading
// out, and the one that was fading in becomes the outgoing one with its clock intact. Only a
// positive duration is stored, so SampleLayer can divide by it.
void Animator::StartFade(LayerRuntime& runtime, int state, float duration) {
    if (duration > 0.0f) {
        runtime.previous = runtime.current;
        runtime.fadeElapsed = 0.0f;
        runtime.fadeDuration = duration;
    } else {
        runtime.previous.state = -1;
    }
    runtime.current = {state, 0.0};
}

// All conditions must hold, and an empty list holds at once. Comparisons are strict: a float equal
// to the threshold is neither Greater nor Less, and NaN fails both.
bool Animator::ConditionsHold(const AnimatorTransitionDef& transition) const {
    for (const AnimatorCondition& c : transition.conditions) {
        const auto p = static_cast<size_t>(c.parameter);
        switch (c.mode) {
        case ConditionMode::If:
            if (!bools[p]) return false;
            break;
        case ConditionMode::IfNot:
            if (bools[p]) return false;
            break;
        case ConditionMode::Greater:
            if (!(floats[p] > c.threshold)) return false;
            break;
        case ConditionMode::Less:
            if (!(floats[p] < c.threshold)) return false;
            break;
        }
    }
    return true;
}

// List order is priority: the first transition that fits is taken, at most one per layer and step.
// This also runs during a fade, so a transition can interrupt one.
void Animator::CheckTransitions(int layer) {
    LayerRuntime& runtime = layers[static_cast<size_t>(layer)];
    for (const AnimatorTransitionDef& t :
         controller->layers[static_cast<size_t>(layer)].transitions) {
        // Without this, a transition from any state (negative `from`) would restart its own target
        // each step while its conditions held.
        if (t.to == runtime.current.state) continue;
        if (t.from >= 0 && t.from != runtime.current.state) continue;
        if (!ConditionsHold(t)) continue;
        StartFade(runtime, t.to, t.duration);
        return;
    }
}

// --- Bones ------------------------------------------------------------------

void Animator::Awake() {
    awake = true;
    if (controller && !bound) Rebind();
}

// Bones go back to rest before anything is read, because the rest pose is taken from the
// transforms as they stand. A bone resting at 0 but posed at 0.2 would otherwise be taken to rest
// at 0.2 and be posed at 0.4.
void Animator::Rebind() {
    for (BoundBone& bone : bones) {
        if (SceneObject* object = bone.object.Get()) {
            Transform& t = object->GetTransform();
            t.SetLocalPosition(bone.restPosition);
            t.SetLocalRotation(bone.restRotation);
            t.SetLocalScale(bone.restScale);
        }
    }
    bones.assign(controller ? controller->channels.size() : 0, BoundBone{});
    // Set even if some bones are not found, so Advance does not search again each step. Children
    // added later are picked up by another Rebind.
    bound = controller != nullptr;
    if (!controller) return;
    // Depth first, so a name used twice binds to the one nearest the top.
    std::map<std::string_view, Transform*, std::less<>> byName;
    // All children of a node are entered before any of their subtrees, and emplace keeps the first
    // entry. A direct child thus beats a namesake deeper under the same node, while between
    // sibling branches the earlier one wins. The animator's own object is not entered.
    const std::function<void(Transform&)> collect = [&](Transform& parent) {
        for (Transform* child : parent.Children())
            byName.emplace(child->Object().Name(), child);
        for (Transform* child : parent.Children())
            collect(*child);
    };
    collect(GetTransform());
    for (size_t c = 0; c < bones.size(); ++c) {
        const std::string& name = controller->channels[c];
        const auto it = byName.find(name);
        if (it == byName.end()) {
            Log::Warning("Animation: {} has no bone '{}' for controller {}; it stays still",
                         ToString(), name, controller->name);
            // The slot stays, with an empty Ref, so `bones` keeps matching the channels by index
            // and WriteBone passes over it.
            continue;
        }
        Transform& t = *it->second;
        bones[c] = {Ref<SceneObject>(t.Object()), t.LocalPosition(), t.LocalRotation(),
                    t.LocalScale()};
    }
    // Pose at once: the physics step that runs before the first animation
    // step must not see the rig (and the gear on it) as built.
    PoseNow();
}

// Knows only the controller's channels, not every child. Null also covers a bone that was not
// found, one since destroyed, and an animator not bound yet.
Transform* Animator::Bone(std::string_view name) const {
    if (!controller) return nullptr;
    for (size_t c = 0; c < bones.size(); ++c) {
        if (controller->channels[c] != name) continue;
        SceneObject* object = bones[c].object.Get();
        return object ? &object->GetTransform() : nullptr;
    }
    return nullptr;
}

int Animator::BoundBoneCount() const {
    return static_cast<int>(std::count_if(bones.begin(), bones.end(),
                                          [](const BoundBone& b) { return b.object.Get(); }));
}

// --- Stepping ---------------------------------------------------------------

void Animator::OnEnable() {
    GetWorld().GetOrAddSystem<AnimatorSystem>().Add(*this);
}

void Animator::OnDisable() {
    if (auto* system = GetWorld().GetSystem<AnimatorSystem>()) system->Remove(*this);
}

void Animator::Tick(const Time& time) {
    Advance(updateMode == AnimatorUpdateMode::Normal ? time.deltaTime : time.unscaledDeltaTime,
            PosesIn(time.frameCount));
}

// Root motion is gathered only while clips are sampled, so an animator that moves its object, or
// has receivers, must pose even when unseen. Otherwise an object last seen in frame 9 is still
// posed in frame 10, but not in frame 11.
bool Animator::PosesIn(int64_t frameCount) {
    if (cullingMode == AnimatorCullingMode::AlwaysAnimate || applyRootMotion) return true;
    FindReceivers();
    if (!receivers.empty()) return true;
    // Pictures are drawn after the frame's updates: last frame's is the newest.
    return Object().SeenFrame() >= frameCount - 1;
}

// Finds the two motions around the parameter and the share of the second. Thresholds must ascend:
// with 0, 2 and 6, a value of 3 gives motions 1 and 2 and t = (3 - 2) / (6 - 2) = 0.25.
Animator::BlendSpan Animator::Blend1D(const AnimatorStateDef& state) const {
    const size_t n = state.motions.size();
    if (n == 1 || state.blendParameter < 0) return {};
    const float v = floats[static_cast<size_t>(state.blendParameter)];
    // Written as a negation so that NaN also ends here, on the first motion.
    if (!(v > state.motions.front().threshold)) return {};
    if (v >= state.motions.back().threshold) return {n - 1, n - 1, 0.0f};
    size_t i = 0;
    // Stops with the upper threshold strictly above the value, so the division below never meets
    // zero, even where two thresholds are equal.
    while (i + 2 < n && v >= state.motions[i + 1].threshold)
        ++i;
    const float low = state.motions[i].threshold;
    const float high = state.motions[i + 1].threshold;
    return {i, i + 1, (v - low) / (high - low)};
}

// Blended motions share one normalised clock, so their lengths blend too: 1.0 s and 0.6 s at t =
// 0.5 make a loop of 0.8 s.
float Animator::StateLength(const AnimatorStateDef& state) const {
    const BlendSpan span = Blend1D(state);
    const float a = state.motions[span.first].clip->length;
    const float b = state.motions[span.second].clip->length;
    return a + (b - a) * span.t;
}

void Animator::AdvanceClock(int layer, StateClock& clock, float clipSeconds, float weight) {
    const AnimatorStateDef& state =
        controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(clock.state)];
    const double t0 = clock.time;
    // The clock counts loops, not seconds: 0.1 s at state speed 2 over a length of 0.8 s adds
    // 0.25.
    const double t1 = t0 + static_cast<double>(clipSeconds * state.speed / StateLength(state));
    clock.time = t1;
    // The clock has moved by now, so a state without weight keeps time and only its events are
    // lost. A clock that stands still or runs backwards fires none.
    if (weight <= NegligibleWeight || !(t1 > t0)) return;
    // Each event fires once per loop: at every k + time in [t0, t1). The
    // loops are counted, not walked: a fast clock crosses millions in a step
    // and far from 0 adding 1 no longer moves k.
    for (const AnimationEventDef& e : state.events) {
        const double at = e.time;
        // For an event at 0.5 and a step from 0.25 to 2.75, first is 0 and last is ceil(2.25) - 1
        // = 2: it fires at 0.5, 1.5 and 2.5. A step ending exactly on 1.5 leaves that one to the
        // next step. One-shots try only loop 0.
        const double first = state.loop ? std::ceil(t0 - at) : 0.0;
        const double last = state.loop ? std::ceil(t1 - at) - 1.0 : 0.0;
        if (!(last >= first)) continue;
        // The cap counts events of all layers and states together, as the list is emptied only on
        // delivery.
        const size_t free =
            pendingEvents.size() < MaxEventsPerStep ? MaxEventsPerStep - pendingEvents.size() : 0;
        const auto room = static_cast<double>(free);
        const double crossings = last - first + 1.0;
        if (crossings > room) {
            ReportOnce("event cap",
                       fmt::format("Animation: {} crossed more than {} events in one step "
                                   "(state '{}'); the rest are dropped",
                                   ToString(), MaxEventsPerStep, state.name));
        }
        // The minimum is taken in double: a huge count would not fit the integer type.
        const auto count = static_cast<size_t>(std::min(crossings, room));
        for (size_t i = 0; i < count; ++i) {
            const double when = first + static_cast<double>(i) + at;
            // Keeps one-shot events to the step that reaches them, and drops loop times that
            // rounding pushed outside the step.
            if (when >= t0 && when < t1)
                pendingEvents.push_back(
                    {e.name, state.name, layer, e.time, e.stringParameter, e.floatParameter});
        }
    }
}

// The frame's bones are a view of `clipPose`, which the next call overwrites, so a pose must be
// taken over before another clip is sampled.
ClipFrame Animator::SampleClip(const AnimatorMotion& motion, float normalizedTime) {
    clipPose.assign(motion.clip->bones.size(), Neutral);
    inputs.resize(motion.inputParameters.size());
    for (size_t i = 0; i < inputs.size(); ++i) {
        const int p = motion.inputParameters[i];
        inputs[i] = p < 0 ? 0.0f : floats[static_cast<size_t>(p)];
    }
    ClipFrame frame{.bones = clipPose};
    motion.clip->sample(normalizedTime, inputs, frame);
    return frame;
}

void Animator::TakeClipPose(const AnimatorLayerDef& layer, const AnimatorMotion& motion,
                            std::vector<BoneSample>& out) const {
    for (const int c : layer.channels)
        out[static_cast<size_t>(c)] = Neutral;
    // A negative channel marks a clip bone that this layer does not drive; its sample is dropped.
    for (size_t b = 0; b < motion.layerChannels.size(); ++b) {
        const int c = motion.layerChannels[b];
        if (c >= 0) out[static_cast<size_t>(c)] = clipPose[b];
    }
}

// `out` must not be `motionPose`, which is overwritten here before the blend reads it.
void Animator::BlendClipPose(const AnimatorLayerDef& layer, const AnimatorMotion& motion,
                             std::vector<BoneSample>& out, float share) {
    // Every channel of the layer blends, those the clip leaves out towards
    // neutral, so the clip's pose is laid out by channel first.
    TakeClipPose(layer, motion, motionPose);
    for (const int c : layer.channels) {
        const auto i = static_cast<size_t>(c);
        out[i] = Blend(out[i], motionPose[i], share);
    }
}

void Animator::SampleState(const AnimatorLayerDef& layer, const StateClock& clock,
                           float clipSeconds, std::vector<BoneSample>& out, RootMotion* root,
                           float stateWeight) {
    const AnimatorStateDef& state = layer.states[static_cast<size_t>(clock.state)];
    const BlendSpan span = Blend1D(state);
    const float t = SampleTime(state, clock.time);
    const float stateSeconds = clipSeconds * state.speed;
    float accumulated = 0.0f;
    const size_t count = span.first == span.second ? 1 : 2;
    for (size_t k = 0; k < count; ++k) {
        const float w = k == 0 ? 1.0f - span.t : span.t;
        if (w <= NegligibleWeight) continue;
        const AnimatorMotion& motion = state.motions[k == 0 ? span.first : span.second];
        const ClipFrame frame = SampleClip(motion, t);
        accumulated += w;
        // A running average: weights 0.75 and 0.25 give shares 1 and 0.25, so the first motion is
        // copied and the second blended in by a quarter. If the first is skipped, the second is
        // copied.
        const float share = w / accumulated;
        if (share >= 1.0f) {
            TakeClipPose(layer, motion, out);
        } else {
            BlendClipPose(layer, motion, out, share);
        }
        if (root) {
            // Both weights scale the movement, so fading states add up to one average: speeds 4 at
            // 0.25 and 2 at 0.75 move 2.5 in a second.
            root->position += frame.rootVelocity * (w * stateWeight * stateSeconds);
            root->yaw += frame.rootYawVelocity * (w * stateWeight * stateSeconds);
        }
    }
    if (accumulated <= 0.0f) {
        for (const int c : layer.channels)
            out[static_cast<size_t>(c)] = Neutral;
    }
}

// Clocks and fades advance even with `pose` false, so an unseen animator stays in time and still
// fires events. Fades count clip seconds: at animator speed 2 they take half as long.
void Animator::SampleLayer(int layer, float clipSeconds, RootMotion* root, bool pose) {
    const AnimatorLayerDef& def = controller->layers[static_cast<size_t>(layer)];
    LayerRuntime& runtime = layers[static_cast<size_t>(layer)];
    const float layerWeight = layer == 0 ? 1.0f : runtime.weight;
    const bool fading = runtime.previous.state >= 0;
    float fade = 1.0f;
    if (fading) {
        runtime.fadeElapsed += clipSeconds;
        fade = std::clamp(runtime.fadeElapsed / runtime.fadeDuration, 0.0f, 1.0f);
    }
    AdvanceClock(layer, runtime.current, clipSeconds, layerWeight * fade);
    if (fading) AdvanceClock(layer, runtime.previous, clipSeconds, layerWeight * (1.0f - fade));
    if (pose && layerWeight > NegligibleWeight) {
        const bool mixing = fading && fade < 1.0f;
        // The base layer sets the pose: unless it mixes two states, it is
        // sampled straight into it.
        const bool direct = layer == 0 && !mixing;
        SampleState(def, runtime.current, clipSeconds, direct ? finalPose : layerPose, root, fade);
        if (mixing) {
            SampleState(def, runtime.previous, clipSeconds, fadePose, root, 1.0f - fade);
            for (const int c : def.channels) {
                const auto i = static_cast<size_t>(c);
                layerPose[i] = Blend(fadePose[i], layerPose[i], fade);
            }
        }
        // The base layer's -1 is a signal, not a weight: ComposeLayer then copies the mixed pose
        // instead of blending it.
        if (!direct) ComposeLayer(def, layer == 0 ? -1.0f : layerWeight);
    }
    if (fading && fade >= 1.0f) runtime.previous.state = -1;
}

void Animator::ComposeLayer(const AnimatorLayerDef& def, float weight) {
    for (const int c : def.channels) {
        const auto i = static_cast<size_t>(c);
        if (weight < 0.0f) { // the base layer sets the pose
            finalPose[i] = layerPose[i];
        } else if (def.blending == LayerBlending::Override) {
            finalPose[i] = Blend(finalPose[i], layerPose[i], weight);
        } else {
            // An additive layer is first weakened towards neutral, then stacked on the layers
            // below: a scale of 1.5 at weight 0.5 becomes 1.25, turning 2 into 2.5.
            const BoneSample add = Blend(Neutral, layerPose[i], weight);
            finalPose[i].rotation = finalPose[i].rotation * add.rotation;
            finalPose[i].position += add.position;
            finalPose[i].scale *= add.scale;
        }
    }
}

void Animator::WritePose() {
    for (size_t c = 0; c < bones.size(); ++c)
        WriteBone(bones[c], finalPose[c]);
}

void Animator::WriteBone(const BoundBone& bone, const BoneSample& sample) {
    SceneObject* object = bone.object.Get();
    if (!object) return;
    // The transform leaves a value it holds already, bit for bit, as it is,
    // so a bone that kept its pose (and its subtree) stays clean, while one
    // moved from outside is posed again.
    Transform& t = object->GetTransform();
    t.SetLocalPosition(bone.restPosition + sample.position);
    t.SetLocalRotation(bone.restRotation * sample.rotation);
    t.SetLocalScale(bone.restScale * sample.scale);
}

void Animator::FindReceivers() {
    // The object's components rarely change: look for receivers again only
    // when the list differs from the one last seen (a freed component's Ref
    // reads as null, so a new one at the same address still counts as new).
    const auto& components = Object().Components();
    bool same = seenComponents.size() == components.size();
    for (size_t i = 0; same && i < components.size(); ++i)
        same = seenComponents[i].Get() == components[i].get();
    if (same) return;
    seenComponents.clear();
    receivers.clear();
    for (const auto& c : components) {
        seenComponents.emplace_back(c.get());
        // The cast pointer cannot tell when its component is gone, so a Ref is stored beside it
        // and checked before each call.
        if (auto* receiver = dynamic_cast<AnimatorMoveReceiver*>(c.get()))
            receivers.push_back({Ref<Component>(c.get()), receiver});
    }
}

// Turns the step's movement from the object's axes into world space and publishes it for
// receivers. One receiver taking the call is enough to replace the built-in move.
void Animator::HandRootMotion(const RootMotion& root) {
    Transform& transform = GetTransform();
    if (root.position == glm::vec3(0.0f) && root.yaw == 0.0f) {
        deltaPosition = glm::vec3(0.0f);
        deltaRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    } else {
        deltaPosition = transform.Rotation() * root.position;
        deltaRotation = glm::angleAxis(glm::radians(root.yaw), transform.Up());
    }
    FindReceivers();
    bool received = false;
    // By index, and from the list as found: a receiver may add components.
    for (size_t i = 0; i < receivers.size(); ++i) {
        Component* c = receivers[i].component.Get();
        // Checked at each turn, since an earlier receiver may have disabled or destroyed this one.
        if (!c || c->IsDestroying() || !c->IsActiveAndEnabled()) continue;
        receivers[i].receiver->OnAnimatorMove(*this);
        received = true;
    }
    // A move of nothing leaves the transform clean: it skips values it holds.
    if (!received && applyRootMotion) {
        transform.SetPosition(transform.Position() + deltaPosition);
        // The turn is about the object's up axis in world space, hence multiplied from the left.
        transform.SetRotation(deltaRotation * transform.Rotation());
    }
}

void Animator::DeliverEvents() {
    if (pendingEvents.empty()) return;
    // Handlers may play states or swap the controller: the step's events are
    // handed out from a list of their own. The two lists trade their storage
    // back and forth, so a step with events allocates nothing.
    std::vector<AnimationEvent> events = std::move(spareEvents);
    events.clear();
    events.swap(pendingEvents);
    SceneObject& object = Object();
    for (const AnimationEvent& e : events)
        object.SendMessage(e.name, e);
    events.clear();
    // A handler that steps this animator may have left a list here already; the larger storage is
    // kept.
    if (events.capacity() > spareEvents.capacity()) spareEvents = std::move(events);
}

void Animator::ClearPose() {
    // The base layer writes every channel of its own each step.
    for (const int c : channelsAboveBase)
        finalPose[static_cast<size_t>(c)] = Neutral;
}

void Animator::PoseNow() {
    ClearPose();
    // A step of no time: no events, no root motion, no fade progress.
    for (int layer = 0; layer < LayerCount(); ++layer)
        SampleLayer(layer, 0.0f, nullptr);
    WritePose();
}

void Animator::Advance(float seconds, bool pose) {
    if (!controller) return;
    if (!bound) Rebind();
    const float clipSeconds = seconds * speed;
    if (pose) ClearPose();
    RootMotion root;
    for (int layer = 0; layer < LayerCount(); ++layer) {
        // Transitions come before sampling, so a parameter set since the last step already shows
        // in this pose.
        CheckTransitions(layer);
        SampleLayer(layer, clipSeconds, layer == 0 ? &root : nullptr, pose);
    }
    if (pose) WritePose();
    // Comes after the pose is written, so receivers and handlers find the bones as of this step.
    // They may also replace the controller, which must not happen while the loop above is using
    // its layers.
    HandRootMotion(root);
    DeliverEvents();
}

} // namespace pombel
