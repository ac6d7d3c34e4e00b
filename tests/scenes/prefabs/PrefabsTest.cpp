/*
 * Builds objects from the registered prefab templates and checks the structure that the game
 * relies on: attach points on the right bones, colliders, tags and layers, animator controllers,
 * and parts that start hidden. The fixture registers the templates before a test body runs, and
 * the tests then instantiate them by id into a world of their own. Parameterised suites put the
 * fighter models, the monsters and the weapons through the same checks. Where motion or particles
 * matter, the test steps the world and compares the state before and after.
 */
#include "scenes/prefabs/PrefabCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/resources/PrefabRegistry.h"
#include "game/common/GameTags.h"
#include "game/fighters/EquipmentSlot.h"
#include "game/fighters/ModelTint.h"
#include "scenes/prefabs/FighterPrefabs.h"
#include "scenes/prefabs/GearPrefabs.h"
#include "scenes/prefabs/HumanoidRig.h"
#include "tests/scenes/prefabs/PrefabTestSupport.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

using test::FindDescendant;

// GoogleTest constructs a new fixture for each test, so objects made and parameters set in one
// test can't reach another.
class PrefabsTest : public ::testing::Test {
protected:
    // `world` is declared further down but is already constructed here, since members are
    // initialised before the constructor's body runs.
    PrefabsTest() { RegisterPrefabs(world); }

    Ref<SceneObject> Make(const char* id) { return Prefabs(world).Instantiate(world, id); }
    // Looks the number up by name in this world's own layer table, so the tests don't depend on
    // the order in which layers are numbered.
    int Layer(const char* name) { return Physics(world).Layers().NameToLayer(name); }

    World world;
};

TEST_F(PrefabsTest, EveryTemplateBuildsWithoutAComplaint) {
    // Installed before the first template is built, so that messages logged during construction
    // are counted too.
    LogCapture log;
    for (const char* id : AllPrefabIds) {
        EXPECT_TRUE(Make(id)) << id;
    }
    // Some complaints can only come once components start and update, so the objects live for two
    // frames before the log is read.
    test::StepFrames(world, 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    // The registry must hold exactly these ids. Vectors compare element by element, so an id that
    // is registered but listed nowhere fails the test just as a missing one does, and the sort
    // puts the expected list in the order Ids() returns.
    std::vector<std::string> ids(AllPrefabIds.begin(), AllPrefabIds.end());
    for (const std::string& gear : GearPrefabIds())
        ids.push_back(gear); // GearPrefabsTest's
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(Prefabs(world).Ids(), ids);
}

// Each attach point rides on the bone that moves it.
const std::pair<const char*, const char*> AttachPointBones[EquipmentSlotCount] = {
    {"Head", HumanoidBone::Neck},
    {"RightShoulder", HumanoidBone::UpperArmR},
    {"LeftShoulder", HumanoidBone::UpperArmL},
    {"TopTorso", HumanoidBone::Chest},
    {"LowTorso", HumanoidBone::Spine},
    {"RightArm", HumanoidBone::UpperArmR},
    {"LeftArm", HumanoidBone::UpperArmL},
    {"RightWrist", HumanoidBone::LowerArmR},
    {"LeftWrist", HumanoidBone::LowerArmL},
    {"RightHand", HumanoidBone::HandR},
    {"LeftHand", HumanoidBone::HandL},
    {"Waist", HumanoidBone::Hips},
    {"RightKnee", HumanoidBone::LowerLegR},
    {"LeftKnee", HumanoidBone::LowerLegL},
    {"RightFoot", HumanoidBone::FootR},
    {"LeftFoot", HumanoidBone::FootL}};

class FighterModelTemplates : public PrefabsTest,
                              public ::testing::WithParamInterface<const char*> {};

TEST_P(FighterModelTemplates, HaveTheSixteenAttachPointsOnTheirBonesAndAnAnimator) {
    const Ref<SceneObject> root = Make(GetParam());
    // In the FighterModel template the root is itself the model; in Fighter the model is a child.
    // The std::string on the right makes this a comparison of text and not of two pointers.
    Transform* model = GetParam() == std::string(PrefabId::FighterModel)
                           ? &root->GetTransform()
                           : root->GetTransform().Find(FighterPart::Model);
    ASSERT_NE(model, nullptr);
    for (int slot = 0; slot < EquipmentSlotCount; ++slot) {
        const auto [point, bone] = AttachPointBones[slot];
        // The table is indexed by slot number, so this ties its order to EquipmentSlotNames: slot
        // 0 must be "Head" in both. A slot inserted or moved in only one of them stops the test
        // here, before a wrong bone is blamed.
        ASSERT_STREQ(EquipmentSlotNames[static_cast<size_t>(slot)], point) << "slot " << slot;
        Transform* found = FindDescendant(*model, point);
        ASSERT_NE(found, nullptr) << point;
        EXPECT_EQ(found->ChildCount(), 0u) << point << " holds no gear yet";
        ASSERT_NE(found->Parent(), nullptr);
        // The parent must be the bone itself, not some ancestor: RightHand hangs directly under
        // HandR, so it follows that bone's own rotation.
        EXPECT_EQ(found->Parent()->Object().Name(), bone) << point;
    }
    const Animator* animator = model->Object().GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->Controller(), nullptr);
    EXPECT_EQ(animator->Controller()->name, ControllerName::Fighter1H);
    // As many bones bound as the controller has channels means that no channel was left without a
    // bone to move, as a misspelt bone name would cause.
    EXPECT_EQ(animator->BoundBoneCount(),
              static_cast<int>(animator->Controller()->channels.size()));
    EXPECT_FALSE(animator->applyRootMotion) << "the player's relay takes the movement";
    EXPECT_NE(model->Object().GetComponent<ModelTint>(), nullptr);
}

// The last argument names each case after its id. GoogleTest requires these names to be unique, so
// an id can be listed only once.
INSTANTIATE_TEST_SUITE_P(Ids, FighterModelTemplates,
                         ::testing::Values(PrefabId::Fighter, PrefabId::FighterModel),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(PrefabsTest, AttachPointsMoveWithTheAnimation) {
    const Ref<SceneObject> fighter = Make(PrefabId::Fighter);
    Transform& model = *fighter->GetTransform().Find(FighterPart::Model);
    Animator& animator = *model.Object().GetComponent<Animator>();
    animator.SetFloat("Forward", 1.0f);
    // One frame poses the rig with Forward already set, so the positions read next belong to the
    // walk and not to the pose the model was built in.
    test::StepFrames(world, 1);
    const glm::vec3 foot = FindDescendant(model, "RightFoot")->Position();
    const glm::vec3 hand = FindDescendant(model, "RightHand")->Position();
    test::StepSeconds(world, 0.15f); // a quarter stride
    // Distances are used because only movement matters here, not its direction. The hand has the
    // smaller threshold of the two.
    EXPECT_GT(glm::distance(FindDescendant(model, "RightFoot")->Position(), foot), 0.1f);
    EXPECT_GT(glm::distance(FindDescendant(model, "RightHand")->Position(), hand), 0.05f);
}

TEST_F(PrefabsTest, FighterBodyCarriesItsPhysicsShadowShieldAndStunStars) {
    const Ref<SceneObject> fighter = Make(PrefabId::FighterBody);
    EXPECT_EQ(fighter->Tag(), Tags::Character);
    EXPECT_EQ(fighter->Layer(), Layer(Layers::Character));
    // This template is the body alone; code that finds a model under it would be looking at the
    // Fighter template instead.
    EXPECT_EQ(fighter->GetTransform().Find(FighterPart::Model), nullptr);

    const Rigidbody* body = fighter->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->useGravity);
    EXPECT_TRUE(body->freezeRotation);
    const auto capsules = fighter->GetComponents<CapsuleCollider>();
    // The order counts: the checks below take the first capsule as the solid one and the second as
    // the trigger, so adding them the other way round in the template fails.
    ASSERT_EQ(capsules.size(), 2u);
    EXPECT_FALSE(capsules[0]->isTrigger);
    EXPECT_TRUE(capsules[1]->isTrigger) << "the trigger volume";
    // The wider trigger lets an overlap be noticed before the solid capsules touch.
    EXPECT_GT(capsules[1]->radius, capsules[0]->radius);

    Transform* shadow = fighter->GetTransform().Find(FighterPart::Shadow);
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->Object().GetComponent<MeshRenderer>()->castShadow);
    Transform* shield = fighter->GetTransform().Find(FighterPart::Shield);
    ASSERT_NE(shield, nullptr);
    EXPECT_FALSE(shield->Object().ActiveSelf()) << "shown only while invulnerable";
    Transform* stars = fighter->GetTransform().Find(FighterPart::StunStars);
    ASSERT_NE(stars, nullptr);
    ParticleEffect* effect = stars->Object().GetComponentInChildren<ParticleEffect>();
    ASSERT_NE(effect, nullptr);
    // A few frames pass first, so that an effect which starts by itself would be alive by now;
    // only the explicit Play below may produce particles.
    test::StepFrames(world, 3);
    EXPECT_FALSE(effect->IsAlive()) << "plays only while stunned";
    effect->Play();
    test::StepFrames(world, 3);
    EXPECT_GT(effect->ParticleCount(), 0);
}

TEST_F(PrefabsTest, OnlyTheBodyShadowFallsFromAFighter) {
    const Ref<SceneObject> fighter = Make(PrefabId::Fighter);
    int casting = 0;
    // Passing true takes in inactive objects too, so the hidden shield is also counted and can't
    // start casting once it is switched on.
    for (const MeshRenderer* r : fighter->GetComponentsInChildren<MeshRenderer>(true))
        casting += r->castShadow ? 1 : 0;
    EXPECT_EQ(casting, 1);
}

struct MonsterCase {
    const char* id;
    const char* controller;
    // The number of bones the animator must have bound, compared exactly with BoundBoneCount.
    int bones;
};

// GoogleTest finds this overload through the type's namespace and prints the id in failure
// messages; without it the struct would be printed as raw bytes.
void PrintTo(const MonsterCase& monster, std::ostream* out) {
    *out << monster.id;
}

class MonsterTemplates : public PrefabsTest, public ::testing::WithParamInterface<MonsterCase> {};

TEST_P(MonsterTemplates, CarryModelAnimatorAgentBodyAndTriggerOnTheSlimeLayer) {
    const MonsterCase c = GetParam();
    const Ref<SceneObject> monster = Make(c.id);
    EXPECT_EQ(monster->Layer(), Layer(Layers::Slime));
    const Animator* animator = monster->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->Controller()->name, c.controller);
    // Parts of the model must carry the names the controller's animation looks for; a renamed part
    // lowers this count.
    EXPECT_EQ(animator->BoundBoneCount(), c.bones);
    EXPECT_TRUE(animator->HasParameter("Forward"));
    EXPECT_TRUE(animator->HasParameter("Turn"));
    EXPECT_NE(monster->GetComponent<NavAgent>(), nullptr);
    const Rigidbody* body = monster->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->useGravity);
    const CapsuleCollider* trigger = monster->GetComponent<CapsuleCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
    // The centre's height less half the capsule's height is its lowest point. A capsule 1 high
    // must therefore have its centre at 0.5; a lower centre would sink it into the floor.
    EXPECT_FLOAT_EQ(trigger->center.y - trigger->height * 0.5f, 0.0f) << "stands on the ground";
    EXPECT_GT(monster->GetComponentsInChildren<MeshRenderer>().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MonsterTemplates,
                         ::testing::Values(MonsterCase{PrefabId::Slime, ControllerName::Slime, 2},
                                           MonsterCase{PrefabId::Ghost, ControllerName::Ghost, 4},
                                           MonsterCase{PrefabId::Egglet, ControllerName::Egglet,
                                                       3}),
                         [](const auto& info) { return std::string(info.param.id); });

TEST_F(PrefabsTest, MonsterWalksFollowForward) {
    const Ref<SceneObject> slime = Make(PrefabId::Slime);
    Animator& animator = *slime->GetComponent<Animator>();
    Transform& body = *slime->GetTransform().Find("Body");
    // In a camera's view: a monster's rig is posed only while someone looks.
    const auto seenFrame = [&] {
        // The mark holds for the frame number it is given, so it is renewed before each step;
        // marking once would leave the later frames unposed.
        slime->MarkSeen(world.time.frameCount);
        test::StepFrames(world, 1);
    };
    test::StepSeconds(world, 1.0f);
    // Both keep the highest offset seen, starting from 0. A single frame off the ground is enough
    // to raise `standing`, which is why the check below can be exact.
    float standing = 0.0f, hopping = 0.0f;
    for (int i = 0; i < 42; ++i) {
        seenFrame();
        standing = std::max(standing, body.LocalPosition().y);
    }
    // Set only after the standing loop, so the two measurements share one slime and differ in this
    // parameter alone.
    animator.SetFloat("Forward", 2.0f); // an agent's speed: full walk
    for (int i = 0; i < 42; ++i) {
        seenFrame();
        hopping = std::max(hopping, body.LocalPosition().y);
    }
    EXPECT_EQ(standing, 0.0f) << "a standing slime stays on the ground";
    EXPECT_GT(hopping, 0.25f) << "a walking one hops";
}

class WeaponTemplates : public PrefabsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(WeaponTemplates, CarryAWeaponTriggerAlongPlusZ) {
    const Ref<SceneObject> weapon = Make(GetParam());
    EXPECT_EQ(weapon->Tag(), Tags::Weapon);
    // Weapons are told apart by their tag, not by a layer of their own.
    EXPECT_EQ(weapon->Layer(), 0) << "Default";
    const BoxCollider* box = weapon->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_GT(box->center.z, 0.0f);
    EXPECT_GT(box->size.z, box->size.x) << "long along the blade";
    // These are the mesh's own bounds, so they are measured from the grip at the origin, whatever
    // the object's position in the world.
    const Bounds& bounds = weapon->GetComponent<MeshRenderer>()->GetMesh()->GetBounds();
    EXPECT_GT(bounds.max.z, 0.5f) << "the blade runs towards +z";
    EXPECT_GT(bounds.min.z, -0.3f) << "only the pommel is behind the grip";
    // The box's far end is its centre plus half its length. With a centre at 0.5 and a length of
    // 1.0 it ends at 1.0, which passes for a blade up to 1.2 long; a longer tip would pass through
    // a target without a hit.
    EXPECT_GE(box->center.z + box->size.z * 0.5f, bounds.max.z - 0.2f)
        << "the trigger reaches the tip";
}

INSTANTIATE_TEST_SUITE_P(Ids, WeaponTemplates,
                         ::testing::Values(PrefabId::Sword, PrefabId::Axe, PrefabId::Hammer,
                                           PrefabId::Dagger),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(PrefabsTest, TintColorsTheShirtOfOneFighterOnly) {
    const Ref<SceneObject> a = Make(PrefabId::FighterModel);
    const Ref<SceneObject> b = Make(PrefabId::FighterModel);
    ModelTint& tint = *a->GetComponent<ModelTint>();
    const glm::vec4 green{0.2f, 0.9f, 0.3f, 1.0f};
    tint.SetColor(green);
    const Transform* chest = FindDescendant(a->GetTransform(), HumanoidBone::Chest);
    // Read back through the chest's renderer and not through ModelTint, which proves that the
    // colour reached the material the shirt is drawn with.
    EXPECT_EQ(chest->Object().GetComponent<MeshRenderer>()->SharedMaterial()->GetColor("_Color"),
              green);
    // Two models from one template must not share the tinted material, or colouring one fighter
    // would recolour the others.
    EXPECT_NE(b->GetComponent<ModelTint>()->SharedMaterial(), tint.SharedMaterial());
}

} // namespace
} // namespace pombel
