#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

using test::Body;
using test::LogOf;
using test::Make;
using test::Shape;
using Names = std::vector<std::string>;

struct PassCase {
    const char* label;
    Shape gateShape;
    Body moverBody;
};

class TriggerPass : public ::testing::TestWithParam<PassCase> {};

// A mover crosses a trigger, turns and crosses back: one enter per crossing,
// none while it stays inside.
TEST_P(TriggerPass, EntersOncePerOverlapAndAgainAfterSeparating) {
    const PassCase& c = GetParam();
    World world;
    SceneObject& gate = Make(world, {"Gate", {0, 0, 0}, c.gateShape, 1.0f, true});
    SceneObject& mover =
        Make(world, {"Mover", {-3, 0, 0}, Shape::Sphere, 0.25f, false, c.moverBody});
    auto& rb = *mover.GetComponent<Rigidbody>();
    auto& stepper = mover.AddComponent<test::StepMover>();
    auto go = [&](glm::vec3 v) {
        if (c.moverBody == Body::Kinematic) {
            stepper.velocity = v;
        } else {
            rb.velocity = v;
        }
    };

    go({3, 0, 0});
    test::StepSeconds(world, 1.0f); // at the centre
    EXPECT_EQ(LogOf(gate).entered, Names{"Mover"});
    test::StepSeconds(world, 1.0f); // out the far side
    EXPECT_EQ(LogOf(gate).entered, Names{"Mover"});
    go({-3, 0, 0});
    test::StepSeconds(world, 2.0f);
    EXPECT_EQ(LogOf(gate).entered, (Names{"Mover", "Mover"}));
    // The mover has a body, so it hears the trigger too.
    EXPECT_EQ(LogOf(mover).entered, (Names{"Gate", "Gate"}));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, TriggerPass,
    ::testing::Values(PassCase{"SphereDynamic", Shape::Sphere, Body::Dynamic},
                      PassCase{"CapsuleDynamic", Shape::Capsule, Body::Dynamic},
                      PassCase{"BoxDynamic", Shape::Box, Body::Dynamic},
                      PassCase{"SphereKinematic", Shape::Sphere, Body::Kinematic},
                      PassCase{"BoxKinematic", Shape::Box, Body::Kinematic}),
    [](const auto& info) { return std::string(info.param.label); });

struct PairCase {
    const char* label;
    bool aTrigger;
    Body aBody;
    bool bTrigger;
    Body bBody;
    bool aHears;
    bool bHears;
};

class TriggerPair : public ::testing::TestWithParam<PairCase> {};

// Who hears an overlap: a pair needs a trigger and a body; a side hears when
// it is a trigger or has a body. Kinematic bodies meet every kind.
TEST_P(TriggerPair, SidesHearAsTheRulesSay) {
    const PairCase& c = GetParam();
    World world;
    SceneObject& a = Make(world, {"A", {0, 0, 0}, Shape::Sphere, 0.5f, c.aTrigger, c.aBody});
    SceneObject& b = Make(world, {"B", {0.3f, 0, 0}, Shape::Box, 0.5f, c.bTrigger, c.bBody});
    for (SceneObject* o : {&a, &b}) {
        if (auto* rb = o->GetComponent<Rigidbody>()) rb->useGravity = false;
    }
    test::StepSeconds(world, 0.2f);
    EXPECT_EQ(LogOf(a).entered, c.aHears ? Names{"B"} : Names{});
    EXPECT_EQ(LogOf(b).entered, c.bHears ? Names{"A"} : Names{});
}

INSTANTIATE_TEST_SUITE_P(
    Rules, TriggerPair,
    ::testing::Values(
        PairCase{"StaticTriggerDynamicSolid", true, Body::None, false, Body::Dynamic, true, true},
        PairCase{"StaticTriggerStaticSolid", true, Body::None, false, Body::None, false, false},
        PairCase{"StaticTriggerStaticTrigger", true, Body::None, true, Body::None, false, false},
        PairCase{"BodyTriggerStaticSolid", true, Body::Dynamic, false, Body::None, true, false},
        PairCase{"StaticTriggerKinematicSolid", true, Body::None, false, Body::Kinematic, true,
                 true},
        PairCase{"KinematicTriggers", true, Body::Kinematic, true, Body::Kinematic, true, true},
        PairCase{"DynamicSolidsOnly", false, Body::Dynamic, false, Body::Dynamic, false, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Trigger, ChildColliderIsPartOfItsBodyAndTheBodyObjectHears) {
    World world;
    SceneObject& fighter = world.CreateObject("Fighter");
    fighter.AddComponent<Rigidbody>().isKinematic = true;
    fighter.AddComponent<test::TriggerLog>();
    SceneObject& hand = Make(
        world, {"Hand", {0, 0, 0}, Shape::Sphere, 0.2f, true, Body::None, &fighter.GetTransform()});
    hand.GetTransform().SetLocalPosition({0, 0, 1});
    SceneObject& target = Make(world, {"Target", {0, 0, 4}, Shape::Sphere, 0.3f, true});

    auto& mover = fighter.AddComponent<test::StepMover>();
    mover.velocity = {0, 0, 3};
    test::StepSeconds(world, 1.0f); // the hand passes z = 4 at t = 1
    test::StepSeconds(world, 0.2f);
    EXPECT_EQ(LogOf(target).entered, Names{"Hand"});
    EXPECT_EQ(LogOf(hand).entered, Names{"Target"});
    EXPECT_EQ(LogOf(fighter).entered, Names{"Target"});
    EXPECT_EQ(hand.GetComponent<SphereCollider>()->AttachedRigidbody(),
              fighter.GetComponent<Rigidbody>());
}

// A static trigger keeps its placement while nothing about it changes, and
// is placed anew as soon as its object moves, its parent moves or its size
// changes: a body standing still is met each time the trigger reaches it.
TEST(Trigger, AStaticTriggerFollowsItsTransformAndItsSize) {
    World world;
    SceneObject& holder = world.CreateObject("Holder");
    SceneObject& gate = Make(
        world, {"Gate", {5, 0, 0}, Shape::Box, 0.5f, true, Body::None, &holder.GetTransform()});
    SceneObject& body =
        Make(world, {"Body", {0, 0, 0}, Shape::Sphere, 0.3f, false, Body::Kinematic});
    test::StepSeconds(world, 0.2f);
    EXPECT_TRUE(LogOf(gate).entered.empty());

    gate.GetTransform().SetPosition({0, 0, 0}); // the trigger itself moves onto the body
    test::StepSeconds(world, 0.2f);
    EXPECT_EQ(LogOf(gate).entered, Names{"Body"});

    holder.GetTransform().SetPosition({5, 0, 0}); // its parent carries it away
    test::StepSeconds(world, 0.2f);
    gate.GetComponent<BoxCollider>()->size = {12, 1, 12}; // it grows back over the body
    test::StepSeconds(world, 0.2f);
    EXPECT_EQ(LogOf(gate).entered, (Names{"Body", "Body"}));
    (void)body;
}

// A weapon on a child that swings in an arc in front of the body, as an
// attack animation carries it: it meets what is in front and never what
// is behind, once, although its fixture is re-placed every step.
TEST(Trigger, SwingingChildColliderIsTrackedEveryStep) {
    class Swing : public Component {
    public:
        Transform* weapon = nullptr;
        float elapsed = 0.0f;
        void FixedUpdate() override {
            constexpr float Duration = 0.6f;
            constexpr float Reach = 1.2f;
            elapsed += GetTime().deltaTime;
            const float angle = glm::radians(-90.0f + 180.0f * std::min(elapsed / Duration, 1.0f));
            weapon->SetLocalPosition({Reach * std::sin(angle), 0.5f, Reach * std::cos(angle)});
        }
    };
    World world;
    SceneObject& fighter = world.CreateObject("Fighter");
    fighter.AddComponent<Rigidbody>().isKinematic = true;
    SceneObject& weapon = Make(
        world, {"Weapon", {0, 0, 0}, Shape::Box, 0.3f, true, Body::None, &fighter.GetTransform()});
    weapon.SetTag("Weapon");
    weapon.GetTransform().SetLocalPosition({-1.2f, 0.5f, 0});
    SceneObject& front = Make(world, {"Front", {0, 0.5f, 1.2f}, Shape::Sphere, 0.3f, true});
    SceneObject& behind = Make(world, {"Behind", {0, 0.5f, -1.2f}, Shape::Sphere, 0.3f, true});
    fighter.AddComponent<Swing>().weapon = &weapon.GetTransform();

    test::StepSeconds(world, 0.2f);
    EXPECT_TRUE(LogOf(front).entered.empty()); // still to the side
    test::StepSeconds(world, 1.0f);
    EXPECT_EQ(LogOf(front).entered, Names{"Weapon"});
    EXPECT_TRUE(LogOf(behind).entered.empty());
}

// A trigger carried by a body misses a target in front (a metre short, or
// held to the side) until one thing about it changes relative to the body,
// or the body turns to face the target, and then meets it in the very next
// step, whether the body stood still until then or kept walking.
using CarriedEdit = void (*)(Transform& body, Transform& arm, BoxCollider& blade);

struct CarriedChange {
    const char* label;
    CarriedEdit apply;
    CarriedEdit setUp = nullptr; // before the first step
};

struct CarriedCase {
    CarriedChange change;
    bool bodyWalks;
};

void PrintTo(const CarriedCase& c, std::ostream* out) {
    *out << c.change.label << (c.bodyWalks ? ", walking" : ", standing");
}

glm::quat TurnedLeft() {
    return glm::angleAxis(glm::radians(-90.0f), glm::vec3{0, 1, 0});
}

const CarriedChange CarriedChanges[] = {
    {"blade moved",
     [](Transform&, Transform&, BoxCollider& blade) {
         blade.GetTransform().SetLocalPosition({0, 0.5f, 2.0f});
     }},
    {"arm moved",
     [](Transform&, Transform& arm, BoxCollider&) {
         arm.SetLocalPosition({0, 0, 1});
     }},
    {"arm swung forward",
     [](Transform&, Transform& arm, BoxCollider&) {
         arm.SetLocalRotation(glm::quat{1, 0, 0, 0});
     },
     [](Transform&, Transform& arm, BoxCollider& blade) {
         blade.GetTransform().SetLocalPosition({0, 0.5f, 2.0f});
         arm.SetLocalRotation(TurnedLeft());
     }},
    {"arm stretched",
     [](Transform&, Transform& arm, BoxCollider&) {
         arm.SetLocalScale({1, 1, 2});
     }},
    {"center moved",
     [](Transform&, Transform&, BoxCollider& blade) {
         blade.center = {0, 0, 1};
     }},
    {"blade grew",
     [](Transform&, Transform&, BoxCollider& blade) {
         blade.size = {0.3f, 0.3f, 2.2f};
     }},
    {"body turned forward",
     [](Transform& body, Transform&, BoxCollider&) {
         body.SetRotation(glm::quat{1, 0, 0, 0});
     },
     [](Transform& body, Transform&, BoxCollider& blade) {
         blade.GetTransform().SetLocalPosition({0, 0.5f, 2.0f});
         body.SetRotation(TurnedLeft());
     }},
};

std::vector<CarriedCase> CarriedCases() {
    std::vector<CarriedCase> cases;
    for (const CarriedChange& change : CarriedChanges) {
        cases.push_back({change, false});
        cases.push_back({change, true});
    }
    return cases;
}

class TriggerCarried : public ::testing::TestWithParam<CarriedCase> {};

TEST_P(TriggerCarried, AChangeRelativeToTheBodyIsPlacedAtTheNextStep) {
    constexpr float Walk = 0.05f; // along the target's face, never onto it
    const CarriedChange& change = GetParam().change;
    World world;
    SceneObject& fighter = world.CreateObject("Fighter");
    fighter.AddComponent<Rigidbody>().isKinematic = true;
    if (GetParam().bodyWalks) fighter.AddComponent<test::StepMover>().velocity = {Walk, 0, 0};
    SceneObject& arm = world.CreateObject("Arm", &fighter.GetTransform());
    SceneObject& blade =
        Make(world, {"Blade", {0, 0, 0}, Shape::Box, 0.3f, true, Body::None, &arm.GetTransform()});
    blade.GetTransform().SetLocalPosition({0, 0.5f, 1.0f}); // a metre short
    SceneObject& target = Make(world, {"Target", {0, 0.5f, 2.0f}, Shape::Sphere, 0.3f, true});
    auto& box = *blade.GetComponent<BoxCollider>();
    if (change.setUp) change.setUp(fighter.GetTransform(), arm.GetTransform(), box);

    test::StepSeconds(world, 0.2f);
    ASSERT_TRUE(LogOf(target).entered.empty());
    change.apply(fighter.GetTransform(), arm.GetTransform(), box);
    world.Step(world.time.fixedDeltaTime); // one physics step, not two
    EXPECT_EQ(LogOf(target).entered, Names{"Blade"});
}

INSTANTIATE_TEST_SUITE_P(Changes, TriggerCarried, ::testing::ValuesIn(CarriedCases()));

enum class TakeOut { DisableCollider, DeactivateObject, DeactivateParent, LayerPairOff };

struct TakeOutCase {
    const char* label;
    TakeOut how;
};

class TriggerTakeOut : public ::testing::TestWithParam<TakeOutCase> {
protected:
    World world;
    SceneObject* parent = nullptr;
    SceneObject* gate = nullptr;
    SceneObject* body = nullptr;

    void SetUp() override {
        world.GetOrAddSystem<PhysicsWorld>().Layers().Define("Ghost");
        parent = &world.CreateObject("Parent");
        gate = &Make(world, {"Gate", {0, 0, 0}, Shape::Sphere, 1.0f, true});
        body = &Make(world, {"Body",
                             {0.5f, 0, 0},
                             Shape::Sphere,
                             0.5f,
                             false,
                             Body::Kinematic,
                             &parent->GetTransform()});
        body->SetLayer(Physics(world).Layers().NameToLayer("Ghost"));
    }

    void Apply(bool out) {
        switch (GetParam().how) {
        case TakeOut::DisableCollider:
            body->GetComponent<Collider>()->SetEnabled(!out);
            break;
        case TakeOut::DeactivateObject:
            body->SetActive(!out);
            break;
        case TakeOut::DeactivateParent:
            parent->SetActive(!out);
            break;
        case TakeOut::LayerPairOff:
            Physics(world).Layers().SetCollision("Default", "Ghost", !out);
            break;
        }
    }
};

// Out of the world, nothing meets; back in, the standing overlap is a new enter.
TEST_P(TriggerTakeOut, NoEnterWhileOutAndANewOneWhenBack) {
    Apply(true);
    test::StepSeconds(world, 0.2f);
    EXPECT_TRUE(LogOf(*gate).entered.empty());
    EXPECT_TRUE(LogOf(*body).entered.empty());

    Apply(false);
    test::StepSeconds(world, 0.2f);
    EXPECT_EQ(LogOf(*gate).entered, Names{"Body"});

    Apply(true);
    test::StepSeconds(world, 0.2f);
    Apply(false);
    test::StepSeconds(world, 0.2f);
    EXPECT_EQ(LogOf(*gate).entered, (Names{"Body", "Body"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerTakeOut,
    ::testing::Values(TakeOutCase{"DisableCollider", TakeOut::DisableCollider},
                      TakeOutCase{"DeactivateObject", TakeOut::DeactivateObject},
                      TakeOutCase{"DeactivateParent", TakeOut::DeactivateParent},
                      TakeOutCase{"LayerPairOff", TakeOut::LayerPairOff}),
    [](const auto& info) { return std::string(info.param.label); });

enum class InCallback { DisableCollider, DeactivateObject, DestroyObject, DestroyCollider };

struct InCallbackCase {
    const char* label;
    InCallback how;
    bool comesBack; // re-enabled afterwards, it is met anew
};

class TriggerInCallback : public ::testing::TestWithParam<InCallbackCase> {};

// Two triggers overlap a body in the same step; the first one's callback
// takes the body out. The body hears nothing and the second trigger never
// meets it that step. Destroyed things are never called again.
TEST_P(TriggerInCallback, TakenOutInACallbackMeansNoMoreThatStep) {
    const InCallbackCase& c = GetParam();
    World world;
    SceneObject& first = Make(world, {"First", {-0.3f, 0, 0}, Shape::Sphere, 0.5f, true});
    SceneObject& second = Make(world, {"Second", {0.3f, 0, 0}, Shape::Sphere, 0.5f, true});
    SceneObject& body =
        Make(world, {"Body", {0, 0, 0}, Shape::Sphere, 0.5f, false, Body::Kinematic});
    Ref<SceneObject> bodyRef(body);
    LogOf(first).onEnter = [&](Collider& other) {
        switch (c.how) {
        case InCallback::DisableCollider:
            other.SetEnabled(false);
            break;
        case InCallback::DeactivateObject:
            other.Object().SetActive(false);
            break;
        case InCallback::DestroyObject:
            other.Object().Destroy();
            break;
        case InCallback::DestroyCollider:
            other.Destroy();
            break;
        }
    };

    test::StepSeconds(world, 0.5f);
    EXPECT_EQ(LogOf(first).entered, Names{"Body"});
    EXPECT_TRUE(LogOf(second).entered.empty());
    if (bodyRef) {
        EXPECT_TRUE(LogOf(body).entered.empty());
    }

    LogOf(first).onEnter = nullptr;
    if (c.comesBack) {
        if (c.how == InCallback::DisableCollider) body.GetComponent<Collider>()->SetEnabled(true);
        if (c.how == InCallback::DeactivateObject) body.SetActive(true);
        test::StepSeconds(world, 0.2f);
        EXPECT_EQ(LogOf(first).entered, (Names{"Body", "Body"}));
        EXPECT_EQ(LogOf(second).entered, Names{"Body"});
    } else {
        test::StepSeconds(world, 0.5f);
        EXPECT_EQ(LogOf(first).entered, Names{"Body"});
        EXPECT_TRUE(LogOf(second).entered.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerInCallback,
    ::testing::Values(InCallbackCase{"DisableCollider", InCallback::DisableCollider, true},
                      InCallbackCase{"DeactivateObject", InCallback::DeactivateObject, true},
                      InCallbackCase{"DestroyObject", InCallback::DestroyObject, false},
                      InCallbackCase{"DestroyCollider", InCallback::DestroyCollider, false}),
    [](const auto& info) { return std::string(info.param.label); });

// A monster that dies at the first weapon's touch: two weapons in the same
// step score once, and its own destroy is safe to call from its callback.
TEST(Trigger, ObjectDestroyedInItsOwnCallbackHearsNoSecondWeapon) {
    World world;
    SceneObject& w1 = Make(world, {"W1", {-0.4f, 0, 0}, Shape::Box, 0.4f, true});
    SceneObject& w2 = Make(world, {"W2", {0.4f, 0, 0}, Shape::Box, 0.4f, true});
    SceneObject& monster =
        Make(world, {"Monster", {0, 0, 0}, Shape::Sphere, 0.5f, true, Body::Dynamic});
    int deaths = 0;
    LogOf(monster).onEnter = [&](Collider&) {
        ++deaths;
        monster.Destroy();
    };
    Ref<SceneObject> monsterRef(monster);
    test::StepSeconds(world, 0.5f);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(monsterRef);
    EXPECT_EQ(LogOf(w1).entered.size() + LogOf(w2).entered.size(), 1u);
    EXPECT_EQ(Physics(world).BodyCount(), 0u);
}

struct HeightCase {
    const char* name;
    float triggerHeight;
    bool meets;
};

void PrintTo(const HeightCase& height, std::ostream* out) {
    *out << height.name;
}

class TriggerHeight : public ::testing::TestWithParam<HeightCase> {};

// The plane ignores height, but a trigger hung well above a body's reach
// does not meet it.
TEST_P(TriggerHeight, OnlyOverlappingHeightsMeet) {
    World world;
    SceneObject& gate =
        Make(world, {"Gate", {0, GetParam().triggerHeight, 0}, Shape::Sphere, 0.5f, true});
    SceneObject& body =
        Make(world, {"Body", {0, 0, 0}, Shape::Capsule, 0.5f, false, Body::Kinematic});
    (void)body;
    test::StepSeconds(world, 0.2f);
    EXPECT_EQ(LogOf(gate).entered.size(), GetParam().meets ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Heights, TriggerHeight,
                         ::testing::Values(HeightCase{"SameHeight", 0.0f, true},
                                           HeightCase{"OverlappingAbove", 0.9f, true},
                                           HeightCase{"JustAbove", 1.2f, false},
                                           HeightCase{"FarAbove", 3.0f, false},
                                           HeightCase{"JustBelow", -1.2f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Trigger, WorldTornDownWithCollidersInsideIsClean) {
    auto world = std::make_unique<World>();
    Make(*world, {"Gate", {0, 0, 0}, Shape::Sphere, 1.0f, true});
    Make(*world, {"Body", {0, 0, 0}, Shape::Box, 0.5f, false, Body::Dynamic});
    test::StepSeconds(*world, 0.1f);
    world.reset();
    SUCCEED();
}

} // namespace
} // namespace pombel
