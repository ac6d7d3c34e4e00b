/*
 * Checks when destroyed objects and components really go away, and what can still be seen of them
 * before that. Destroy marks its target, and the removal comes at the end of a world step, so most
 * tests here destroy something, step the world and then look at a Ref. Refs are the way to ask,
 * because they turn empty when their target is gone, where a plain reference would be left
 * pointing at nothing.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

// Destroys itself in its first Update. OnDestroy reports through a flag owned by the test, as the
// component's own fields are gone by the time of the check. The pointer must be set before the
// world steps.
class SelfDestroyer : public Component {
public:
    bool finishedTick = false;
    int lateUpdates = 0;
    bool* destroyed = nullptr;
    void Update() override {
        Destroy();
        finishedTick = true; // still safe: destroy waits for the frame's end
    }
    void LateUpdate() override { ++lateUpdates; }
    void OnDestroy() override { *destroyed = true; }
};

// Has no behaviour, for tests that need just some component to find or lose.
class Plain : public Component {};

TEST(Destroy, ComponentDestroyedInItsUpdateFinishesTheFrame) {
    World world;
    bool destroyed = false;
    SceneObject& object = world.CreateObject("A");
    auto& c = object.AddComponent<SelfDestroyer>();
    c.destroyed = &destroyed;
    Ref<SelfDestroyer> ref(c);

    world.Step(test::FrameStep);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(ref);
    // The component alone was destroyed. Its object lives on and can still be asked.
    EXPECT_EQ(object.GetComponent<SelfDestroyer>(), nullptr);
}

TEST(Destroy, GetComponentSkipsComponentsBeingDestroyed) {
    World world;
    SceneObject& object = world.CreateObject("A");
    auto& first = object.AddComponent<Plain>();
    // The world is not stepped in this test, so first still exists, but the lookup must pass over
    // it from the moment it is marked.
    first.Destroy();
    EXPECT_EQ(object.GetComponent<Plain>(), nullptr);
    auto& second = object.AddComponent<Plain>();
    EXPECT_EQ(object.GetComponent<Plain>(), &second);
}

TEST(Destroy, DelayedDestroyWaitsForScaledSeconds) {
    World world;
    Ref<SceneObject> object(world.CreateObject("A"));
    object->Destroy(0.5f);
    test::StepFrames(world, 29); // 0.483 s
    EXPECT_TRUE(object);
    // The thirtieth frame brings the total to 0.5 s, the delay asked for.
    test::StepFrames(world, 1);
    EXPECT_FALSE(object);

    Ref<SceneObject> paused(world.CreateObject("B"));
    paused->Destroy(0.1f);
    // With a time scale of 0 no scaled time passes, so a full second of frames must not use up the
    // 0.1 s delay.
    world.time.timeScale = 0.0f;
    test::StepFrames(world, 60);
    EXPECT_TRUE(paused);
    world.time.timeScale = 1.0f;
    // 0.1 s is 6 frames, and the seventh allows for rounding in the summed time.
    test::StepFrames(world, 7);
    EXPECT_FALSE(paused);
}

TEST(Destroy, ObjectTakesItsChildrenAndLeavesItsParent) {
    World world;
    SceneObject& root = world.CreateObject("Root");
    SceneObject& middle = world.CreateObject("Middle", &root.GetTransform());
    Ref<SceneObject> leaf(world.CreateObject("Leaf", &middle.GetTransform()));
    Ref<Plain> leafComponent(leaf->AddComponent<Plain>());
    Ref<SceneObject> middleRef(middle);

    middle.Destroy();
    EXPECT_TRUE(leaf); // until the end of the frame
    world.Step(test::FrameStep);
    EXPECT_FALSE(middleRef);
    EXPECT_FALSE(leaf);
    EXPECT_FALSE(leafComponent);
    EXPECT_EQ(root.GetTransform().ChildCount(), 0u);
}

TEST(Destroy, OnDestroyMayDestroyOthersInTheSamePass) {
    class Chain : public Component {
    public:
        Ref<SceneObject> next;
        void OnDestroy() override {
            // Asks for another destruction while the pass that removes A is running. B must go in
            // that same pass, since the world is stepped once.
            if (next) next->Destroy();
        }
    };
    World world;
    Ref<SceneObject> a(world.CreateObject("A"));
    Ref<SceneObject> b(world.CreateObject("B"));
    a->AddComponent<Chain>().next = b;
    a->Destroy();
    world.Step(test::FrameStep);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}

TEST(Destroy, RefsReadAsGoneAndNeverDangle) {
    World world;
    Ref<SceneObject> object(world.CreateObject("A"));
    // Held as the base type, to show that such a Ref also empties when the derived component goes
    // along with its object.
    Ref<Component> component(object->AddComponent<Plain>());
    Ref<SceneObject> copy = object;
    EXPECT_EQ(copy, object);
    world.Destroy(*object);
    world.Step(test::FrameStep);
    EXPECT_FALSE(object);
    EXPECT_FALSE(copy);
    EXPECT_EQ(component.Get(), nullptr);
    EXPECT_EQ(Ref<SceneObject>(nullptr).Get(), nullptr);
}

TEST(Destroy, WorldTeardownDeliversOnDestroy) {
    // Declared outside the inner block so that it outlives the world. No step is run, so the call
    // to OnDestroy has to come from the world's destructor.
    bool destroyed = false;
    {
        class Probe : public Component {
        public:
            bool* flag = nullptr;
            void OnDestroy() override { *flag = true; }
        };
        World world;
        world.CreateObject("A").AddComponent<Probe>().flag = &destroyed;
    }
    EXPECT_TRUE(destroyed);
}

} // namespace
} // namespace pombel
