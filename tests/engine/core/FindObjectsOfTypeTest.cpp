#include "engine/core/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

class Marker : public Component {};
// Never added to an object here, so a query for it has to give an empty list and a null single
// result.
class Plain : public Component {};

// An interface mixed in after the component base, so that the interface
// pointer differs from the component pointer.
class Listener {
public:
    virtual ~Listener() = default;
    virtual void Hear(int value) = 0;
    int heard = 0;
};

// The Listener part lies behind the Component part, so a query for Listener has to hand out an
// adjusted pointer, not the component's own address.
class Ears : public Component, public Listener {
public:
    void Hear(int value) override { heard += value; }
};

// Derives from Marker: found as a Marker too.
class LoudMarker : public Marker, public Listener {
public:
    void Hear(int value) override { heard += 10 * value; }
};

// Final types are matched by their exact type on an object: a final type
// that derives from another component or mixes in an interface after the
// component base.
class FinalMarker final : public Marker {};
class FinalEars final : public Component, public Listener {
public:
    void Hear(int value) override { heard += value; }
};

// Runs the query for T and returns the name of each result's object, in query order. An object
// with two matching components appears twice, as "A" does in the first test.
template <typename T> std::vector<std::string> Names(const World& world, bool inactive = false) {
    std::vector<std::string> names;
    for (T* found : world.FindObjectsOfType<T>(inactive)) {
        // The choice is made at compile time because Listener has no Object(); with a plain if,
        // the branch for components would not compile for it.
        if constexpr (std::is_base_of_v<Component, T>) {
            names.push_back(found->Object().Name());
        } else {
            // A cast across from the interface to its sibling base. It works because Listener is
            // polymorphic, and it relies on each listener in these tests also being a Component,
            // since a null result would be dereferenced here.
            names.push_back(dynamic_cast<Component*>(found)->Object().Name());
        }
    }
    return names;
}

using Strings = std::vector<std::string>;

// The lists per type are made on a type's first query, so each behaviour is
// checked with the list made before the change and, for a type never asked
// about, made after it.
TEST(FindObjectsOfType, KeepCreationOrderAsComponentsJoinAfterTheFirstQuery) {
    World world;
    SceneObject& a = world.CreateObject("A");
    a.AddComponent<Marker>();
    world.CreateObject("B").AddComponent<Marker>();
    // The first query for Marker. The two components added below have to join the list this call
    // made.
    EXPECT_EQ(Names<Marker>(world), (Strings{"A", "B"}));

    world.CreateObject("C").AddComponent<LoudMarker>();
    a.AddComponent<Marker>(); // a later component on an earlier object comes later
    EXPECT_EQ(Names<Marker>(world), (Strings{"A", "B", "C", "A"}));
    // Object A now holds two Markers. GetComponent and the world query agree on the one added
    // first.
    EXPECT_EQ(world.FindObjectOfType<Marker>(), a.GetComponent<Marker>());
    EXPECT_EQ(Names<Plain>(world), Strings{});
    EXPECT_EQ(world.FindObjectOfType<Plain>(), nullptr);
}

TEST(FindObjectsOfType, InterfacesAndBaseClassesAreFoundAsThemselves) {
    World world;
    world.CreateObject("Marker").AddComponent<Marker>();
    Ears& ears = world.CreateObject("Ears").AddComponent<Ears>();
    LoudMarker& loud = world.CreateObject("Loud").AddComponent<LoudMarker>();
    // Listener is first asked about when all three components exist. "Marker" is left out because
    // it has no Listener part.
    EXPECT_EQ(Names<Listener>(world), (Strings{"Ears", "Loud"}));
    for (Listener* listener : world.FindObjectsOfType<Listener>())
        listener->Hear(1);
    // Hear(1) adds 1 in Ears and 10 * 1 in LoudMarker. The right sums also show that the interface
    // pointers were adjusted correctly.
    EXPECT_EQ(ears.heard, 1);
    EXPECT_EQ(loud.heard, 10);
    EXPECT_EQ(world.FindObjectOfType<Listener>(), static_cast<Listener*>(&ears));
    EXPECT_EQ(Names<Marker>(world), (Strings{"Marker", "Loud"}));
    // Component is a base of all three, so the query returns everything in creation order,
    // whatever the concrete class.
    EXPECT_EQ(Names<Component>(world), (Strings{"Marker", "Ears", "Loud"}));
}

TEST(FindObjectsOfType, InactiveObjectsOnlyWhenAskedAndDisabledComponentsAlways) {
    World world;
    SceneObject& parent = world.CreateObject("Parent");
    SceneObject& child = world.CreateObject("Child", &parent.GetTransform());
    child.AddComponent<Marker>();
    // Only the component is disabled and its object stays active, so the default query still
    // returns it.
    world.CreateObject("Off").AddComponent<Marker>().SetEnabled(false);
    EXPECT_EQ(Names<Marker>(world), (Strings{"Child", "Off"}));

    // Child's own active state is not touched. It drops out of the default query because its
    // parent is inactive.
    parent.SetActive(false);
    EXPECT_EQ(Names<Marker>(world), (Strings{"Off"}));
    EXPECT_EQ(Names<Marker>(world, true), (Strings{"Child", "Off"}));
    // Makes the Ears list while it is empty. The Ears added next must enter it even though its
    // object is inactive at that moment.
    EXPECT_EQ(Names<Ears>(world, true), Strings{});
    child.AddComponent<Ears>();
    EXPECT_EQ(Names<Listener>(world), Strings{});
    EXPECT_EQ(Names<Listener>(world, true), (Strings{"Child"}));
    EXPECT_EQ(world.FindObjectOfType<Ears>(), nullptr);
    EXPECT_NE(world.FindObjectOfType<Ears>(true), nullptr);

    // Nothing is added or removed here, yet Child shows up again, so activity is judged at the
    // time of the query.
    parent.SetActive(true);
    EXPECT_EQ(Names<Listener>(world), (Strings{"Child"}));
}

TEST(FindObjectsOfType, DestroyedComponentsAreSkippedAtOnceAndForgottenWhenFreed) {
    World world;
    SceneObject& a = world.CreateObject("A");
    Marker& doomed = a.AddComponent<Marker>();
    SceneObject& b = world.CreateObject("B");
    b.AddComponent<Marker>();
    world.CreateObject("BChild", &b.GetTransform()).AddComponent<Ears>();
    SceneObject& later = world.CreateObject("Later");
    later.AddComponent<Marker>();
    EXPECT_EQ(Names<Marker>(world), (Strings{"A", "B", "Later"}));
    EXPECT_EQ(Names<Listener>(world), (Strings{"BChild"}));

    // Destroys the component alone. Object A lives on and receives a new Marker further down.
    doomed.Destroy();
    b.Destroy(); // takes its child at the end of the frame
    later.Destroy(0.5f);
    EXPECT_THAT(Names<Marker>(world), ::testing::Not(::testing::Contains("A")));
    // A's destroyed Marker is passed over at once, while the one on b is still returned although
    // b's own destroy has been asked for. It goes only with the step below.
    EXPECT_EQ(world.FindObjectOfType<Marker>(true), b.GetComponent<Marker>());

    world.Step(test::FrameStep);                         // freed
    EXPECT_EQ(Names<Marker>(world), (Strings{"Later"})); // a delay waits
    EXPECT_EQ(Names<Listener>(world, true), Strings{});
    EXPECT_EQ(Names<Ears>(world, true), Strings{}); // first asked once they are gone
    // The new Marker on A is younger than the one on Later, so it is listed after it although A is
    // the older object.
    a.AddComponent<Marker>();
    EXPECT_EQ(Names<Marker>(world), (Strings{"Later", "A"}));
    test::StepSeconds(world, 0.5f);
    EXPECT_EQ(Names<Marker>(world), (Strings{"A"}));
}

// Objects made and destroyed by components in the middle of a frame are seen
// by the rest of that frame as they are: new ones found, destroyed ones not.
TEST(FindObjectsOfType, ChangesDuringAFrameShowAtOnce) {
    // Does nothing until victim is set. Then, within a single Update, it adds a listener, destroys
    // the victim's Marker and queries, so seenInUpdate shows the state right after the change.
    class Changer : public Component {
    public:
        Ref<SceneObject> victim;
        Strings seenInUpdate;
        void Update() override {
            if (!victim) return;
            GetWorld().CreateObject("Spawned").AddComponent<Ears>();
            victim->GetComponent<Marker>()->Destroy();
            seenInUpdate = Names<Marker>(GetWorld());
        }
    };
    // Queries in LateUpdate, which comes after the Update hooks of the frame, so it sees what
    // Changer did whichever of the two was created first.
    class Watcher : public Component {
    public:
        Strings listeners;
        Strings markers;
        void LateUpdate() override {
            listeners = Names<Listener>(GetWorld());
            markers = Names<Marker>(GetWorld());
        }
    };
    World world;
    SceneObject& victim = world.CreateObject("Victim");
    victim.AddComponent<Marker>();
    world.CreateObject("Keeper").AddComponent<Marker>();
    // Both lists are made before the frame, the one for Listener while empty, so the frame has to
    // update lists that already exist.
    EXPECT_EQ(Names<Marker>(world), (Strings{"Victim", "Keeper"}));
    EXPECT_EQ(Names<Listener>(world), Strings{});
    auto& changer = world.CreateObject("Changer").AddComponent<Changer>();
    changer.victim = Ref<SceneObject>(victim);
    auto& watcher = world.CreateObject("Watcher").AddComponent<Watcher>();

    world.Step(test::FrameStep);
    EXPECT_EQ(changer.seenInUpdate, (Strings{"Keeper"}));
    EXPECT_EQ(watcher.markers, (Strings{"Keeper"}));
    EXPECT_EQ(watcher.listeners, (Strings{"Spawned"}));
    EXPECT_EQ(Names<Marker>(world), (Strings{"Keeper"}));
}

TEST(FindObjectsOfType, FollowSceneLoadsAndKeepSurvivors) {
    World world;
    for (const char* name : {"Menu", "Main", "Forest"}) {
        // The builder runs at each load of the scene, long after this loop. Capturing the pointer
        // by value is enough because it points to a string literal.
        world.Scenes().Register(name, [name](Scene& scene) {
            scene.CreateObject(std::string(name) + "Object").AddComponent<Marker>();
            scene.CreateObject(std::string(name) + "Ears").AddComponent<Ears>();
        });
    }
    world.Scenes().Load("Menu");
    SceneObject& keeper = world.CreateObject("Keeper");
    keeper.AddComponent<Marker>();
    world.Scenes().DontDestroyOnLoad(keeper);
    EXPECT_EQ(Names<Marker>(world), (Strings{"MenuObject", "Keeper"}));

    // Without a mode the load replaces what is open. MenuObject goes, and Keeper comes before
    // MainObject because it is older.
    world.Scenes().Load("Main");
    EXPECT_EQ(Names<Marker>(world), (Strings{"Keeper", "MainObject"}));
    EXPECT_EQ(Names<Listener>(world), (Strings{"MainEars"}));
    world.Scenes().Load("Forest", LoadMode::Additive);
    EXPECT_EQ(Names<Marker>(world), (Strings{"Keeper", "MainObject", "ForestObject"}));

    // A load asked during a frame takes effect at its end.
    world.Scenes().LoadAsync("Menu");
    world.Step(test::FrameStep);
    EXPECT_EQ(Names<Marker>(world), (Strings{"Keeper", "MenuObject"}));
    // Ears is first asked about here, after several loads, so its list must hold only what is
    // alive now and none of the unloaded scenes' components.
    EXPECT_EQ(Names<Ears>(world), (Strings{"MenuEars"}));
}

// On one object: a final type is found as itself and as its base, never in
// place of another type, and a copy being destroyed is skipped at once.
TEST(FindObjectsOfType, FinalTypesOnAnObjectAreFoundAsThemselvesAndAsTheirBases) {
    World world;
    SceneObject& object = world.CreateObject("O");
    Marker& marker = object.AddComponent<Marker>();
    FinalMarker& leaving = object.AddComponent<FinalMarker>();
    FinalEars& ears = object.AddComponent<FinalEars>();
    FinalMarker& staying = object.AddComponent<FinalMarker>();
    EXPECT_EQ(object.GetComponent<FinalMarker>(), &leaving);
    EXPECT_EQ(object.GetComponent<Marker>(), &marker);
    EXPECT_EQ(object.GetComponents<Marker>(), (std::vector<Marker*>{&marker, &leaving, &staying}));

    world.Destroy(leaving);
    EXPECT_EQ(object.GetComponent<FinalMarker>(), &staying);
    EXPECT_EQ(object.GetComponents<FinalMarker>(), std::vector<FinalMarker*>{&staying});

    FinalEars* found = object.GetComponent<FinalEars>();
    ASSERT_EQ(found, &ears);
    found->Hear(3); // the pointer is the whole object, not the component part alone
    EXPECT_EQ(ears.heard, 3);
    EXPECT_EQ(world.CreateObject("Empty").GetComponent<FinalEars>(), nullptr);
}

} // namespace
} // namespace pombel
