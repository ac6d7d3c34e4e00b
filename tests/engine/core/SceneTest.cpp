/*
 * Checks how scenes are registered, loaded, unloaded and searched. Each scene is a builder
 * function under a name, which the scene manager runs on loading. Between frames a plain load is
 * finished when the call returns, but one asked for during a frame waits for its end, and async
 * loads complete in a later step. The tests also follow objects that survive a load, the choice of
 * the active scene, and requests for a scene that is already pending.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

// Counts its Awake calls, so a test can tell that a loaded object was woken exactly once.
class Marker : public Component {
public:
    int awakeCalls = 0;
    void Awake() override { ++awakeCalls; }
};

class Loader : public Component {
public:
    std::string target;
    void Update() override {
        if (target.empty()) return;
        // Called inside a frame, so the load is put off and this component still exists when the
        // next line clears target. Clearing it makes the request happen once.
        GetWorld().Scenes().Load(target);
        target.clear();
    }
};

// Adds "Forest" when it wakes unless someone already asked for it.
class ArenaAdder : public Component {
public:
    void Awake() override {
        SceneManager& scenes = GetWorld().Scenes();
        if (!scenes.IsOpenOrLoading("Forest")) scenes.Load("Forest", LoadMode::Additive);
    }
};

// Three small scenes: each holds one object named after it with a Marker.
class SceneFixture : public ::testing::Test {
protected:
    // Only registers the builders. Nothing is open until a test loads a scene.
    void SetUp() override {
        for (const char* name : {"Menu", "Main", "Forest"}) {
            world.Scenes().Register(name, [name](Scene& scene) {
                SceneObject& o = scene.CreateObject(std::string(name) + "Object");
                o.SetTag(name);
                o.AddComponent<Marker>();
            });
        }
    }
    World world;
};

TEST_F(SceneFixture, SingleLoadReplacesEverythingButSurvivors) {
    world.Scenes().Load("Menu");
    SceneObject& keeper = world.CreateObject("Keeper");
    world.Scenes().DontDestroyOnLoad(keeper);
    // Held as a Ref because it turns false once the object is destroyed, which a raw pointer could
    // not show.
    Ref<SceneObject> menuObject(world.Find("MenuObject"));
    ASSERT_TRUE(menuObject);

    world.Scenes().Load("Main");
    EXPECT_FALSE(menuObject);
    EXPECT_NE(world.Find("Keeper"), nullptr);
    EXPECT_NE(world.Find("MainObject"), nullptr);
    // The scene that holds Keeper is not counted among the open ones, so only Main is left.
    ASSERT_EQ(world.Scenes().OpenScenes().size(), 1u);
    EXPECT_EQ(world.Scenes().ActiveScene()->Name(), "Main");
    EXPECT_EQ(keeper.GetScene().Name(), SceneManager::SurvivorSceneName);
}

TEST_F(SceneFixture, AdditiveLoadKeepsOpenScenesAndActiveScene) {
    world.Scenes().Load("Main");
    world.Scenes().Load("Forest", LoadMode::Additive);
    EXPECT_EQ(world.Scenes().OpenScenes().size(), 2u);
    EXPECT_EQ(world.Scenes().ActiveScene()->Name(), "Main");
    EXPECT_TRUE(world.Scenes().SetActiveScene("Forest"));
    // New objects go into the active scene, which is now Forest although Main was loaded first.
    EXPECT_EQ(&world.CreateObject("New").GetScene(), world.Scenes().Find("Forest"));
}

TEST_F(SceneFixture, LoadDuringAFrameWaitsForTheFrameToEnd) {
    world.Scenes().Load("Menu");
    auto& loader = world.Find("MenuObject")->AddComponent<Loader>();
    loader.target = "Main";
    Ref<Loader> loaderRef(loader);
    world.Step(test::FrameStep); // Start
    world.Step(test::FrameStep); // Update asks; the caller finishes its frame
    EXPECT_FALSE(loaderRef);
    ASSERT_NE(world.Find("MainObject"), nullptr);
    // The object was built at the end of a frame and still got Awake once, neither skipped nor
    // repeated.
    EXPECT_EQ(world.Find("MainObject")->GetComponent<Marker>()->awakeCalls, 1);
}

TEST_F(SceneFixture, AsyncLoadCompletesOnALaterFrameThenCallsBack) {
    world.Scenes().Load("Menu");
    int callbacks = 0;
    // The callback refers to local variables, so it has to run before the test ends; the step
    // below sees to that.
    AsyncHandle op = world.Scenes().LoadAsync("Forest", LoadMode::Additive, [&] {
        ++callbacks;
        EXPECT_NE(world.Find("ForestObject"), nullptr); // built before the callback
    });
    ASSERT_TRUE(op);
    // Nothing is built inside the call itself, even between frames.
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(world.Find("ForestObject"), nullptr);
    world.Step(test::FrameStep);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(callbacks, 1);
    EXPECT_NE(world.Find("MenuObject"), nullptr);

    // Completion counts frames, not time: it also completes at time scale 0.
    world.time.timeScale = 0.0f;
    AsyncHandle unload = world.Scenes().UnloadAsync("Forest", [&] { ++callbacks; });
    world.Step(test::FrameStep);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(world.Find("ForestObject"), nullptr);
    EXPECT_EQ(world.Scenes().OpenScenes().size(), 1u);
}

TEST_F(SceneFixture, AsyncLoadAskedInsideAFrameCompletesOnTheNextFrame) {
    // Keeps the handle, which both prevents a second request and lets the test watch the progress.
    class AsyncAsker : public Component {
    public:
        AsyncHandle op;
        void Update() override {
            if (!op) op = GetWorld().Scenes().LoadAsync("Forest", LoadMode::Additive);
        }
    };
    world.Scenes().Load("Main");
    auto& asker = world.Find("MainObject")->AddComponent<AsyncAsker>();
    world.Step(test::FrameStep); // starts and asks
    ASSERT_TRUE(asker.op);
    // The frame that makes the request does not complete it; that takes one more step.
    EXPECT_FALSE(asker.op->IsDone());
    world.Step(test::FrameStep);
    EXPECT_TRUE(asker.op->IsDone());
}

TEST_F(SceneFixture, UnknownScenesAreReportedNotLoaded) {
    // Created before the loads so that it catches the error they log.
    LogCapture log;
    EXPECT_FALSE(world.Scenes().Load("Nowhere"));
    // An unknown name gives a null handle, so callers have to test it before use.
    EXPECT_EQ(world.Scenes().LoadAsync("Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Scene 'Nowhere' cannot be loaded: no such scene is registered."));
    EXPECT_TRUE(world.Scenes().OpenScenes().empty());
}

TEST_F(SceneFixture, FindsByTypeInCreationOrderAcrossScenes) {
    world.Scenes().Load("Main");
    world.Scenes().Load("Forest", LoadMode::Additive);
    world.Scenes().Load("Menu", LoadMode::Additive);
    SceneObject& hidden = world.CreateObject("Hidden");
    hidden.AddComponent<Marker>();
    hidden.SetActive(false);

    std::vector<std::string> names;
    for (Marker* m : world.FindObjectsOfType<Marker>())
        names.push_back(m->Object().Name());
    // The order is that of loading, not of registration, where Menu came first. Hidden is inactive
    // and only counts in the query below, which makes 4.
    EXPECT_EQ(names, (std::vector<std::string>{"MainObject", "ForestObject", "MenuObject"}));
    EXPECT_EQ(world.FindObjectsOfType<Marker>(true).size(), 4u);
    EXPECT_EQ(world.FindWithTag("Forest")->Name(), "ForestObject");
    EXPECT_EQ(world.FindObjectsWithTag("Nothing").size(), 0u);
}

// Two callers that both want an arena added over a round load it once:
// whoever comes second sees the first one's load waiting.
TEST_F(SceneFixture, AScenePendingOrOpenIsNotLoadedTwice) {
    world.Scenes().Register("Round", [](Scene& scene) {
        scene.CreateObject("RoundObject").AddComponent<ArenaAdder>();
    });
    // Counts the open scenes named Forest. More than one would mean it was loaded twice.
    auto forests = [&] {
        size_t count = 0;
        for (Scene* scene : world.Scenes().OpenScenes())
            count += scene->Name() == "Forest";
        return count;
    };
    EXPECT_FALSE(world.Scenes().IsOpenOrLoading("Forest"));
    world.Scenes().LoadAsync("Round", LoadMode::Single);
    // Forest is already waiting when Round's ArenaAdder wakes, so the adder finds it pending and
    // asks for nothing.
    world.Scenes().LoadAsync("Forest", LoadMode::Additive);
    EXPECT_TRUE(world.Scenes().IsOpenOrLoading("Forest"));
    test::StepFrames(world, 3);
    EXPECT_EQ(forests(), 1u);

    // A single load also closes the Forest that was open. The adder must not take that one for
    // open, or no arena would be left; the steps below give its own load time to finish.
    world.Scenes().Load("Round"); // alone: it adds the arena itself
    test::StepFrames(world, 2);
    EXPECT_EQ(forests(), 1u);
    EXPECT_TRUE(world.Scenes().IsOpenOrLoading("Forest"));
}

} // namespace
} // namespace pombel
