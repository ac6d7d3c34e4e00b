#pragma once

#include <memory>

#include "engine/anim/AnimatorController.h"
#include "engine/resources/ResourceRecord.h"

namespace pombel {

class ClipRegistry;

// What a controller file may hold. Numbers reach the animator every frame and
// counts are searched by name, so each has a range; a value outside it
// rejects the file with the field named.
struct AnimatorLimits {
    static constexpr float MaxStateSpeed = 100.0f;       // |speed| of a state
    static constexpr float MaxTransitionSeconds = 60.0f; // a transition's cross-fade
    static constexpr float MaxMagnitude = 1e6f; // defaults, thresholds, weights, event floats
    static constexpr size_t MaxParameters = 64;
    static constexpr size_t MaxLayers = 16;
    static constexpr size_t MaxStates = 128; // per layer
    static constexpr size_t MaxMotions = 32; // per blend tree
    static constexpr size_t MaxEvents = 16;  // per state
    static constexpr size_t MaxTransitions = 256;
    static constexpr size_t MaxConditions = 16;
    static constexpr size_t MaxMaskBones = 128;
};

// Reads one controller record (resources/Animation/<Name>.json):
//
//   { "parameters": [ { "name": "Forward", "type": "float", "default": 0 },
//                     { "name": "Stunned", "type": "bool" } ],
//     "layers": [ {
//         "name": "Base", "weight": 1, "blending": "override" | "additive",
//         "mask": [ "Chest", ... ],            optional: the bones it may move
//         "defaultState": "Locomotion",        optional: else the first state
//         "states": [
//           { "name": "Stunned", "clip": "Humanoid/Stunned", "speed": 1, "loop": true,
//             "inputs": { "turn": "Turn" },     clip input -> float parameter
//             "events": [ { "name": "Swing", "time": 0.1, "string": "", "float": 0 } ] },
//           { "name": "Locomotion", "blendParameter": "Forward",
//             "motions": [ { "clip": "Humanoid/Idle", "threshold": 0 },
//                          { "clip": "Humanoid/Run", "threshold": 1, "inputs": {} } ] } ],
//         "transitions": [ { "from": "Locomotion" | "any", "to": "Stunned", "duration": 0.15,
//                            "conditions": [ { "parameter": "Stunned", "mode": "if" } ] } ] } ] }
//
// Condition modes: "if" / "ifNot" test a bool, "greater" / "less" compare a
// float with "threshold". Every name must resolve (clips in the registry,
// parameters of the right type, states of the layer) and unknown keys are
// refused, so a typo is an error naming the file, never a silent default.
// Numbers and list lengths must lie within AnimatorLimits.
// Throws ResourceParseError with the reason.
std::shared_ptr<AnimatorController> ParseAnimatorController(const ResourceRecord& record,
                                                            const ClipRegistry& clips);

} // namespace pombel
