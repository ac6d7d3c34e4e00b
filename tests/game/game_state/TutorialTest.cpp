/*
 * Follows the tutorial's hand through half a circle, stepping the world and reading the hand's
 * anchored position at each quarter turn.
 */
#include "game/game_state/Tutorial.h"

#include <gtest/gtest.h>

#include <numbers>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

TEST(Tutorial, HandCirclesClockwiseFromTheLeft) {
    World world;
    SceneObject& root = world.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    RectTransform& canvas = root.AddComponent<RectTransform>();
    RectTransform& hand = RectTransform::Create(world, "Hand", canvas);
    Tutorial& tutorial = root.AddComponent<Tutorial>();
    tutorial.handRectTransform = hand;
    tutorial.speed = std::numbers::pi_v<float> / 2.0f; // a quarter turn a second

    // The first step must leave the hand at its start, (-Radius, 0). One second at pi/2 then
    // brings it to (0, Radius), and another to (Radius, 0).
    world.Step(test::FrameStep);
    EXPECT_NEAR(hand.AnchoredPosition().x, -Tutorial::Radius, 1e-3f);
    EXPECT_NEAR(hand.AnchoredPosition().y, 0.0f, 1e-3f);
    test::StepSeconds(world, 1.0f); // over the top
    EXPECT_NEAR(hand.AnchoredPosition().x, 0.0f, 1.0f);
    EXPECT_NEAR(hand.AnchoredPosition().y, Tutorial::Radius, 1.0f);
    test::StepSeconds(world, 1.0f); // to the right
    EXPECT_NEAR(hand.AnchoredPosition().x, Tutorial::Radius, 1.0f);
}

} // namespace
} // namespace pombel
