#pragma once

namespace pombel {

class SceneObject;

// Weapons, made to hang on a hand attach point. The root is the grip: it is
// tagged "Weapon", carries the weapon's trigger (a box along the blade) and
// its local +z runs along the blade from the grip to the tip, the way the
// blade faces when it strikes. That is the collider's forward direction the
// stun test reads.
void BuildSword(SceneObject& root);
void BuildAxe(SceneObject& root);
void BuildHammer(SceneObject& root);
void BuildDagger(SceneObject& root); // short; worn in both hands for dual wield

} // namespace pombel
