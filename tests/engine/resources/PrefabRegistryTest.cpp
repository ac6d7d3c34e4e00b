/*
 * Registers builder functions as named prefabs, instantiates them and checks what is built, where
 * it lands and when its components wake. Before each test the fixture registers "Monster": a root
 * with a "body" part and a "Head" child with a "head" part. Every Part appends to the fixture's
 * trace when it wakes and when it is enabled, so order and timing can be read off that list
 * afterwards.
 */
#include "engine/resources/PrefabRegistry.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

using Trace = std::vector<std::string>;

// Records its Awake and what it could see of its template at that moment.
class Part : public Component {
public:
    Part(Trace* trace, std::string label, int order = 0)
        : trace(trace), label(std::move(label)), order(order) {}
    int ExecutionOrder() const override { return order; }
    void Awake() override {
        awake = true;
        // Climbs to the root and counts the parts in the whole hierarchy, not just on this object.
        // If parts woke as they were added, the body would record 1, since the head does not exist
        // yet; the deferred wake gives 2.
        const int parts =
            static_cast<int>(GetTransform().Root().Object().GetComponentsInChildren<Part>().size());
        trace->push_back(label + " awake, sees " + std::to_string(parts));
    }
    void OnEnable() override { trace->push_back(label + " enabled"); }

    // Public so that a builder can look at it right after AddComponent.
    bool awake = false;

private:
    // Not owned: points at the fixture's list, which has to outlive any call to Awake or OnEnable.
    Trace* trace;
    std::string label;
    int order;
};

class PrefabRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefabs(world).Register("Monster", [this](SceneObject& root) {
            Part& body = root.AddComponent<Part>(&trace, "body");
            EXPECT_FALSE(body.awake) << "nothing wakes while the template is built";
            SceneObject& head = world.CreateObject("Head", &root.GetTransform());
            head.AddComponent<Part>(&trace, "head", -1); // runs first
            head.GetTransform().SetLocalPosition({0, 2, 0});
        });
    }

    // Members are destroyed in reverse order, so the trace goes before the world and the parts in
    // it. Part must therefore not write to the trace during teardown.
    World world;
    Trace trace;
};

TEST_F(PrefabRegistryTest, InstantiateBuildsTheTemplateAndWakesItTogether) {
    const Ref<SceneObject> monster = Prefabs(world).Instantiate(world, "Monster");
    ASSERT_TRUE(monster);
    EXPECT_EQ(monster->Name(), "Monster");
    ASSERT_EQ(monster->GetTransform().ChildCount(), 1u);
    EXPECT_EQ(monster->GetTransform().Child(0).Object().Name(), "Head");
    // Every part existed before any woke; they wake in execution order.
    EXPECT_EQ(trace,
              (Trace{"head awake, sees 2", "head enabled", "body awake, sees 2", "body enabled"}));
}

TEST_F(PrefabRegistryTest, TemplatesNestAndWakeWithTheOutermost) {
    Prefabs(world).Register("Rider", [this](SceneObject& root) {
        root.AddComponent<Part>(&trace, "rider");
        // Runs inside the outer builder, so the Monster is complete when this returns but must
        // stay asleep until the Rider is finished too.
        Prefabs(world).Instantiate(world, "Monster", &root.GetTransform());
        EXPECT_TRUE(trace.empty());
    });
    ASSERT_TRUE(Prefabs(world).Instantiate(world, "Rider"));
    // Three parts (rider, body, head) leave two entries each. The head still comes first through
    // its order of -1, and it sees 3 because its root is now the Rider.
    EXPECT_EQ(trace.size(), 6u);
    EXPECT_EQ(trace.front(), "head awake, sees 3");
}

TEST_F(PrefabRegistryTest, RootGoesUnderTheParentInItsScene) {
    world.Scenes().Register("Arena", [](Scene&) {});
    world.Scenes().Register("Menu", [](Scene&) {});
    world.Scenes().Load("Arena");
    // The parent's scene and the active scene must differ, or the test could not tell which of
    // them decides where the root goes.
    world.Scenes().Load("Menu", LoadMode::Additive); // Arena stays active
    Scene& menu = *world.Scenes().Find("Menu");
    SceneObject& holder = world.CreateObject(menu, "Holder");

    const Ref<SceneObject> child =
        Prefabs(world).Instantiate(world, "Monster", &holder.GetTransform());
    ASSERT_TRUE(child);
    EXPECT_EQ(child->GetTransform().Parent(), &holder.GetTransform());
    EXPECT_EQ(&child->GetScene(), &menu);

    // Without a parent the root falls back to the active scene.
    const Ref<SceneObject> loose = Prefabs(world).Instantiate(world, "Monster");
    ASSERT_TRUE(loose);
    EXPECT_EQ(loose->GetScene().Name(), "Arena");
}

TEST_F(PrefabRegistryTest, PositionAndRotationPlaceTheRootInWorldSpace) {
    SceneObject& holder = world.CreateObject("Holder");
    holder.GetTransform().SetPosition({10, 0, 0});
    const glm::quat turn = Transform::FromEuler({0, 90, 0});
    Prefabs(world).Register("Offset", [](SceneObject& root) {
        root.GetTransform().SetLocalPosition({5, 5, 5}); // the template's own pose loses
    });
    const Ref<SceneObject> placed = Prefabs(world).Instantiate(world, "Offset", glm::vec3{1, 2, 3},
                                                               turn, &holder.GetTransform());
    ASSERT_TRUE(placed);
    const glm::vec3 p = placed->GetTransform().Position();
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    EXPECT_NEAR(p.z, 3.0f, 1e-5f);
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(placed->GetTransform().Rotation(), turn)), 1.0f, 1e-5f);
    // The position was given in world space: under a parent at x = 10, world x = 1 becomes local 1
    // - 10 = -9.
    EXPECT_NEAR(placed->GetTransform().LocalPosition().x, -9.0f, 1e-5f);
}

TEST_F(PrefabRegistryTest, UnknownIdLogsItsNameAndGivesAnEmptyRef) {
    LogCapture log;
    // Taken before the call to show that a failed lookup leaves no empty root behind.
    const size_t before = world.Objects().size();
    EXPECT_FALSE(Prefabs(world).Instantiate(world, "Dragon"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "'Dragon'"));
    EXPECT_EQ(world.Objects().size(), before);
}

TEST_F(PrefabRegistryTest, DuplicateRegistrationKeepsTheFirst) {
    LogCapture log;
    bool secondRan = false;
    EXPECT_FALSE(Prefabs(world).Register("Monster", [&](SceneObject&) { secondRan = true; }));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "'Monster' is already registered"));
    // An empty id and an empty builder are refused as well, so the list of ids below still holds
    // just the Monster.
    EXPECT_FALSE(Prefabs(world).Register("", [](SceneObject&) {}));
    EXPECT_FALSE(Prefabs(world).Register("Empty", PrefabBuilder{}));
    EXPECT_EQ(Prefabs(world).Ids(), std::vector<std::string>{"Monster"});
    ASSERT_TRUE(Prefabs(world).Instantiate(world, "Monster"));
    EXPECT_FALSE(secondRan);
    // Two parts with two entries each: the first builder is the one that ran.
    EXPECT_EQ(trace.size(), 4u);
}

TEST_F(PrefabRegistryTest, ThrowingBuilderLeavesNothingAwake) {
    Prefabs(world).Register("Broken", [this](SceneObject& root) {
        // Added before the throw, so there is a half-built object with a sleeping component to get
        // rid of.
        root.AddComponent<Part>(&trace, "half");
        throw std::runtime_error("missing mesh");
    });
    LogCapture log;
    EXPECT_FALSE(Prefabs(world).Instantiate(world, "Broken"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "'Broken' failed to build: missing mesh"));
    // Runs a frame so that any wake still pending for the half-built object would show up in the
    // trace.
    test::StepFrames(world, 1);
    EXPECT_TRUE(trace.empty());
    for (const auto& object : world.Objects())
        EXPECT_NE(object->Name(), "Broken");
}

TEST_F(PrefabRegistryTest, EachWorldHasItsOwnRegistry) {
    World other;
    EXPECT_TRUE(Prefabs(world).Has("Monster"));
    // Registration went into the fixture's world, and a second world must not see it.
    EXPECT_FALSE(Prefabs(other).Has("Monster"));
}

} // namespace
} // namespace pombel
