/*
 * Keeps a world's round flags in one surviving object and the two currency balances in the
 * key-value store. A round runs from GameStart, which raises the stored games count, to GameEnd;
 * Restart loads the menu scene. A copy that wakes later may ask for an ad before it gives way to
 * the claimed instance. The static queries answer false without an instance, while balance reads
 * go straight to the store.
 */
#include "game/game_state/GameManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/InstanceRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreBatch.h"
#include "engine/store/StoreService.h"
#include "game/common/SavedKeys.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsEvents.h"

namespace pombel {

GameManager* GameManager::Instance(World& world) {
    return InstanceOf<GameManager>(world);
}

bool GameManager::GameStarted(World& world) {
    const GameManager* game = Instance(world);
    return game && game->gameStarted;
}

bool GameManager::FirstSessionPlayed(World& world) {
    const GameManager* game = Instance(world);
    return game && game->firstSessionPlayed;
}

int GameManager::Gutos(World& world) {
    return Store(world).GetInt(SavedKeys::Gutos);
}

int GameManager::Crowns(World& world) {
    return Store(world).GetInt(SavedKeys::Crowns);
}

void GameManager::Awake() {
    World& world = GetWorld();
    KeyValueStore& store = Store(world);
    // True only for a later copy: the flag lives in an instance that is already registered and has
    // started a round. The ad request therefore has to come before the claim, where such a copy
    // ends.
    if (FirstSessionPlayed(world)) {
        const int games = store.GetInt(SavedKeys::GamesCount);
        // Early in a launch a copy stays in place, idle.
        if (games < InterstitialMinGames) return;
        // Every second count asks for an ad: counts 3 and 5 do, 2 and 4 don't.
        if (games % 2 == 1) {
            if (AdsManager* ads = AdsManager::Instance(world)) ads->ShowInter();
        }
    }
    // The first object to claim the slot goes on; another must return here, before it touches the
    // world settings below.
    if (!Instances(world).Claim(*this)) {
        Object().Destroy();
        return;
    }
    world.Scenes().DontDestroyOnLoad(Object());
    world.time.targetFrameRate = TargetFrameRate;
    // One finger steers: a second touch is never seen.
    if (Platform* platform = Platform::Of(world)) platform->GetInput().SetMultiTouchEnabled(false);

    count = store.GetInt(SavedKeys::GamesCount);
}

void GameManager::GameStart() {
    gameStarted = true;
    firstSessionPlayed = true;
    // The stored counter is raised first, so the event below carries the number of the round now
    // starting.
    count = Store(GetWorld()).AddInt(SavedKeys::GamesCount, 1);
    if (AdsManager* ads = AdsManager::Instance(GetWorld()))
        ads->LogFBEvent(AnalyticsEvents::GameStart(count));
}

void GameManager::GameEnd() {
    gameStarted = false;
}

void GameManager::Restart() {
    GetWorld().Scenes().Load(MenuSceneAfterRound);
}

namespace {

// Written through at once; a world without its game state has nobody to
// credit, which is a caller's fault worth a line in the log.
void AddToBalance(World& world, const char* key, const char* what, int sum, StoreBatch* batch) {
    if (!GameManager::Instance(world)) {
        Log::Error("Adding {} {} was asked with no game state; nothing was added.", sum, what);
        return;
    }
    // The new balance is worked out from the stored value, not from what the batch already holds.
    // The sum is taken in 64 bits before clamping: 2147483600 plus 100 gives 2147483647.
    KeyValueStore& store = Store(world);
    // Stops at the 32-bit limits the store keeps counters in, never wraps.
    const int balance = static_cast<int>(std::clamp<int64_t>(int64_t{store.GetInt(key)} + sum,
                                                             std::numeric_limits<int32_t>::min(),
                                                             std::numeric_limits<int32_t>::max()));
    if (batch) {
        batch->SetInt(key, balance);
    } else {
        store.SetInt(key, balance);
    }
}

} // namespace

void GameManager::AddCoins(World& world, int sum) {
    AddToBalance(world, SavedKeys::Gutos, "Gutos", sum, nullptr);
}

void GameManager::AddCrowns(World& world, int sum) {
    AddToBalance(world, SavedKeys::Crowns, "Crowns", sum, nullptr);
}

void GameManager::AddCoins(World& world, int sum, StoreBatch& batch) {
    AddToBalance(world, SavedKeys::Gutos, "Gutos", sum, &batch);
}

void GameManager::AddCrowns(World& world, int sum, StoreBatch& batch) {
    AddToBalance(world, SavedKeys::Crowns, "Crowns", sum, &batch);
}

} // namespace pombel
