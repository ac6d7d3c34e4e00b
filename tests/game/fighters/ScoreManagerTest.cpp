#include "game/fighters/ScoreManager.h"

#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/fighters/Character.h"
#include "game/fighters/Inventory.h"
#include "game/fighters/Leaderboard.h"
#include "game/fighters/ScorePanel.h"
#include "tests/game/fighters/FighterTestScene.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

class RankingTest : public test::FighterScene {
protected:
    std::vector<std::string> Ranking() {
        std::vector<std::string> names;
        for (const Ref<Character>& c : ScoreManager::Instance(GetWorld())->characters)
            names.push_back(c->CharacterName());
        return names;
    }
    static glm::vec2 RowAt(const Character& c) {
        return c.scorePanel->scorePanelRectTransform->AnchoredPosition();
    }
};

using Names = std::vector<std::string>;

struct TieCase {
    const char* label;
    int bGains;
    Names ranking;
};

void PrintTo(const TieCase& c, std::ostream* out) {
    *out << c.label;
}

class RankingTies : public RankingTest, public ::testing::WithParamInterface<TieCase> {};

// A passes B only with strictly more points: a tie keeps the order before.
TEST_P(RankingTies, AFighterPassesOnlyWithStrictlyMorePoints) {
    const auto f = MakeFighters({"A", "B"});
    f[0]->inventory->AddScore(5);
    f[1]->inventory->AddScore(3);
    EXPECT_EQ(Ranking(), (Names{"A", "B"}));
    f[1]->inventory->AddScore(GetParam().bGains);
    EXPECT_EQ(Ranking(), GetParam().ranking);
}

INSTANTIATE_TEST_SUITE_P(Ties, RankingTies,
                         ::testing::Values(TieCase{"DrawStaysSecond", 2, {"A", "B"}},
                                           TieCase{"MoreGoesFirst", 3, {"B", "A"}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(RankingTest, DropMovesAFighterDownAtOnce) {
    const auto f = MakeFighters({"A", "B", "C"});
    f[0]->inventory->AddScore(30);
    f[1]->inventory->AddScore(20);
    f[2]->inventory->AddScore(15);
    f[0]->inventory->DropCoins(); // 30 -> 10
    EXPECT_EQ(Ranking(), (Names{"B", "C", "A"}));
}

// One fighter at 12, the others at 0: the board lays out; the leader's row
// slides to 105 and the others follow 70 apart in their previous order.
TEST_F(RankingTest, OneFighterScoredLaysTheBoardOut) {
    const auto f = MakeFighters({"A", "B", "C"});
    f[2]->inventory->AddScore(12);
    test::StepSeconds(GetWorld(), 0.6f); // the rows' slides take 0.5 s
    EXPECT_EQ(RowAt(*f[2]), glm::vec2(0.0f, 105.0f));
    EXPECT_EQ(RowAt(*f[0]), glm::vec2(0.0f, 35.0f));
    EXPECT_EQ(RowAt(*f[1]), glm::vec2(0.0f, -35.0f));
    EXPECT_EQ(f[2]->scorePanel->placementText->GetText(), "1. ");
    EXPECT_EQ(f[0]->scorePanel->placementText->GetText(), "2. ");
    EXPECT_EQ(f[1]->scorePanel->placementText->GetText(), "3. ");
    // The last laid out is first among its siblings: first place draws on top.
    EXPECT_EQ(f[1]->scorePanel->Object().GetTransform().SiblingIndex(), 0);
}

TEST_F(RankingTest, NobodyScoredMeansNoLayout) {
    const auto f = MakeFighters({"A", "B", "Me"}, 2);
    const glm::vec2 before = RowAt(*f[0]);
    ScoreManager::Instance(GetWorld())->UpdateScores();
    test::StepSeconds(GetWorld(), 0.6f);
    EXPECT_EQ(RowAt(*f[0]), before);
    EXPECT_EQ(f[0]->scorePanel->placementText->GetText(), "");
    EXPECT_EQ(ScoreManager::Instance(GetWorld())->GetPlayerPlacementIndex(), 2);
}

// A new layout during a slide restarts it from where the row is.
TEST_F(RankingTest, ASlideRestartsFromWhereTheRowIs) {
    const auto f = MakeFighters({"A", "B"});
    f[1]->inventory->AddScore(5); // B slides up to 105
    test::StepSeconds(GetWorld(), 0.2f);
    const float midway = RowAt(*f[1]).y;
    EXPECT_GT(midway, 35.0f);
    EXPECT_LT(midway, 105.0f);
    f[0]->inventory->AddScore(9); // now back down to 35
    GetWorld().Step(test::FrameStep);
    EXPECT_NEAR(RowAt(*f[1]).y, midway, 6.0f);
    test::StepSeconds(GetWorld(), 0.6f);
    EXPECT_EQ(RowAt(*f[1]), glm::vec2(0.0f, 35.0f));
}

struct PlaceCase {
    int place; // 0-based
    int experience;
};

void PrintTo(const PlaceCase& c, std::ostream* out) {
    *out << "place " << c.place;
}

class PlacementExperience : public RankingTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PlacementExperience, FollowsThePlayersPlace) {
    const PlaceCase& c = GetParam();
    const auto f = MakeFighters({"Me", "B1", "B2", "B3", "B4", "B5"}, 0);
    // The bots ahead of the player get 10 more points each, the rest none.
    for (int i = 1; i <= c.place; ++i)
        f[static_cast<size_t>(i)]->inventory->AddScore(10 * (7 - i));
    f[0]->inventory->AddScore(1);
    EXPECT_EQ(ScoreManager::Instance(GetWorld())->GetPlayerPlacementIndex(), c.place);
    EXPECT_EQ(ScoreManager::Instance(GetWorld())->GetPlayerPlacementExperience(), c.experience);
}

INSTANTIATE_TEST_SUITE_P(Places, PlacementExperience,
                         ::testing::Values(PlaceCase{0, 100}, PlaceCase{1, 75}, PlaceCase{2, 50},
                                           PlaceCase{3, 40}, PlaceCase{4, 25}, PlaceCase{5, 10}),
                         [](const auto& info) {
                             return "Place" + std::to_string(info.param.place);
                         });

TEST_F(RankingTest, EndTableTakesTheFirstOfTheRanking) {
    const auto f = MakeFighters({"A", "B", "C"});
    f[1]->inventory->AddScore(7);
    ScoreManager& ranking = *ScoreManager::Instance(GetWorld());
    ScorePanel* end = f[0]->scorePanel.Get(); // any row will do as an end-table row
    ranking.endScorePanels = {end};
    ranking.GameEnd();
    EXPECT_EQ(end->nameText->GetText(), "B");
    EXPECT_EQ(end->scoreText->GetText(), "7");
    EXPECT_EQ(end->nameText->Color(), f[1]->Color());
}

} // namespace
} // namespace pombel
