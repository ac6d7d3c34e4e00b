/*
 * Turns one JSON record into an AnimatorController, replacing the names inside it with indices as
 * it goes. Control runs from the root down: parameters first, then each layer with its states, its
 * transitions and last its mask, because each step looks names up in what the earlier ones filled
 * in. The channel list belongs to the whole controller and grows as clips are met. The small
 * readers at the top check type, range and size, and the Parser builds the definitions from them.
 * The first mistake throws a ResourceParseError that carries the path of the faulty entry, so a
 * controller is returned complete or not at all.
 */
#include "engine/anim/AnimatorControllerParser.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include <spdlog/fmt/fmt.h>

#include "engine/anim/ClipRegistry.h"
#include "engine/core/JsonFields.h"
#include "engine/core/JsonText.h"

namespace pombel {

namespace {

using nlohmann::json;

// Never returns, which lets callers use a value right after its check and lets State end without a
// return. An empty `where` means the root of the record, and the message then goes out without a
// prefix.
[[noreturn]] void Fail(const std::string& where, std::string_view reason) {
    throw ResourceParseError(where.empty() ? std::string(reason)
                                           : fmt::format("{}: {}", where, reason));
}

// Turns a misspelt key into an error instead of a silently used default. It also proves that the
// item is an object, so it has to run before the other readers look for members in it.
void OnlyKeys(const json& object, const std::string& where,
              std::initializer_list<std::string_view> allowed) {
    if (!object.is_object()) Fail(where, "must be an object");
    for (const auto& [key, value] : object.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            Fail(where, fmt::format("unknown key '{}'", key));
    }
}

// The pointer leads into the record's own JSON and is good only as long as that lives. A key set
// to null counts as present, so the readers' type checks reject it instead of using the fallback.
const json* Member(const json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Text that is present but empty fails even when the key is optional. An empty result therefore
// means "not given", which ParseLayer relies on for `blending` and `defaultState`.
std::string Text(const json& object, const char* key, const std::string& where,
                 bool required = true) {
    const json* value = Member(object, key);
    if (!value) {
        if (required) Fail(where, fmt::format("'{}' is missing", key));
        return {};
    }
    if (!value->is_string() || value->get_ref<const std::string&>().empty())
        Fail(where, fmt::format("'{}' must be a non-empty text", key));
    return value->get<std::string>();
}

// An absent key gives `fallback` as it stands, without holding it against `min` and `max`. A value
// that is given but out of range is an error and is not clamped here.
float Number(const json& object, const char* key, const std::string& where, float fallback,
             float min = -AnimatorLimits::MaxMagnitude, float max = AnimatorLimits::MaxMagnitude) {
    const json* value = Member(object, key);
    if (!value) return fallback;
    if (!value->is_number()) Fail(where, fmt::format("'{}' must be a number", key));
    const auto number = JsonFields::ToFloat(*value, min, max);
    if (!number)
        Fail(where,
             fmt::format("'{}' is {}, outside {}..{}", key, JsonText::Brief(*value), min, max));
    return *number;
}

bool Flag(const json& object, const char* key, const std::string& where, bool fallback) {
    const json* value = Member(object, key);
    if (!value) return fallback;
    if (!value->is_boolean()) Fail(where, fmt::format("'{}' must be true or false", key));
    return value->get<bool>();
}

// The limit is checked before the caller reads any entry, so an oversized list fails without being
// parsed.
const json& List(const json& object, const char* key, const std::string& where, bool required,
                 size_t limit) {
    // Static because the function returns a reference: a missing optional list needs an empty
    // array that outlives the call.
    static const json empty = json::array();
    const json* value = Member(object, key);
    if (!value) {
        if (required) Fail(where, fmt::format("'{}' is missing", key));
        return empty;
    }
    if (!value->is_array()) Fail(where, fmt::format("'{}' must be a list", key));
    if (value->size() > limit)
        Fail(where, fmt::format("'{}' has more than {} entries", key, limit));
    return *value;
}

// Builds the path used in messages: At("layers[0]", "states", 2) gives "layers[0].states[2]",
// while an empty `where` gives "layers[0]" with no leading dot.
std::string At(const std::string& where, const char* list, size_t index) {
    return fmt::format("{}{}{}[{}]", where, where.empty() ? "" : ".", list, index);
}

// Fills the controller it is given in place and keeps only references, so the controller and the
// clip registry must outlive it. It expects an empty controller: entries already there would count
// as duplicates and shift the indices.
class Parser {
public:
    Parser(AnimatorController& controller, const ClipRegistry& clips)
        : controller(controller), clips(clips) {}

    void Parse(const json& root) {
        OnlyKeys(root, "", {"parameters", "layers"});
        // Parameters come before layers because blend trees, clip inputs and conditions look them
        // up at once; a name not yet in the list would fail as unknown.
        const json& parameters = List(root, "parameters", "", false, AnimatorLimits::MaxParameters);
        for (size_t i = 0; i < parameters.size(); ++i)
            ParseParameter(parameters[i], At("", "parameters", i));
        const json& layers = List(root, "layers", "", true, AnimatorLimits::MaxLayers);
        if (layers.empty()) Fail("", "'layers' needs at least the base layer");
        for (size_t i = 0; i < layers.size(); ++i)
            ParseLayer(layers[i], At("", "layers", i));
    }

private:
    // The definition is appended only at the end, so the check for a duplicate name sees just the
    // parameters declared before this one. `default` must match the declared type: a number for a
    // float, true or false for a bool.
    void ParseParameter(const json& item, const std::string& where) {
        OnlyKeys(item, where, {"name", "type", "default"});
        AnimatorParameterDef def;
        def.name = Text(item, "name", where);
        if (controller.FindParameter(def.name) >= 0)
            Fail(where, fmt::format("parameter '{}' is declared twice", def.name));
        const std::string type = Text(item, "type", where);
        if (type == "float") {
            def.type = AnimatorParameterType::Float;
            def.defaultFloat = Number(item, "default", where, 0.0f);
        } else if (type == "bool") {
            def.type = AnimatorParameterType::Bool;
            def.defaultBool = Flag(item, "default", where, false);
        } else {
            Fail(where, fmt::format("type '{}' is neither \"float\" nor \"bool\"", type));
        }
        controller.parameters.push_back(std::move(def));
    }

    // The index counts floats and bools in one list: after a float and a bool, the next float is
    // number 2. The type is checked here, so an index stored in a state or condition is known to
    // suit its use.
    int Parameter(const std::string& name, AnimatorParameterType type, const std::string& where) {
        const int index = controller.FindParameter(name);
        if (index < 0) Fail(where, fmt::format("no parameter named '{}'", name));
        if (controller.parameters[static_cast<size_t>(index)].type != type)
            Fail(where, fmt::format("parameter '{}' must be a {}", name,
                                    type == AnimatorParameterType::Float ? "float" : "bool"));
        return index;
    }

    // Finds the bone's channel or appends a new one. With clips moving hips and spine, then spine
    // and head, the first gets channels 0 and 1 and the second 1 and 2. Motions store these
    // positions, so the list may only grow at its end and must not be sorted.
    int Channel(const std::string& bone) {
        const auto it = std::find(controller.channels.begin(), controller.channels.end(), bone);
        if (it != controller.channels.end())
            return static_cast<int>(it - controller.channels.begin());
        controller.channels.push_back(bone);
        return static_cast<int>(controller.channels.size() - 1);
    }

    // `inputs` may be null, which leaves every input of the clip unbound. The threshold is left to
    // ParseState, since only a blend tree has one.
    AnimatorMotion ParseMotion(const std::string& clipName, const json* inputs,
                               const std::string& where) {
        AnimatorMotion motion;
        motion.clip = clips.Find(clipName);
        if (!motion.clip) Fail(where, fmt::format("no clip named '{}'", clipName));
        // One slot for each clip input, in the clip's order, with -1 until a parameter is bound to
        // it. An input the record doesn't mention is therefore no error, but one the clip doesn't
        // have is.
        motion.inputParameters.assign(motion.clip->inputs.size(), -1);
        if (inputs) {
            if (!inputs->is_object()) Fail(where, "'inputs' must be an object");
            for (const auto& [input, parameter] : inputs->items()) {
                const auto& names = motion.clip->inputs;
                const auto it = std::find(names.begin(), names.end(), input);
                if (it == names.end())
                    Fail(where, fmt::format("clip '{}' has no input '{}'", clipName, input));
                if (!parameter.is_string())
                    Fail(where, fmt::format("input '{}' must name a parameter", input));
                motion.inputParameters[static_cast<size_t>(it - names.begin())] =
                    Parameter(parameter.get<std::string>(), AnimatorParameterType::Float, where);
            }
        }
        // Keeps the order of the clip's bones, so entry i belongs to bone i. CollectChannels later
        // builds `layerChannels` in the same order.
        for (const std::string& bone : motion.clip->bones)
            motion.channels.push_back(Channel(bone));
        return motion;
    }

    AnimatorStateDef ParseState(const json& item, const std::string& where) {
        OnlyKeys(
            item, where,
            {"name", "clip", "inputs", "blendParameter", "motions", "speed", "loop", "events"});
        AnimatorStateDef state;
        state.name = Text(item, "name", where);
        // The range reaches below zero, so a negative speed is accepted.
        state.speed = Number(item, "speed", where, 1.0f, -AnimatorLimits::MaxStateSpeed,
                             AnimatorLimits::MaxStateSpeed);
        state.loop = Flag(item, "loop", where, true);
        const bool single = Member(item, "clip") != nullptr;
        const bool blended = Member(item, "motions") != nullptr;
        // The two flags are equal when both keys are given or neither is, and both cases are
        // errors.
        if (single == blended) Fail(where, "give either 'clip' or 'motions'");
        if (single) {
            if (Member(item, "blendParameter")) Fail(where, "'blendParameter' needs 'motions'");
            state.motions.push_back(
                ParseMotion(Text(item, "clip", where), Member(item, "inputs"), where));
        } else {
            // In a blend tree each clip has its own inputs, so a list on the state itself would
            // not say which clip it belongs to.
            if (Member(item, "inputs")) Fail(where, "give 'inputs' on each motion");
            state.blendParameter =
                Parameter(Text(item, "blendParameter", where), AnimatorParameterType::Float, where);
            const json& motions = List(item, "motions", where, true, AnimatorLimits::MaxMotions);
            if (motions.empty()) Fail(where, "'motions' is empty");
            for (size_t i = 0; i < motions.size(); ++i) {
                const std::string at = At(where, "motions", i);
                OnlyKeys(motions[i], at, {"clip", "threshold", "inputs"});
                AnimatorMotion motion =
                    ParseMotion(Text(motions[i], "clip", at), Member(motions[i], "inputs"), at);
                motion.threshold = Number(motions[i], "threshold", at, 0.0f);
                // Thresholds must rise strictly, which keeps the motions sorted and leaves a gap
                // above zero between neighbours. 0, 0.5, 0.5 fails at the third motion, and two
                // motions that both leave the threshold out fail as well, since both get 0.
                if (!state.motions.empty() && !(motion.threshold > state.motions.back().threshold))
                    Fail(at, "thresholds must rise from one motion to the next");
                state.motions.push_back(std::move(motion));
            }
        }
        const json& events = List(item, "events", where, false, AnimatorLimits::MaxEvents);
        for (size_t i = 0; i < events.size(); ++i) {
            const std::string at = At(where, "events", i);
            OnlyKeys(events[i], at, {"name", "time", "string", "float"});
            AnimationEventDef event;
            event.name = Text(events[i], "name", at);
            event.time = Number(events[i], "time", at, 0.0f);
            // Both ends are allowed: an event may sit at exactly 0 or exactly 1.
            if (event.time < 0.0f || event.time > 1.0f)
                Fail(at, fmt::format("time {} is outside 0..1", event.time));
            event.stringParameter = Text(events[i], "string", at, false);
            event.floatParameter = Number(events[i], "float", at, 0.0f);
            state.events.push_back(std::move(event));
        }
        // The record may list events in any order. The stable sort keeps events with the same time
        // in the order they were written.
        std::stable_sort(state.events.begin(), state.events.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
        return state;
    }

    // Searches only the states already stored in the layer, so ParseLayer calls it, directly or
    // through ParseTransition, after its state loop has finished.
    int State(const AnimatorLayerDef& layer, const std::string& name, const std::string& where) {
        for (size_t i = 0; i < layer.states.size(); ++i) {
            if (layer.states[i].name == name) return static_cast<int>(i);
        }
        Fail(where, fmt::format("layer '{}' has no state '{}'", layer.name, name));
    }

    void ParseTransition(AnimatorLayerDef& layer, const json& item, const std::string& where) {
        OnlyKeys(item, where, {"from", "to", "duration", "conditions"});
        AnimatorTransitionDef transition;
        const std::string from = Text(item, "from", where);
        // "any" is tested before the state names, so in `from` it always gives -1. In `to` it has
        // no special meaning and is looked up like any other name.
        transition.from = from == "any" ? -1 : State(layer, from, where);
        transition.to = State(layer, Text(item, "to", where), where);
        // The lower bound lies far below zero so that a small negative duration gets past Number
        // and meets the clearer message on the next check. A missing duration is 0.
        transition.duration = Number(item, "duration", where, 0.0f, -AnimatorLimits::MaxMagnitude,
                                     AnimatorLimits::MaxTransitionSeconds);
        if (transition.duration < 0.0f) Fail(where, "'duration' may not be negative");
        const json& conditions =
            List(item, "conditions", where, false, AnimatorLimits::MaxConditions);
        for (size_t i = 0; i < conditions.size(); ++i) {
            const std::string at = At(where, "conditions", i);
            OnlyKeys(conditions[i], at, {"parameter", "mode", "threshold"});
            AnimatorCondition condition;
            const std::string parameter = Text(conditions[i], "parameter", at);
            const std::string mode = Text(conditions[i], "mode", at);
            // The mode decides which parameter type is demanded: if and ifNot need a bool, greater
            // and less a float. That is why the mode is read before the parameter is resolved.
            if (mode == "if" || mode == "ifNot") {
                condition.mode = mode == "if" ? ConditionMode::If : ConditionMode::IfNot;
                condition.parameter = Parameter(parameter, AnimatorParameterType::Bool, at);
            } else if (mode == "greater" || mode == "less") {
                condition.mode = mode == "greater" ? ConditionMode::Greater : ConditionMode::Less;
                condition.parameter = Parameter(parameter, AnimatorParameterType::Float, at);
                condition.threshold = Number(conditions[i], "threshold", at, 0.0f);
            } else {
                Fail(at, fmt::format("mode '{}' is not one of if, ifNot, greater, less", mode));
            }
            transition.conditions.push_back(condition);
        }
        layer.transitions.push_back(std::move(transition));
    }

    // Builds the layer in a local and appends it last, so the duplicate check on its name sees
    // only earlier layers.
    void ParseLayer(const json& item, const std::string& where) {
        OnlyKeys(item, where,
                 {"name", "weight", "blending", "mask", "defaultState", "states", "transitions"});
        AnimatorLayerDef layer;
        layer.name = Text(item, "name", where);
        if (controller.FindLayer(layer.name) >= 0)
            Fail(where, fmt::format("layer '{}' is declared twice", layer.name));
        // A weight outside 0..1 is clamped and not refused: 1.5 loads as 1.
        layer.defaultWeight = std::clamp(Number(item, "weight", where, 1.0f), 0.0f, 1.0f);
        const std::string blending = Text(item, "blending", where, false);
        if (blending == "additive") {
            layer.blending = LayerBlending::Additive;
        } else if (!blending.empty() && blending != "override") {
            Fail(where, fmt::format("blending '{}' is neither override nor additive", blending));
        }
        const json& states = List(item, "states", where, true, AnimatorLimits::MaxStates);
        if (states.empty()) Fail(where, "'states' is empty");
        for (size_t i = 0; i < states.size(); ++i) {
            const std::string at = At(where, "states", i);
            AnimatorStateDef state = ParseState(states[i], at);
            for (const AnimatorStateDef& other : layer.states) {
                if (other.name == state.name)
                    Fail(at, fmt::format("state '{}' is declared twice", state.name));
            }
            layer.states.push_back(std::move(state));
        }
        // Read after the states, since it must name one of them. Without it the index stays 0, the
        // first state listed.
        const std::string defaultState = Text(item, "defaultState", where, false);
        if (!defaultState.empty()) layer.defaultState = State(layer, defaultState, where);
        const json& transitions =
            List(item, "transitions", where, false, AnimatorLimits::MaxTransitions);
        // All states are stored by now, so a transition may lead to a state listed before or after
        // its source.
        for (size_t i = 0; i < transitions.size(); ++i)
            ParseTransition(layer, transitions[i], At(where, "transitions", i));
        // Has to follow the states, because it works on the channels their motions were given.
        CollectChannels(layer, List(item, "mask", where, false, AnimatorLimits::MaxMaskBones),
                        where);
        controller.layers.push_back(std::move(layer));
    }

    // Works in two passes: the first gathers the channels the layer writes, the second marks for
    // each motion which of its bones are among them. With hips on channel 0, spine on 1 and a mask
    // of spine alone, a clip moving both leaves the layer with channels {1} and gets
    // `layerChannels` {-1, 1}. An empty mask counts as no mask and keeps every bone.
    void CollectChannels(AnimatorLayerDef& layer, const json& mask, const std::string& where) {
        std::vector<std::string> allowed;
        for (const json& bone : mask) {
            if (!bone.is_string()) Fail(where, "'mask' must list bone names");
            allowed.push_back(bone.get<std::string>());
        }
        std::vector<bool> used(allowed.size(), false);
        for (const AnimatorStateDef& state : layer.states) {
            for (const AnimatorMotion& motion : state.motions) {
                for (const int channel : motion.channels) {
                    const std::string& bone = controller.channels[static_cast<size_t>(channel)];
                    if (!allowed.empty()) {
                        const auto it = std::find(allowed.begin(), allowed.end(), bone);
                        // The bone is left out of this layer only; it keeps its channel in the
                        // controller, where another layer may write it.
                        if (it == allowed.end()) continue;
                        used[static_cast<size_t>(it - allowed.begin())] = true;
                    }
                    // Several clips often move the same bone, yet the layer must list its channel
                    // once. The order is that of first appearance.
                    if (std::find(layer.channels.begin(), layer.channels.end(), channel) ==
                        layer.channels.end())
                        layer.channels.push_back(channel);
                }
            }
        }
        for (AnimatorStateDef& state : layer.states) {
            for (AnimatorMotion& motion : state.motions) {
                for (const int channel : motion.channels) {
                    const bool kept = std::find(layer.channels.begin(), layer.channels.end(),
                                                channel) != layer.channels.end();
                    // A masked bone gets -1 and is not skipped, so the list stays as long as
                    // `channels` and both can be read with the same index.
                    motion.layerChannels.push_back(kept ? channel : -1);
                }
            }
        }
        // Catches a misspelt bone in the mask, which would otherwise just leave that bone out of
        // the layer without a word.
        for (size_t i = 0; i < allowed.size(); ++i) {
            if (!used[i])
                Fail(where,
                     fmt::format("mask names '{}', which no clip of the layer moves", allowed[i]));
        }
    }

    AnimatorController& controller;
    const ClipRegistry& clips;
};

} // namespace

// A ResourceParseError from the parser passes through to the caller, and the half-filled
// controller is freed on the way out. The result is still mutable here; animators take it as a
// pointer to const.
std::shared_ptr<AnimatorController> ParseAnimatorController(const ResourceRecord& record,
                                                            const ClipRegistry& clips) {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = record.Name();
    controller->file = record.file.string();
    Parser(*controller, clips).Parse(record.data);
    return controller;
}

} // namespace pombel
