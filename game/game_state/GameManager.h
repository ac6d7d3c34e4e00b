#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/game_state/ExecutionOrders.h"

namespace pombel {

class KeyValueStore;

// The game-state singleton: the two currency balances, the rounds ever
// started and whether a round is running. The first instance survives scene
// loads; later copies remove themselves (or, early in a launch, stay idle).
class GameManager : public Component {
public:
    static Ref<GameManager> instance;

    int count = 0; // rounds ever started, mirrors "GamesCount"

    static bool GameStarted() { return gameStarted; }
    static bool FirstSessionPlayed() { return firstSessionPlayed; }
    static int Gutos() { return gutos; }
    static int Crowns() { return crowns; }

    int ExecutionOrder() const override { return ExecutionOrders::GameManager; }
    void Awake() override;

    void GameStart();
    void GameEnd();
    void Restart();

    // Balances change only here and are written through at once; no bound is
    // applied (spenders check the balance first).
    static void AddCoins(int sum);
    static void AddCrowns(int sum);

    // Everything static back to how a new process starts (tests only).
    static void ResetProcessState();

    static constexpr int TargetFrameRate = 60;
    static constexpr const char* MenuSceneAfterRound = "Main (next)";
    // Later copies ask for an interstitial only from this games count on.
    static constexpr int InterstitialMinGames = 2;

private:
    static KeyValueStore* StoreOfInstance();

    static bool gameStarted;
    static bool firstSessionPlayed;
    static int gutos;
    static int crowns;
};

} // namespace pombel
