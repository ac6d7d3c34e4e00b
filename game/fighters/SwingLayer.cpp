/*
 * Raises and lowers one animation layer's weight by tweens. Follow is made for repeated calls: it
 * takes the result of SomethingAhead and starts a fade only when one is needed, while Drop and
 * FadeOut override whatever is running. The opposite fade is stopped before a new one starts, so
 * two tweens don't fight over the weight.
 */
#include "game/fighters/SwingLayer.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenManager.h"
#include "game/common/GameTags.h"

namespace pombel {

bool SwingLayer::SomethingAhead(World& world, const Transform& from) {
    PhysicsWorld& physics = Physics(world);
    return physics
        .SphereCast(from.Position(), ReachRadius, from.Forward(), ReachDistance,
                    physics.Layers().Mask({Layers::Slime, Layers::Character}))
        .has_value();
}

void SwingLayer::Follow(World& world, Animator& animator, bool ahead, Ids ids) {
    TweenManager& tweens = Tweens(world);
    const float weight = animator.GetLayerWeight(Layer);
    if (ahead) {
        // Repeated calls must not restart a running raise, or the weight would keep being held
        // back from 1.
        if (tweens.IsRunning(ids.on) || weight == 1.0f) return;
        // A lowering caught at 0.4 turns round from there and takes the full 0.3 s to reach 1.
        tweens.Kill(ids.off);
        Fade(world, animator, 1.0f, ids.on);
        animator.Play(AttackState, Layer, 1.0f);
    } else {
        if (tweens.IsRunning(ids.off) || weight == 0.0f) return;
        tweens.Kill(ids.on);
        Fade(world, animator, 0.0f, ids.off);
    }
}

void SwingLayer::Drop(World& world, Animator* animator, Ids ids) {
    TweenManager& tweens = Tweens(world);
    tweens.Kill(ids.off);
    tweens.Kill(ids.on);
    if (animator) animator->SetLayerWeight(Layer, 0.0f);
}

void SwingLayer::FadeOut(World& world, Animator* animator, Ids ids) {
    TweenManager& tweens = Tweens(world);
    tweens.Kill(ids.off);
    tweens.Kill(ids.on);
    if (animator) Fade(world, *animator, 0.0f, ids.off);
}

void SwingLayer::Fade(World& world, Animator& animator, float weight, const std::string& id) {
    // The tween's functions keep this bare pointer, so the animator has to outlive the fade.
    Animator* a = &animator;
    Tweens(world)
        .To<float>([a] { return a->GetLayerWeight(Layer); },
                   [a](const float& w) { a->SetLayerWeight(Layer, w); }, weight, FadeSeconds)
        .SetId(id)
        .SetTarget(animator);
}

} // namespace pombel
