#pragma once

#include <string>

namespace pombel {

// What an animation event hands to its handlers: the Animator sends
// SceneObject::SendMessage(name, AnimationEvent) to its own object, so a
// component handles it with HandleMessage(name, ...) and may read the value
// with std::any_cast<const AnimationEvent&>.
struct AnimationEvent {
    std::string name;
    std::string state; // the state whose clip carried it
    int layer = 0;
    float time = 0.0f; // its normalised time in the state
    std::string stringParameter;
    float floatParameter = 0.0f;
};

} // namespace pombel
