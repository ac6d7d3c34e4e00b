#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TweenHandle.h"
#include "game/game_state/RoundParticipant.h"
#include "game/progression/BattlePassSO.h"
#include "game/round_ui/ResultsWidgets.h"
#include "game/services/RewardedVideoListener.h"

namespace pombel {

class Image;
class Inventory;
class RectTransform;
class RoundTimer;
class Text;
class WidgetGroup;
class World;

// The round's screen overlay: fades in from black, counts 5 to 1 while the
// control hints show, then starts the round (timer, "Go", game state,
// player input, every fighter) and slides the scoreboard and combo in.
//
// When the round ends it turns into the results screen: the banner, then
// the panel, which pays out (Gutos, a crown for a win, experience, all saved
// before anything animates), fills the level bar level by level with one
// reward pop-up per level reached, offers a video that doubles the Gutos,
// and shows the continue button. Each step starts from the completion of
// the one before; the waits that must go on while a video pauses the game
// run on real time.
class InGameUIManager : public Component, public RoundEndReceiver, public RewardedVideoListener {
public:
    // The current round's overlay, or null.
    static InGameUIManager* Instance(World& world);

    // Scene widgets.
    Ref<Image> fadeImage;
    Ref<Text> startCountdownTMP;
    Ref<RectTransform> startCountdownRectTransform;
    Ref<SceneObject> startCountdownGameobject;
    Ref<RoundTimer> timer;
    Ref<SceneObject> timerGameobject;
    Ref<SceneObject> leaderboardGameobject;
    Ref<RectTransform> leaderboardRectTransform;
    Ref<SceneObject> comboGameobject;
    Ref<RectTransform> comboRectTransform;
    Ref<SceneObject> tutorialGameobject;
    Ref<WidgetGroup> tutorialCanvasGroup;
    // The results screen (scene data).
    ResultsWidgets results;
    // Battle pass reward ids by level: entry k is granted on reaching level
    // k + 1. Taken from the catalogue at creation when the scene gives none.
    std::vector<std::string> battlePassItemIds;
    // The player's fighter's; found at the round's end when the scene gives none.
    Ref<Inventory> playerInventory;

    // The results as they run.
    std::optional<BattlePassSO> currentSO; // the reward the pop-up shows or will show next
    int currentExp = 0;                    // accumulated experience the bar shows
    int gainedExp = 0;                     // earned this round
    int gainedGutos = 0;                   // earned this round, before any doubling
    int placeIndex = -1;                   // the player's 0-based place
    int requiredExpForPrevLevel = 0;       // the bar's segment: where it starts
    int requiredExp = 0;                   // and where it ends

    void Awake() override;
    // The round is over: the results take the screen.
    void GameEnd();
    RoundEndStep EndStep() const override { return RoundEndStep::Overlay; }
    void OnRoundEnd() override { GameEnd(); }
    bool RoundEnded() const { return roundEnded; }

    // The reward pop-up for currentSO.
    void ShowPopup();
    // The pop-up's OK button: grants currentSO and closes the pop-up.
    void OnPopupClose();
    // The pop-up's Equip button: OnPopupClose, then the display model wears the item.
    void OnEquipClick();
    // The level bar after a pop-up closed.
    void ContinueCountingExperience();
    // The video button.
    void OnDoubleGutos();
    // A rewarded video closed (earned or not): the Gutos shown double.
    void OnRewardedClose() override;
    // The continue button: back to the menu.
    void OnContinueClick();

    static constexpr float FadeInSeconds = 0.5f;
    static constexpr int CountdownFrom = 5;
    static constexpr float NumberPopSeconds = 0.5f;
    static constexpr float NumberPopStretch = 1.2f;    // height, as it pops in
    static constexpr float NumberSpinDegrees = 360.0f; // as it leaves
    static constexpr float NumberOutSeconds = 0.5f;
    static constexpr float SecondsPerNumber = 1.0f;
    static constexpr float SlideInSeconds = 0.6f;
    static constexpr float LeaderboardShownX = -152.5f;
    static constexpr float ComboShownX = -150.0f;
    static constexpr float HintsFadeSeconds = 0.6f;

    // The results' timings (seconds), scales and places.
    static constexpr float BannerFadeSeconds = 0.2f;
    static constexpr float BannerShownSeconds = 2.5f;
    static constexpr float PulseScale = 1.2f;
    static constexpr float PulseSeconds = 0.25f;
    static constexpr int PulseLoops = 2;
    static constexpr float SidePulseDelay = 0.1f;
    static constexpr float ShakeSeconds = 2.0f;
    static constexpr float ShakeStrength = 25.0f;
    static constexpr int ShakeVibrato = 10;
    static constexpr float ShakeRandomness = 90.0f;
    static constexpr float PanelSlideSeconds = 0.6f;
    static constexpr float CountSeconds = 0.5f;
    static constexpr float BarDelaySeconds = 0.5f;
    static constexpr float BarFillSeconds = 0.5f; // for the round's whole experience
    static constexpr float OfferDelaySeconds = 2.0f;
    static constexpr float ContinueDelaySeconds = 2.0f;
    static constexpr float GroupFadeSeconds = 0.5f;
    static constexpr float DimAlpha = 0.3f;
    static constexpr float DimFadeSeconds = 0.3f;
    static constexpr float CardSlideSeconds = 0.6f;
    static constexpr float PopupButtonSlideSeconds = 0.5f;
    static constexpr float PopupButtonShownY = -350.0f;
    static constexpr float EquipButtonX = -120.0f;
    static constexpr float OkButtonX = 120.0f;
    static constexpr float CardLeavesAfterSeconds = 0.5f;
    static constexpr float DimLeavesAfterSeconds = 0.8f;
    static constexpr float LevelUpFadeSeconds = 0.25f;
    static constexpr int CrownsForAWin = 1;
    static constexpr int GutosPerExperience = 6;
    static constexpr const char* MaxLevelText = "MAX";
    static constexpr const char* WinText = "YOU WON";
    static constexpr const char* LossText = "ELIMINATED";

private:
    Routine StartCountdown();
    void PopNumber();
    void BeginRound();
    float ScreenWidthPixels() const;

    // The results, step by step (InGameUIManagerResults.cpp).
    void PrepareResults();
    void ShowBanner();
    void EnterPanel();
    void PayOut();
    void FillBarToNextLevel();
    void CountBarTo(int to);
    void LevelUp();
    void GrantCurrentReward();
    void PrepareNextReward();
    void ClosePopup();
    void FinishBar();
    void OfferDoubleGutos();
    void ShowContinueButton();
    void GiveUp();
    bool SetSegment(int level);
    void WriteBar(int experience);
    void ShowMaxLevel();
    void ShowLevelReward(int level);
    void FillPopup(const BattlePassSO& reward);
    void Count(const Ref<Text>& text, int from, int to);
    Inventory* PlayerInventory();
    // Below the bottom edge of the screen, in the overlay's units.
    float ScreenHeight() const;
    // A step of the results that runs only while the overlay lives.
    std::function<void()> Then(void (InGameUIManager::*step)());
    TweenHandle AfterRealSeconds(float seconds, void (InGameUIManager::*step)());

    bool roundEnded = false;
    bool resultsReady = false; // every results widget is there
    bool continued = false;
};

} // namespace pombel
