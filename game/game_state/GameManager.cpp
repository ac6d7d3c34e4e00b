#include "game/game_state/GameManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"
#include "game/game_state/SavedKeys.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsEvents.h"

namespace pombel {

Ref<GameManager> GameManager::instance;
bool GameManager::gameStarted = false;
bool GameManager::firstSessionPlayed = false;
int GameManager::gutos = 0;
int GameManager::crowns = 0;

void GameManager::Awake() {
    KeyValueStore& store = Store(GetWorld());
    if (firstSessionPlayed) {
        const int games = store.GetInt(SavedKeys::GamesCount);
        // Early in a launch a copy stays in place, idle.
        if (games < InterstitialMinGames) return;
        if (games % 2 == 1) {
            if (AdsManager* ads = AdsManager::instance.Get()) ads->ShowInter();
        }
    }
    if (instance) {
        Object().Destroy();
        return;
    }
    instance = this;
    GetWorld().Scenes().DontDestroyOnLoad(Object());
    GetWorld().time.targetFrameRate = TargetFrameRate;
    // One finger steers: a second touch is never seen.
    if (Platform* platform = Platform::Of(GetWorld()))
        platform->GetInput().SetMultiTouchEnabled(false);

    count = store.GetInt(SavedKeys::GamesCount);
    gutos = store.GetInt(SavedKeys::Gutos);
    crowns = store.GetInt(SavedKeys::Crowns);
}

void GameManager::GameStart() {
    gameStarted = true;
    firstSessionPlayed = true;
    count = Store(GetWorld()).AddInt(SavedKeys::GamesCount, 1);
    if (AdsManager* ads = AdsManager::instance.Get())
        ads->LogFBEvent(AnalyticsEvents::GameStart(count));
}

void GameManager::GameEnd() {
    gameStarted = false;
}

void GameManager::Restart() {
    GetWorld().Scenes().Load(MenuSceneAfterRound);
}

KeyValueStore* GameManager::StoreOfInstance() {
    GameManager* self = instance.Get();
    return self ? &Store(self->GetWorld()) : nullptr;
}

void GameManager::AddCoins(int sum) {
    KeyValueStore* store = StoreOfInstance();
    if (!store) {
        Log::Error("AddCoins({}) was called with no game state; the Gutos were not added.", sum);
        return;
    }
    gutos += sum;
    store->SetInt(SavedKeys::Gutos, gutos);
}

void GameManager::AddCrowns(int sum) {
    KeyValueStore* store = StoreOfInstance();
    if (!store) {
        Log::Error("AddCrowns({}) was called with no game state; the Crowns were not added.", sum);
        return;
    }
    crowns += sum;
    store->SetInt(SavedKeys::Crowns, crowns);
}

void GameManager::ResetProcessState() {
    instance.Reset();
    gameStarted = false;
    firstSessionPlayed = false;
    gutos = 0;
    crowns = 0;
}

} // namespace pombel
