#pragma once

#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace pombel {
class Animator;
}

namespace pombel::test {

// The first transform named `name` at or under `root`, depth first.
Transform* FindDescendant(Transform& root, std::string_view name);

// A fighter from the "Fighter" template at the origin facing +z, with
// `weapon` hung on the right hand (and on the left too when `bothHands`),
// its model's controller the one-weapon or the dual-wield one to match.
struct TestFighter {
    Ref<SceneObject> root;
    Animator* animator = nullptr;
    Transform* model = nullptr;
};
TestFighter MakeFighter(World& world, const char* weapon, bool bothHands = false);

// Raises the swing layer and plays the attack from `normalizedTime`.
void StartSwinging(Animator& animator, float normalizedTime = 1.0f);

// `point` in the fighter's own axes (+z ahead, +x to its right).
glm::vec3 InFighterSpace(const TestFighter& fighter, glm::vec3 point);

} // namespace pombel::test
