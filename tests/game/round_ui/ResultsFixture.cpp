/*
 * Brings the round scene to a chosen saved state and a chosen result, then lets a test step
 * through the results and press their buttons. Launch must come first: it fills the pointers to
 * the overlay, audio, ad network and player that other methods and the tests use. EndRound then
 * sits out the countdown and ends the round. All stepping goes through Frame, so window events are
 * polled before the world moves.
 */
#include "tests/game/round_ui/ResultsFixture.h"

#include <cmath>

#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetGroup.h"
#include "engine/uirender/UiBridges.h"
#include "game/arena/Bot.h"
#include "game/common/GameTags.h"
#include "game/common/SavedKeys.h"
#include "game/fighters/BonusExperienceSource.h"
#include "game/fighters/Inventory.h"
#include "game/fighters/Player.h"
#include "game/fighters/ScoreManager.h"
#include "game/game_state/RoundTimer.h"
#include "game/game_state/SaveManager.h"
#include "game/game_state/StatTracker.h"
#include "game/services/AdNetwork.h"
#include "scenes/SceneCatalog.h"
#include "scenes/round/MainScene.h"
#include "tests/support/TestWorld.h"

namespace pombel::test {

namespace {

// A star pick-up worth a fixed amount.
class Star : public Component, public BonusExperienceSource {
public:
    explicit Star(int amount) : amount(amount) {}
    int Amount() const override { return amount; }

private:
    int amount;
};

Button& ButtonIn(SceneObject& holder) {
    Button* button = holder.GetComponentInChildren<Button>(true);
    EXPECT_NE(button, nullptr) << holder.Name();
    return *button;
}

} // namespace

// No scene is loaded here, so a test can still fill the store or create objects before Launch.
ResultsFixture::ResultsFixture() {
    window.SetFramebufferSize({720, 1280});
    GetWorld().AddSystem<Platform>(window);
    InstallUiBridges(GetWorld(), false);
    RegisterScenes(GetWorld().Scenes());
}

void ResultsFixture::Launch(Progress progress, ScriptedAdDef ads) {
    KeyValueStore& store = GetStore();
    SaveManager::SeedFirstLaunch(store, GetWorld().random);
    SaveManager::Migrate(store);
    // Written after seeding and migration, so that the test's values are the ones the scene loads
    // with.
    store.SetInt(SavedKeys::Level, progress.level);
    store.SetInt(SavedKeys::AccumulatedExperience, progress.experience);
    auto made = std::make_unique<ScriptedAdProvider>(GetWorld(), ads);
    // Ownership moves away in the next call; this pointer stays for the test's use without owning
    // the provider.
    network = made.get();
    AdNetwork::Install(GetWorld(), std::move(made));
    GetWorld().Scenes().Load(MainSceneName);
    overlay = InGameUIManager::Instance(GetWorld());
    ASSERT_NE(overlay, nullptr);
    // Until the round brings its own statistics.
    if (!StatTracker::Instance(GetWorld()))
        GetWorld().CreateObject("StatTracker").AddComponent<StatTracker>();
    audio = &static_cast<NullAudioBackend&>(Audio(GetWorld()).Backend());
    Player* fighter = GetWorld().FindObjectOfType<Player>();
    ASSERT_NE(fighter, nullptr);
    player = fighter->GetComponent<Inventory>();
    Frame();
}

void ResultsFixture::EndRound(int place, int gutos, int bonus) {
    // The round begins (the ranking wakes with its board), and the fighters
    // have no time to score before the timer runs out.
    Seconds(InGameUIManager::CountdownFrom * InGameUIManager::SecondsPerNumber);
    ASSERT_TRUE(overlay->timer->timerStarted);
    player->AddScore(gutos);
    if (bonus > 0) {
        // Far from every fighter: only this touch counts.
        SceneObject& star = GetWorld().CreateObject("Star");
        star.GetTransform().SetPosition({100.0f, 0.0f, 100.0f});
        star.SetTag(Tags::Star);
        star.AddComponent<Star>(bonus);
        // The touch is delivered by a direct call, without waiting for physics to find an overlap.
        player->OnTriggerEnter(star.AddComponent<SphereCollider>());
    }
    int ahead = 0;
    for (Bot* bot : GetWorld().FindObjectsOfType<Bot>()) {
        if (ahead == place) break;
        // The bots put ahead add different amounts, each more than the player's Gutos: with place
        // 3 and 10 Gutos they add 20, 21 and 22.
        bot->GetComponent<Inventory>()->AddScore(gutos + 10 + ahead);
        ++ahead;
    }
    ASSERT_NE(ScoreManager::Instance(GetWorld()), nullptr);
    // Confirms the ranking before the round ends: too few bots, or points scored elsewhere, would
    // give another place.
    ASSERT_EQ(ScoreManager::Instance(GetWorld())->GetPlayerPlacementIndex(), place);
    overlay->timer->timeLeft = 0.0f;
    Frame();
    ASSERT_TRUE(overlay->RoundEnded());
}

void ResultsFixture::Frame() {
    window.PollEvents();
    GetWorld().Step(FrameStep);
}

void ResultsFixture::Seconds(float seconds) {
    // The small allowance keeps float rounding from adding a frame: half a second that divides to
    // 30.00001 still gives 30 frames, while a real fraction is rounded up.
    const int frames = static_cast<int>(std::ceil(seconds / FrameStep - 1e-3f));
    for (int i = 0; i < frames; ++i)
        Frame();
}

bool ResultsFixture::StepUntil(const std::function<bool()>& done, float seconds) {
    for (float left = seconds; left > 0.0f; left -= FrameStep) {
        // Asked before stepping, so a condition that already holds costs no frame; the check after
        // the loop covers the last one.
        if (done()) return true;
        Frame();
    }
    return done();
}

void ResultsFixture::Tap(Button& button) {
    // Taken once, so the release lands where the press did even if the button moves in between.
    const glm::vec2 at = button.GetComponent<RectTransform>()->ScreenRect().Centre();
    window.PressPointer(Input::MousePointerId, at);
    Frame();
    window.ReleasePointer(Input::MousePointerId, at);
    Frame();
}

Button& ResultsFixture::Ok() {
    return ButtonIn(W().okButtonRectTransform->Object());
}

Button& ResultsFixture::Equip() {
    return ButtonIn(*W().equipButtonGameobject);
}

Button& ResultsFixture::Video() {
    return ButtonIn(*W().videoButtonGameobject);
}

Button& ResultsFixture::Continue() {
    return *W().continueButton;
}

bool ResultsFixture::PopupWaiting() {
    // The active check comes first, so the button is not looked up while the pop-up is hidden.
    return W().unlockGameobject->ActiveInHierarchy() && Ok().IsInteractable();
}

bool ResultsFixture::ContinueReady() {
    return Continue().IsInteractable();
}

bool ResultsFixture::OfferShown() {
    // An offer still fading in does not count.
    return W().doubleGutosCanvasGroup->Alpha() == 1.0f &&
           W().doubleGutosCanvasGroup->Interactable();
}

int ResultsFixture::Played(const std::string& cue) const {
    int count = 0;
    for (const auto& played : audio->History())
        count += played.clip == cue;
    return count;
}

int ResultsFixture::Saved(const char* key) {
    return GetStore().GetInt(key);
}

} // namespace pombel::test
