#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace pombel {

// An animation controller as loaded from resources/Animation/<Name>.json:
// parameters, layers of states, transitions and events, with every name
// resolved to an index. Immutable once parsed and shared by every animator
// that uses it; the per-object state lives in the Animator.

enum class AnimatorParameterType { Float, Bool };

struct AnimatorParameterDef {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    bool defaultBool = false;
};

// One clip of a state; a state with several is a 1D blend tree.
struct AnimatorMotion {
    std::shared_ptr<const AnimationClip> clip;
    float threshold = 0.0f;           // blend parameter value where this clip is full
    std::vector<int> inputParameters; // per clip input: float parameter index, -1 unbound
    std::vector<int> channels;        // per clip bone: the controller's channel index
    std::vector<int> layerChannels;   // the same, -1 where the layer's mask keeps the bone out
};

struct AnimationEventDef {
    std::string name;            // the message sent to the animator's object
    float time = 0.0f;           // normalised time of the state, in [0, 1]
    std::string stringParameter; // handed over in the AnimationEvent
    float floatParameter = 0.0f;
};

struct AnimatorStateDef {
    std::string name;
    std::vector<AnimatorMotion> motions; // sorted by threshold
    int blendParameter = -1;             // float parameter; -1 for a single clip
    float speed = 1.0f;
    bool loop = true;
    std::vector<AnimationEventDef> events; // sorted by time
};

enum class ConditionMode { If, IfNot, Greater, Less };

struct AnimatorCondition {
    int parameter = -1;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f; // Greater / Less
};

// Taken when every condition holds (an empty list always holds) while the
// layer is in `from` (-1: any state other than `to`); cross-fades over
// `duration` seconds of animation time.
struct AnimatorTransitionDef {
    int from = -1;
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    float duration = 0.0f;
};

enum class LayerBlending { Override, Additive };

struct AnimatorLayerDef {
    std::string name;
    float defaultWeight = 1.0f;
    LayerBlending blending = LayerBlending::Override;
    int defaultState = 0;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransitionDef> transitions;
    // The channels this layer writes: those its clips touch, kept to the
    // layer's mask when it has one.
    std::vector<int> channels;
};

struct AnimatorController {
    std::string name; // the file name without ".json"
    std::string file; // for messages
    std::vector<AnimatorParameterDef> parameters;
    std::vector<std::string> channels; // every bone name a clip of this controller writes
    std::vector<AnimatorLayerDef> layers;

    int FindParameter(std::string_view parameterName) const; // -1 when unknown
    int FindLayer(std::string_view layerName) const;
    int FindState(int layer, std::string_view stateName) const;
};

} // namespace pombel
