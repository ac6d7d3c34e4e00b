#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/game_state/RoundParticipant.h"

namespace pombel {

class Image;
class RectTransform;
class RoundTimer;
class Text;
class WidgetGroup;
class World;

// The round's screen overlay: fades in from black, counts 5 to 1 while the
// control hints show, then starts the round (timer, "Go", game state,
// player input, every fighter) and slides the scoreboard and combo in.
class InGameUIManager : public Component, public RoundEndReceiver {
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
    Ref<SceneObject> resultsPanel; // prepared hidden; the results fill it

    void Awake() override;
    // The round is over: the results take the screen.
    void GameEnd();
    RoundEndStep EndStep() const override { return RoundEndStep::Overlay; }
    void OnRoundEnd() override { GameEnd(); }
    bool RoundEnded() const { return roundEnded; }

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

private:
    Routine StartCountdown();
    void PopNumber();
    void BeginRound();
    float ScreenWidthPixels() const;

    bool roundEnded = false;
};

} // namespace pombel
