#pragma once

namespace pombel {

class SceneObject;

// The three monster kinds. Each root is on the physics layer "Slime" and
// carries a Rigidbody (no gravity, rotation frozen: the agent moves it), a
// trigger capsule, a NavAgent, the Animator with the kind's controller
// (parameters "Forward" and "Turn"), a blob shadow, the kind's component
// (its wander radii and death effect) and the pool's Targetable; the bones
// of its walk (MonsterClips.h) carry the low-poly parts.
void BuildSlime(SceneObject& root);  // a squashy blob with big eyes
void BuildGhost(SceneObject& root);  // a floating sheet with a wavy hem
void BuildEgglet(SceneObject& root); // an egg on little feet

// Their death effects: a puff in the kind's colors that plays at once.
void BuildSlimePuff(SceneObject& root);
void BuildGhostPuff(SceneObject& root);
void BuildEggletPuff(SceneObject& root);

} // namespace pombel
