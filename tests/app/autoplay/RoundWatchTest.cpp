#include "app/RoundWatch.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/fighters/Character.h"
#include "game/fighters/ScoreManager.h"
#include "game/fighters/ThirdPersonCharacter.h"
#include "game/game_state/ComboCounter.h"
#include "game/round_ui/InGameUIManager.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

class RoundWatchTest : public test::GameFixture {
protected:
    RoundWatchTest() {
        overlay = &GetWorld().CreateObject("Overlay").AddComponent<InGameUIManager>();
        combo = &GetWorld().CreateObject("Combo").AddComponent<ComboCounter>();
    }
    Character& Fighter(const std::string& name, bool player = false) {
        SceneObject& body = GetWorld().CreateObject(name);
        Character& fighter = body.AddComponent<Character>();
        fighter.SetName(name);
        if (player) body.AddComponent<ThirdPersonCharacter>();
        return fighter;
    }
    // Frames for `seconds`, the round watched after each as a run does.
    void Play(float seconds) {
        const int frames = static_cast<int>(seconds / test::FrameStep + 0.5f);
        for (int i = 0; i < frames; ++i) {
            GetWorld().Step(test::FrameStep);
            ended += watch.AfterFrame(GetWorld()) ? 1 : 0;
        }
    }

    RoundWatch watch;
    InGameUIManager* overlay = nullptr;
    ComboCounter* combo = nullptr;
    int ended = 0;
};

// Every slay counts, two in one frame as well, and a combo that ran out
// starts again from nothing without losing the kills before it.
TEST_F(RoundWatchTest, KillsAreTheComboSlaysAndTheBestComboIsTheRoundsHighest) {
    Play(0.1f);
    combo->EnemySlain();
    combo->EnemySlain();
    Play(1.0f / 60.0f);
    EXPECT_EQ(watch.Results(GetWorld()).kills, 2);
    combo->EnemySlain();
    Play(1.0f);
    EXPECT_EQ(watch.Results(GetWorld()).bestCombo, 3);
    Play(combo->timeToReset + 0.1f);
    ASSERT_EQ(combo->comboCount, 0);
    combo->EnemySlain();
    Play(0.1f);
    const RoundResults results = watch.Results(GetWorld());
    EXPECT_EQ(results.kills, 4);
    EXPECT_EQ(results.bestCombo, 3);
}

TEST_F(RoundWatchTest, AStunLastingManyFramesIsOneStunTaken) {
    Character& player = Fighter("Me", true);
    Character& bot = Fighter("Bot");
    Play(0.1f);
    player.SetStunned(true);
    bot.SetStunned(true); // another fighter's stun is not the player's
    Play(2.0f);
    player.SetStunned(false);
    Play(0.5f);
    player.SetStunned(true);
    Play(0.1f);
    EXPECT_EQ(watch.Results(GetWorld()).stunsTaken, 2);
}

// The round ends once; the scene loaded again brings a new overlay and the
// count starts over.
TEST_F(RoundWatchTest, EachOverlayEndsOneRoundAndANewOneStartsAfresh) {
    Play(0.1f);
    combo->EnemySlain();
    Play(0.1f);
    overlay->GameEnd();
    Play(0.5f);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(watch.Results(GetWorld()).kills, 1);

    GetWorld().Destroy(overlay->Object());
    GetWorld().Destroy(combo->Object());
    overlay = &GetWorld().CreateObject("Overlay").AddComponent<InGameUIManager>();
    combo = &GetWorld().CreateObject("Combo").AddComponent<ComboCounter>();
    Play(0.1f);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(watch.Results(GetWorld()).kills, 0);
    overlay->GameEnd();
    Play(0.1f);
    EXPECT_EQ(ended, 2);
}

// By the ranking's order (ties keep who got there first), or by the same
// rule when the round has no ranking; the player's line is marked.
TEST_F(RoundWatchTest, FightersAreListedByPlaceWithThePlayerMarked) {
    for (const bool ranking : {true, false}) {
        Relaunch();
        std::vector<Character*> fighters{&Fighter("Ann"), &Fighter("Bea", true), &Fighter("Cid")};
        if (ranking) GetWorld().CreateObject("Ranking").AddComponent<ScoreManager>();
        fighters[0]->AddScore(5);
        fighters[1]->AddScore(9);
        fighters[2]->AddScore(9);
        RoundWatch fresh;
        const RoundResults results = fresh.Results(GetWorld());
        ASSERT_EQ(results.fighters.size(), 3u);
        EXPECT_EQ(results.fighters[0].name, "Bea") << ranking;
        EXPECT_TRUE(results.fighters[0].player);
        EXPECT_EQ(results.fighters[1].name, "Cid") << ranking;
        EXPECT_EQ(results.fighters[2].name, "Ann") << ranking;
        EXPECT_EQ(results.fighters[2].score, 5);
        EXPECT_FALSE(results.fighters[2].player);
    }
}

} // namespace
} // namespace pombel
