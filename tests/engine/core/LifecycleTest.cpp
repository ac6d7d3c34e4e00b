/*
 * Steps a World by hand and checks which hooks of components and systems run, in what order and in
 * which frame. Many tests attach components that append a line to a shared log when a hook runs,
 * then compare the whole log with the expected one, so a missing, extra or misplaced call fails in
 * the same way. Clearing the log between steps limits each comparison to what happened since.
 * Where only the number of calls matters, plain counters take the place of the log.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

// Records every hook it receives into a shared log as "name:Hook".
class Recorder : public Component {
public:
    // Inside the initializers the bare names are the parameters: log binds to the caller's vector
    // and name is moved out of the by-value argument.
    Recorder(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { log.push_back(name + ":" + hook); }
    // A reference, not a copy: the test reads the same vector, which has to stay alive until the
    // last hook has run.
    std::vector<std::string>& log;
    std::string name;
};

// Counts calls instead of logging them, for tests that ask how often a hook ran and not in which
// order.
class Counter : public Component {
public:
    int fixedSteps = 0;
    int updates = 0;
    void FixedUpdate() override { ++fixedSteps; }
    void Update() override { ++updates; }
};

TEST(Lifecycle, HooksArriveInDocumentedOrder) {
    std::vector<std::string> log; // outlives the world, which logs OnDestroy
    World world;
    SceneObject& object = world.CreateObject("A");
    object.AddComponent<Recorder>(log, "a");
    // No Step has run yet, so both hooks come from AddComponent itself; Start is left for the
    // first frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));

    log.clear();
    world.Step(0.02f); // exactly one physics step
    // Start comes ahead of the first FixedUpdate as well as the first Update, so physics code may
    // rely on what Start set up.
    EXPECT_EQ(log,
              (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));

    log.clear();
    object.SetActive(false);
    world.Step(0.02f);
    object.SetActive(true);
    // The step taken while inactive adds nothing. OnEnable is logged without a further Step, so
    // SetActive calls it directly, and waking again does not repeat Awake.
    EXPECT_EQ(log, (std::vector<std::string>{"a:OnDisable", "a:OnEnable"}));

    // Asked for between frames, a destroy happens before the next frame.
    log.clear();
    object.Destroy();
    world.Step(0.0f);
    // The zero-length step logs no Update or LateUpdate for the component, which shows that it was
    // gone before the frame's hooks ran. OnDisable still precedes OnDestroy.
    EXPECT_EQ(log, (std::vector<std::string>{"a:OnDisable", "a:OnDestroy"}));
}

TEST(Lifecycle, ComponentsOfInactiveObjectsWakeWhenActivated) {
    std::vector<std::string> log; // outlives the world, which logs OnDestroy
    World world;
    SceneObject& parent = world.CreateObject("Parent");
    SceneObject& child = world.CreateObject("Child", &parent.GetTransform());
    parent.SetActive(false);
    // The child is inactive only through its parent. That is enough to hold back Awake, both when
    // the component is added and during the step that follows.
    child.AddComponent<Recorder>(log, "c");
    world.Step(test::FrameStep);
    EXPECT_TRUE(log.empty());

    parent.SetActive(true);
    // Activating the parent reaches down to the child and runs the Awake that was held back, then
    // OnEnable, before any Step.
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    log.clear();
    world.Step(test::FrameStep);
    EXPECT_EQ(log.front(), "c:Start");
}

TEST(Lifecycle, DisabledComponentGetsNoFrameCallbacks) {
    World world;
    auto& counter = world.CreateObject("A").AddComponent<Counter>();
    counter.SetEnabled(false);
    test::StepFrames(world, 10);
    EXPECT_EQ(counter.updates, 0);
    counter.SetEnabled(true);
    test::StepFrames(world, 10);
    // The count is 10 and not 20: frames missed while disabled are not made up for.
    EXPECT_EQ(counter.updates, 10);
}

TEST(Lifecycle, FixedStepsFollowScaledTime) {
    // One run: frames steps of frame seconds each. The expected number is frame * frames *
    // timeScale / 0.02, so 0.02 s * 10 * 0.5 gives 0.1 s of scaled time, or 5 steps.
    struct Case {
        float frame;
        int frames;
        float timeScale;
        int expectedSteps;
    };
    const Case cases[] = {
        {1.0f / 60.0f, 60, 1.0f, 50}, // 50 steps per second at 0.02 s
        {0.1f, 1, 1.0f, 5},           // a slow frame runs several steps
        {0.02f, 10, 0.5f, 5},         // half speed, half the steps
        {0.02f, 10, 0.0f, 0},         // time stopped: no physics
    };
    for (const Case& c : cases) {
        // A new world per case keeps unspent time from leaking into the next one. In the first
        // case a frame of 1/60 s is shorter than a physics step, so the remainder has to carry
        // over between frames to reach 50.
        World world;
        world.time.timeScale = c.timeScale;
        auto& counter = world.CreateObject("A").AddComponent<Counter>();
        test::StepFrames(world, c.frames, c.frame);
        EXPECT_EQ(counter.fixedSteps, c.expectedSteps)
            << "frame " << c.frame << " scale " << c.timeScale;
        // Update follows frames, not scaled time: it runs once per frame even at time scale 0.
        EXPECT_EQ(counter.updates, c.frames);
    }
}

TEST(Lifecycle, BuildScopeWakesEverythingTogetherInExecutionOrder) {
    // Created second but with a lower execution order than a plain Recorder, so that creation
    // order and execution order disagree.
    class Early : public Recorder {
    public:
        using Recorder::Recorder;
        int ExecutionOrder() const override { return -100; }
    };
    std::vector<std::string> log; // outlives the world, which logs OnDestroy
    World world;
    {
        // While this scope lives, added components stay asleep; they wake when it is destroyed at
        // the closing brace. Without it, "late" would wake first, inside its own AddComponent.
        World::BuildScope build(world);
        world.CreateObject("A").AddComponent<Recorder>(log, "late");
        world.CreateObject("B").AddComponent<Early>(log, "early");
        EXPECT_TRUE(log.empty());
    }
    // Waking goes component by component: Awake and OnEnable of one are both done before the next
    // one's Awake.
    EXPECT_EQ(log, (std::vector<std::string>{"early:Awake", "early:OnEnable", "late:Awake",
                                             "late:OnEnable"}));
    log.clear();
    // 0.001 s is far below the 0.02 s physics step, so no FixedUpdate appears in the log.
    world.Step(0.001f);
    // Frame hooks go pass by pass, unlike waking: one hook runs for both components before the
    // next hook begins.
    EXPECT_EQ(log,
              (std::vector<std::string>{"early:Start", "late:Start", "early:Update", "late:Update",
                                        "early:LateUpdate", "late:LateUpdate"}));
}

// Each frame's order is execution order, then creation, however the
// components arrived: newcomers of every order join the kept order, freed
// ones leave it, and components that use only some hooks (or none) neither
// shift the others nor lose the hooks they do use.
TEST(Lifecycle, LateArrivalsJoinTheOrderAndHooksLeftToTheBaseCostNothing) {
    // Logs its bare name on Update and takes its execution order from the constructor, so one
    // class can fill any place in the order.
    class Noter : public Component {
    public:
        Noter(std::vector<std::string>& log, std::string name, int order)
            : log(log), name(std::move(name)), order(order) {}
        int ExecutionOrder() const override { return order; }
        void Update() override { log.push_back(name); }

    private:
        std::vector<std::string>& log;
        std::string name;
        int order;
    };
    class LateOnly : public Component {
    public:
        int lateUpdates = 0;
        void LateUpdate() override { ++lateUpdates; }
    };
    std::vector<std::string> log;
    World world;
    // A bare Component that overrides no hook, created first so that it would shift the others if
    // it took up a place in the order.
    world.CreateObject("Idle").AddComponent<Component>();
    LateOnly& late = world.CreateObject("Late").AddComponent<LateOnly>();
    world.CreateObject("A").AddComponent<Noter>(log, "a0", 0);
    SceneObject& doomed = world.CreateObject("B");
    doomed.AddComponent<Noter>(log, "b5", 5);
    world.Step(0.001f);
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "b5"}));

    world.CreateObject("C").AddComponent<Noter>(log, "c5", 5);
    world.CreateObject("D").AddComponent<Noter>(log, "d-1", -1);
    world.CreateObject("E").AddComponent<Noter>(log, "e0", 0);
    log.clear();
    world.Step(0.001f);
    // Sorted by order, then creation: d at -1, then a before e at 0, then b before c at 5. The
    // newcomers are merged in among the old ones, not appended.
    EXPECT_EQ(log, (std::vector<std::string>{"d-1", "a0", "e0", "b5", "c5"}));

    world.Destroy(doomed);
    world.CreateObject("F").AddComponent<Noter>(log, "f0", 0);
    world.CreateObject("G").AddComponent<Noter>(log, "g9", 9);
    log.clear();
    world.Step(0.001f);
    // B was destroyed between frames, so b5 is missing already. f0 goes behind the older
    // components of order 0, and g9 comes last.
    EXPECT_EQ(log, (std::vector<std::string>{"d-1", "a0", "e0", "f0", "c5", "g9"}));
    EXPECT_EQ(late.lateUpdates, 3);

    // A component switched off and on again keeps its hooks.
    late.SetEnabled(false);
    // This step must not count: three earlier updates, none here and one after enabling make 4.
    world.Step(0.001f);
    late.SetEnabled(true);
    world.Step(0.001f);
    EXPECT_EQ(late.lateUpdates, 4);
}

// A component that was off when the others started starts once it is on.
TEST(Lifecycle, ComponentEnabledLaterStartsThen) {
    std::vector<std::string> log; // outlives the world, which logs OnDestroy
    World world;
    world.CreateObject("A").AddComponent<Counter>();
    Recorder& waiting = world.CreateObject("B").AddComponent<Recorder>(log, "b");
    waiting.SetEnabled(false);
    for (int i = 0; i < 3; ++i)
        world.Step(0.001f);
    // Drops the entries made while adding and disabling the component, so that only what enabling
    // sets off is compared.
    log.clear();
    waiting.SetEnabled(true);
    world.Step(0.001f);
    // OnEnable comes from SetEnabled; Start then runs in the next step, ahead of the first Update,
    // although the other component started frames earlier.
    EXPECT_EQ(log, (std::vector<std::string>{"b:OnEnable", "b:Start", "b:Update", "b:LateUpdate"}));
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    // Adds one Recorder to its own object from inside Update. The flag limits this to the first
    // frame; otherwise each frame would add another and spoil the second comparison.
    class Spawner : public Component {
    public:
        // A pointer because it is set after AddComponent has already built the component; a
        // reference would have to be bound in the constructor.
        std::vector<std::string>* log = nullptr;
        bool spawned = false;
        void Update() override {
            if (spawned) return;
            spawned = true;
            Object().AddComponent<Recorder>(*log, "new");
        }
    };
    std::vector<std::string> log; // outlives the world, which logs OnDestroy
    World world;
    world.CreateObject("A").AddComponent<Spawner>().log = &log;
    world.Step(0.001f);
    // The newcomer wakes within the frame, yet gets no LateUpdate in it, although that pass comes
    // after the Update that added it.
    EXPECT_EQ(log, (std::vector<std::string>{"new:Awake", "new:OnEnable"}));
    log.clear();
    world.Step(0.001f);
    EXPECT_EQ(log, (std::vector<std::string>{"new:Start", "new:Update", "new:LateUpdate"}));
}

TEST(Lifecycle, MessagesReachEveryHandlingComponent) {
    // Registers its handler in the constructor, so it can receive messages as soon as it exists.
    // The handler captures this and so is valid only as long as the component.
    class Listener : public Component {
    public:
        int received = 0;
        int lastValue = 0;
        Listener() {
            HandleMessage("GameEnd", [this](const std::any& value) {
                ++received;
                // Without a value lastValue stays as it was. The cast needs exactly an int and
                // throws std::bad_any_cast for any other held type, which is why the test sends a
                // plain 7.
                if (value.has_value()) lastValue = std::any_cast<int>(value);
            });
        }
    };
    class Deaf : public Component {};
    World world;
    SceneObject& object = world.CreateObject("Player");
    auto& a = object.AddComponent<Listener>();
    object.AddComponent<Deaf>();
    auto& b = object.AddComponent<Listener>();
    // The result tells whether a component handled the message. Deaf sits between the two
    // listeners to show that one without a handler does not stop delivery.
    EXPECT_TRUE(object.SendMessage("GameEnd", 7));
    EXPECT_FALSE(object.SendMessage("Nobody"));
    EXPECT_EQ(a.received, 1);
    EXPECT_EQ(b.received, 1);
    EXPECT_EQ(b.lastValue, 7);
    // The class is local to this test, but the text shows only its short name after the object's
    // name.
    EXPECT_EQ(a.ToString(), "Player (Listener)");
}

// Logs "name:Hook" like Recorder, runs at a chosen execution order and may
// act from its Start or Update.
class Scripted : public Component {
public:
    Scripted(std::vector<std::string>& log, std::string name, int order = 0)
        : log(log), name(std::move(name)), order(order) {}
    // Both callbacks are optional: calling an empty std::function throws, so the hooks test them
    // first. They run after the hook's own log entry, so whatever they set off is logged behind
    // it.
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    int ExecutionOrder() const override { return order; }
    void Awake() override { log.push_back(name + ":Awake"); }
    void Start() override {
        log.push_back(name + ":Start");
        if (onStart) onStart();
    }
    void Update() override {
        log.push_back(name + ":Update");
        if (onUpdate) onUpdate();
    }
    void OnDestroy() override { log.push_back(name + ":OnDestroy"); }

private:
    std::vector<std::string>& log;
    std::string name;
    int order;
};

using Log = std::vector<std::string>;

// A Start that activates an object wakes its components: those after the
// starter in the order start in the same pass, those before it next frame.
TEST(Lifecycle, ComponentsWokenByAStartStartInOrderFromThere) {
    Log log; // outlives the world, which logs OnDestroy
    World world;
    SceneObject& pool = world.CreateObject("Pool");
    // Deactivated before the components are added, so neither logs Awake until the starter acts.
    pool.SetActive(false);
    pool.AddComponent<Scripted>(log, "before", -5);
    pool.AddComponent<Scripted>(log, "after", 5);
    world.CreateObject("Starter").AddComponent<Scripted>(log, "starter").onStart = [&] {
        pool.SetActive(true);
    };
    world.Step(test::FrameStep);
    // The starter has order 0. When its Start wakes the pool, the start pass is already past -5
    // but not yet at 5, so "after" starts and updates in this frame while "before" does neither.
    EXPECT_EQ(log, (Log{"starter:Awake", "starter:Start", "before:Awake", "after:Awake",
                        "after:Start", "starter:Update", "after:Update"}));
    log.clear();
    world.Step(test::FrameStep);
    // "before" now starts and, having the lowest order, updates first; the others do not start
    // again.
    EXPECT_EQ(log, (Log{"before:Start", "before:Update", "starter:Update", "after:Update"}));
}

// Objects and single components destroyed in one frame, from the middle of
// the order, finish that frame; the rest keep their order in every list.
TEST(Lifecycle, DestroyingSeveralAtOnceKeepsTheRestInOrder) {
    Log log; // outlives the world, which logs OnDestroy
    World world;
    std::vector<SceneObject*> objects;
    // Repeated orders make ties that creation must break: o1 and o4 at -2, o2 and o5 at 0, o0 and
    // o3 at 3.
    const int orders[] = {3, -2, 0, 3, -2, 0};
    for (int i = 0; i < 6; ++i) {
        objects.push_back(&world.CreateObject("O" + std::to_string(i)));
        objects.back()->AddComponent<Scripted>(log, "o" + std::to_string(i), orders[i]);
    }
    Scripted& extra = objects[2]->AddComponent<Scripted>(log, "extra", 1);
    objects[2]->AddComponent<Scripted>(log, "kept", 1);
    // At -9 it runs ahead of all its victims, so their later Update entries prove that a destroy
    // does not cut the frame short.
    Scripted& killer = world.CreateObject("K").AddComponent<Scripted>(log, "killer", -9);
    world.Step(test::FrameStep);
    killer.onUpdate = [&] {
        world.Destroy(*objects[4]);
        world.Destroy(*objects[0]);
        world.Destroy(extra);
        killer.onUpdate = nullptr;
    };
    log.clear();
    world.Step(test::FrameStep);
    // The OnDestroy entries follow the last Update and come in the order the destroys were asked
    // for, not in execution order.
    EXPECT_EQ(log, (Log{"killer:Update", "o1:Update", "o4:Update", "o2:Update", "o5:Update",
                        "extra:Update", "kept:Update", "o0:Update", "o3:Update", "o4:OnDestroy",
                        "o0:OnDestroy", "extra:OnDestroy"}));
    log.clear();
    world.Step(test::FrameStep);
    EXPECT_EQ(log, (Log{"killer:Update", "o1:Update", "o2:Update", "o5:Update", "kept:Update",
                        "o3:Update"}));
    std::vector<std::string> found;
    for (const Scripted* s : world.FindObjectsOfType<Scripted>())
        found.push_back(s->Object().Name());
    // The search lists components by creation, not execution order. O2 appears twice: once for
    // "o2" from the loop and again for "kept", added after all six.
    EXPECT_EQ(found, (std::vector<std::string>{"O1", "O2", "O3", "O5", "O2", "K"}));
    EXPECT_EQ(objects[2]->Components().size(), 2u);
    // Seven objects were made, six in the loop and the killer's, and two of them were destroyed.
    EXPECT_EQ(world.Objects().size(), 5u);
}

} // namespace
} // namespace pombel

namespace pombel {
namespace {

class LateSystem : public System {
public:
    int updates = 0;
    void Update(World&) override { ++updates; }
};

// Adds a system while systems are being updated. It asks again in each frame, so from the second
// on it must get the existing LateSystem and not a new one.
class SystemAdder : public System {
public:
    void Update(World& world) override { world.GetOrAddSystem<LateSystem>(); }
};

TEST(Lifecycle, SystemAddedWhileSystemsRunJoinsNextFrame) {
    World world;
    world.AddSystem<SystemAdder>();
    world.Step(test::FrameStep);
    ASSERT_NE(world.GetSystem<LateSystem>(), nullptr);
    // The system exists right after the frame that added it but has not been run by it.
    EXPECT_EQ(world.GetSystem<LateSystem>()->updates, 0);
    world.Step(test::FrameStep);
    EXPECT_EQ(world.GetSystem<LateSystem>()->updates, 1);
}

} // namespace
} // namespace pombel
