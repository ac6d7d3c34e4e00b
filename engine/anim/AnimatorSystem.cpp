#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace pombel {

void AnimatorSystem::Add(Animator& animator) {
    if (std::find(animators.begin(), animators.end(), &animator) == animators.end())
        animators.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    const auto it = std::find(animators.begin(), animators.end(), &animator);
    if (it == animators.end()) return;
    // An event handler may disable an animator mid-step: leave a hole and
    // close it after the step, so the indices being walked stay valid.
    if (stepping) {
        *it = nullptr;
    } else {
        animators.erase(it);
    }
}

size_t AnimatorSystem::Count() const {
    return static_cast<size_t>(std::count_if(animators.begin(), animators.end(),
                                             [](const Animator* a) { return a != nullptr; }));
}

void AnimatorSystem::Update(World& world) {
    stepping = true;
    // By index: animators enabled during the step join at the end and run too.
    for (size_t i = 0; i < animators.size(); ++i) {
        if (Animator* animator = animators[i]) animator->Tick(world.time);
    }
    stepping = false;
    std::erase(animators, nullptr);
}

} // namespace pombel
