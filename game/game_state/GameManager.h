#pragma once

#include "engine/core/Component.h"
#include "game/common/ExecutionOrders.h"
#include "game/services/RewardedCoinsReceiver.h"

namespace pombel {

class StoreBatch;
class World;

// The game-state singleton: the two currency balances, the rounds ever
// started and whether a round is running. The first instance of a world
// survives scene loads; later copies remove themselves (or, early in a
// launch, stay idle). Balances live in the store and are read from it.
class GameManager : public Component, public RewardedCoinsReceiver {
public:
    // The world's instance, or null before the first game-state object woke.
    static GameManager* Instance(World& world);

    int count = 0; // rounds ever started, mirrors "GamesCount"

    // True from the round's start to its end.
    static bool GameStarted(World& world);
    // True from the first round start of this launch on; never stored.
    static bool FirstSessionPlayed(World& world);
    static int Gutos(World& world);
    static int Crowns(World& world);

    // Balances change only here and are written through at once; no bound is
    // applied (spenders check the balance first).
    static void AddCoins(World& world, int sum);
    static void AddCrowns(World& world, int sum);
    // The same change staged in the caller's batch, to be saved together
    // with what it pays for.
    static void AddCoins(World& world, int sum, StoreBatch& batch);
    static void AddCrowns(World& world, int sum, StoreBatch& batch);
    // A rewarded video's Gutos, through AddCoins.
    void ReceiveRewardedCoins(int gutos) override { AddCoins(GetWorld(), gutos); }

    int ExecutionOrder() const override { return ExecutionOrders::GameManager; }
    void Awake() override;

    void GameStart();
    void GameEnd();
    void Restart();

    static constexpr int TargetFrameRate = 60;
    static constexpr const char* MenuSceneAfterRound = "Main (next)";
    // Later copies ask for an interstitial only from this games count on.
    static constexpr int InterstitialMinGames = 2;

private:
    bool gameStarted = false;
    bool firstSessionPlayed = false;
};

} // namespace pombel
