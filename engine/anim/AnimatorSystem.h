#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/System.h"

namespace pombel {

class Animator;

// Steps every enabled Animator once per frame, after the components' Update
// (so parameters and weights written this frame show this frame) and after
// the tweens (layer weights fade through tweens), before the audio system
// mixes (an event's sound starts this frame). Animators run in the order
// they were enabled.
class AnimatorSystem : public System {
public:
    static constexpr int UpdateOrder = 500;
    int Order() const override { return UpdateOrder; }

    void Add(Animator& animator);
    void Remove(Animator& animator);
    size_t Count() const;

    void Update(World& world) override;

private:
    std::vector<Animator*> animators; // null where one left during a step
    bool stepping = false;
};

} // namespace pombel
