#include "app/Autopilot.h"

#include "app/AppOptions.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/NullWindow.h"
#include "engine/platform/Platform.h"
#include "game/common/GameTags.h"
#include "game/fighters/ThirdPersonUserControl.h"
#include "game/game_state/GameManager.h"
#include "tests/support/GameFixture.h"

namespace pombel {
namespace {

// The player's drag control alone at the origin, a game state, a headless
// window, and whatever stands around.
class AutopilotTest : public test::GameFixture {
protected:
    AutopilotTest() {
        World& world = GetWorld();
        world.AddSystem<Platform>(window);
        game = &world.CreateObject("Game").AddComponent<GameManager>();
        control = &world.CreateObject("Player").AddComponent<ThirdPersonUserControl>();
        input.SetPointerEventListener([this](const PointerEvent& e) { heard.push_back(e); });
    }
    ~AutopilotTest() override { world.reset(); } // the platform borrows the window

    // An agent on a named physics layer, as a monster (or a bot) stands.
    SceneObject& Agent(const char* layer, glm::vec3 position) {
        SceneObject& object = GetWorld().CreateObject("Agent");
        object.SetLayer(Physics(GetWorld()).Layers().Define(layer));
        object.AddComponent<NavAgent>();
        object.GetTransform().SetPosition(position);
        return object;
    }
    void StartRound() {
        game->GameStart();
        control->GameStart();
    }
    // One frame as the autoplay runs it: the autopilot, then poll and step.
    void Frame() {
        autopilot.Drive(GetWorld(), window);
        window.PollEvents();
        GetWorld().Step(HeadlessFrameStep);
    }
    int Heard(PointerEvent::Phase phase) const {
        return static_cast<int>(std::count_if(heard.begin(), heard.end(),
                                              [phase](const auto& e) { return e.phase == phase; }));
    }

    NullWindow window{{540, 960}};
    Input& input = window.GetInput();
    Autopilot autopilot{7};
    GameManager* game = nullptr;
    ThirdPersonUserControl* control = nullptr;
    std::vector<PointerEvent> heard;
};

struct AimCase {
    const char* name;
    glm::vec3 monster; // world position; the player stands at the origin
    glm::vec2 move;    // the drag control's move, full speed
};

void PrintTo(const AimCase& c, std::ostream* out) {
    *out << c.name;
}

class AimTowardTheMonster : public AutopilotTest, public ::testing::WithParamInterface<AimCase> {};

// Through the real path: the press in the middle of the screen, the held
// pointer off toward the monster, the drag control's move from it. Screen
// up (pixels counting up from the bottom) is world +z.
TEST_P(AimTowardTheMonster, DragsTheWayTheMonsterStandsAtFullSpeed) {
    Agent(Layers::Slime, GetParam().monster);
    StartRound();
    Frame();
    const Pointer* finger = input.FindPointer(Input::MousePointerId);
    ASSERT_NE(finger, nullptr);
    EXPECT_TRUE(finger->held);
    EXPECT_EQ(finger->pressPosition, glm::vec2(270, 480));
    EXPECT_NEAR(control->moveDelta.x, GetParam().move.x, 1e-5f);
    EXPECT_NEAR(control->moveDelta.y, GetParam().move.y, 1e-5f);
    EXPECT_NEAR(glm::length(control->moveDelta), 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Directions, AimTowardTheMonster,
                         ::testing::Values(AimCase{"Ahead", {0, 0, 5}, {0, 1}},
                                           AimCase{"Behind", {0, 0, -2}, {0, -1}},
                                           AimCase{"Right", {3, 0, 0}, {1, 0}},
                                           AimCase{"LeftAhead", {-3, 0, 4}, {-0.6f, 0.8f}},
                                           AimCase{"HighUpCountsFlat", {0, 9, 2}, {0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Monsters are active agents on "Slime": not a bot's agent, not a hidden
// monster, not a body on "Slime" without an agent.
TEST_F(AutopilotTest, TheNearestMonsterIsAnActiveAgentOnTheSlimeLayer) {
    EXPECT_EQ(Autopilot::NearestMonster(GetWorld(), {0, 0}), std::nullopt);
    Agent(Layers::Slime, {6, 0, 0});
    Agent(Layers::Slime, {0, 0, 5});
    Agent(Layers::Character, {1, 0, 0});
    Agent(Layers::Slime, {0, 0, 2}).SetActive(false);
    SceneObject& body = GetWorld().CreateObject("Body");
    body.SetLayer(Physics(GetWorld()).Layers().NameToLayer(Layers::Slime));
    body.GetTransform().SetPosition({0, 0, 1});
    EXPECT_EQ(Autopilot::NearestMonster(GetWorld(), {0, 0}), glm::vec2(0, 5));
    EXPECT_EQ(Autopilot::NearestMonster(GetWorld(), {5, 0}), glm::vec2(6, 0));
}

// Like a player: nothing before the round, re-aimed while it runs, lifted
// and pressed again now and then, and let go when the round ends.
TEST_F(AutopilotTest, PressesOnlyWhileTheRoundRunsAndLiftsNowAndThen) {
    SceneObject& monster = Agent(Layers::Slime, {0, 0, 5});
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_TRUE(heard.empty());

    StartRound();
    Frame();
    monster.GetTransform().SetPosition({5, 0, 0}); // it went round the player
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_NEAR(control->moveDelta.x, 1.0f, 1e-5f);

    for (int i = 0; i < 20 * 60; ++i)
        Frame();
    EXPECT_GE(Heard(PointerEvent::Phase::Down), 4);
    const int stillHeld = input.GetPointer() ? 1 : 0;
    EXPECT_EQ(Heard(PointerEvent::Phase::Up), Heard(PointerEvent::Phase::Down) - stillHeld);

    game->GameEnd();
    Frame();
    EXPECT_FALSE(input.GetPointer());
    const size_t afterEnd = heard.size();
    for (int i = 0; i < 120; ++i)
        Frame();
    EXPECT_EQ(heard.size(), afterEnd);
}

} // namespace
} // namespace pombel
