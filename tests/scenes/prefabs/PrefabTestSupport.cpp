/*
 * Builds armed fighters from the world's prefab registry and gives scene tests short ways to find
 * their parts, start a swing and convert points. RegisterPrefabs has to run on the world before
 * MakeFighter. The animator in the returned TestFighter is what StartSwinging takes, and its root
 * is the frame InFighterSpace converts into.
 */
#include "tests/scenes/prefabs/PrefabTestSupport.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/resources/PrefabRegistry.h"
#include "scenes/prefabs/FighterPrefabs.h"
#include "scenes/prefabs/PrefabCatalog.h"

namespace pombel::test {

namespace {
constexpr int SwingLayer = 1;
}

Transform* FindDescendant(Transform& root, std::string_view name) {
    if (root.Object().Name() == name) return &root;
    for (Transform* child : root.Children()) {
        if (Transform* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

TestFighter MakeFighter(World& world, const char* weapon, bool bothHands) {
    TestFighter fighter;
    fighter.root = Prefabs(world).Instantiate(world, PrefabId::Fighter);
    fighter.model = fighter.root->GetTransform().Find(FighterPart::Model);
    fighter.animator = fighter.model->Object().GetComponent<Animator>();
    Prefabs(world).Instantiate(world, weapon, FindDescendant(*fighter.model, "RightHand"));
    if (bothHands) {
        Prefabs(world).Instantiate(world, weapon, FindDescendant(*fighter.model, "LeftHand"));
        // With one weapon the model keeps the controller its template came with; a second weapon
        // needs the swap to the dual-wield one.
        fighter.animator->SetController(Controllers(world).Get(ControllerName::FighterDualWield));
    }
    return fighter;
}

void StartSwinging(Animator& animator, float normalizedTime) {
    animator.SetLayerWeight(SwingLayer, 1.0f);
    animator.Play("Attack", SwingLayer, normalizedTime);
}

glm::vec3 InFighterSpace(const TestFighter& fighter, glm::vec3 point) {
    return fighter.root->GetTransform().InverseTransformPoint(point);
}

} // namespace pombel::test
