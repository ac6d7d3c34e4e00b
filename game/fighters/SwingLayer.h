#pragma once

#include <string>

namespace pombel {

class Animator;
class Transform;
class World;

// The swing (attack) layer of a fighter's animation, as every fighter runs
// it: faded in while a monster or a fighter is within reach ahead, faded out
// when nothing is, each change a 0.3 s weight tween under the fighter's own
// tween ids; dropped at once by a stun, faded out at round end. The player's
// fighter and the bots share it.
class SwingLayer {
public:
    static constexpr int Layer = 1;
    static constexpr const char* AttackState = "Attack";
    static constexpr float FadeSeconds = 0.3f;
    static constexpr float ReachRadius = 1.0f;
    static constexpr float ReachDistance = 2.0f;

    // The fighter's two tween ids: the raise's and the lowering's.
    struct Ids {
        const std::string& on;
        const std::string& off;
    };

    // A sphere cast from `from` along its forward against monsters and fighters.
    static bool SomethingAhead(World& world, const Transform& from);
    // Raised once per approach (not while the raise runs or the layer is up,
    // playing "Attack" from its end), lowered the same way.
    static void Follow(World& world, Animator& animator, bool ahead, Ids ids);
    // A stun: both fades stop and the layer is down at once.
    static void Drop(World& world, Animator* animator, Ids ids);
    // Round end: both fades stop and the layer fades down.
    static void FadeOut(World& world, Animator* animator, Ids ids);

private:
    static void Fade(World& world, Animator& animator, float weight, const std::string& id);
};

} // namespace pombel
