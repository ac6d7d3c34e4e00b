/*
 * Runs the overlay from the scene's start to the first moment of play. Awake() sets the opening
 * state: black fade, hints visible, scoreboard and combo hidden past the right edge. It then
 * starts the countdown routine, which calls PopNumber() once per number and ends in BeginRound(),
 * where the widgets slide in and the timer, game state and fighters are started. Widget references
 * are checked before use, so a scene lacking one loses that effect while the countdown still runs
 * through.
 */
#include "game/round_ui/InGameUIManager.h"

#include <string>

#include "engine/core/InstanceRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/routine/RoutineWait.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/WidgetGroup.h"
#include "game/common/SoundCues.h"
#include "game/game_state/GameManager.h"
#include "game/game_state/PlayerSettings.h"
#include "game/game_state/RoundParticipant.h"
#include "game/game_state/RoundTimer.h"
#include "game/game_state/SoundManager.h"

namespace pombel {

InGameUIManager* InGameUIManager::Instance(World& world) {
    return InstanceOf<InGameUIManager>(world);
}

namespace {

// The width of a headless window, for placing things off-screen.
constexpr float FallbackScreenWidth = 1080.0f;

void SetShown(const Ref<SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Off the right edge: the screen width in pixels as the anchored x.
void PlaceOffScreen(const Ref<SceneObject>& holder, const Ref<RectTransform>& rect, float x) {
    // Only x changes; the y laid out in the scene is kept for the slide back in.
    SetShown(holder, false);
    if (rect) rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
}

} // namespace

// Framebuffer pixels serve directly as anchored units here, and a run without a platform uses the
// fixed width.
float InGameUIManager::ScreenWidthPixels() const {
    if (Platform* platform = Platform::Of(GetWorld())) {
        return static_cast<float>(platform->GetWindow().FramebufferSize().x);
    }
    return FallbackScreenWidth;
}

void InGameUIManager::Awake() {
    // The image is switched off once clear. The callback holds its own Ref and tests it, since the
    // image may be gone when the tween ends.
    if (fadeImage) {
        fadeImage->Object().SetActive(true);
        fadeImage->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
        Ref<Image> fade = fadeImage;
        TweenAlpha(*fadeImage, 0.0f, FadeInSeconds).OnComplete([fade] {
            if (fade) fade->Object().SetActive(false);
        });
    }
    Instances(GetWorld()).Set(*this);
    SetShown(tutorialGameobject, true);
    if (tutorialCanvasGroup) tutorialCanvasGroup->SetAlpha(1.0f);
    const float offScreen = ScreenWidthPixels();
    PlaceOffScreen(leaderboardGameobject, leaderboardRectTransform, offScreen);
    PlaceOffScreen(comboGameobject, comboRectTransform, offScreen);
    SetShown(timerGameobject, false);
    StartRoutine(*this, StartCountdown());
    PrepareResults();
}

// The pop (0.5 s) and the exit (0.5 s) together fill SecondsPerNumber (1 s), so the scale is back
// at zero as the next number starts. Lengthening either one without the other constants makes two
// numbers' tweens overlap on the same transform.
void InGameUIManager::PopNumber() {
    if (!startCountdownRectTransform) return;
    Transform& number = startCountdownRectTransform->GetTransform();
    Ref<RectTransform> rect = startCountdownRectTransform;
    // Stretched as it pops in, then it spins once and shrinks away.
    World& world = GetWorld();
    // Both values are read once per number, so the exit spin uses the setting as it stood when the
    // number popped in.
    const float stretch = PlayerSettings::Toned(world, NumberPopStretch, 1.0f);
    const float spin = PlayerSettings::Toned(world, NumberSpinDegrees);
    TweenScale(number, glm::vec3(1.0f, stretch, 1.0f), NumberPopSeconds)
        .SetEase(Ease::OutBack)
        .OnComplete([rect, spin] {
            if (!rect) return;
            Transform& t = rect->GetTransform();
            TweenRotateBy(t, {0.0f, 0.0f, spin}, NumberOutSeconds).SetEase(Ease::InQuint);
            TweenScale(t, 0.0f, NumberOutSeconds).SetEase(Ease::InQuint);
        });
}

// The scale starts at zero so that the first number grows from nothing too. Each number, the 1
// included, gets its full second, so the round begins about five seconds after the routine starts.
Routine InGameUIManager::StartCountdown() {
    SetShown(startCountdownGameobject, true);
    if (startCountdownRectTransform) startCountdownRectTransform->SetLocalScale(glm::vec3(0.0f));
    for (int number = CountdownFrom; number >= 1; --number) {
        if (startCountdownTMP) startCountdownTMP->SetText(std::to_string(number));
        PopNumber();
        co_await WaitSeconds(SecondsPerNumber);
    }
    BeginRound();
}

void InGameUIManager::BeginRound() {
    SetShown(startCountdownGameobject, false);
    SetShown(timerGameobject, true);
    // Activated while still parked off-screen by Awake(), so the board is first seen sliding in,
    // not popping up in place.
    SetShown(leaderboardGameobject, true);
    if (leaderboardRectTransform) {
        TweenAnchorPosX(*leaderboardRectTransform, LeaderboardShownX, SlideInSeconds)
            .SetEase(Ease::OutBack);
    }
    SetShown(comboGameobject, true);
    if (comboRectTransform)
        TweenAnchorPosX(*comboRectTransform, ComboShownX, SlideInSeconds).SetEase(Ease::OutBack);
    // The round does not wait for this fade; the hints are still dimming during its first 0.6 s.
    if (tutorialCanvasGroup) {
        Ref<SceneObject> hints = tutorialGameobject;
        TweenAlpha(*tutorialCanvasGroup, 0.0f, HintsFadeSeconds).OnComplete([hints] {
            if (hints) hints->SetActive(false);
        });
    }

    // The fighters are told last, when the timer has been started and GameStart() has run, so a
    // participant reacting to the notice finds the round under way.
    if (timer) timer->StartTimer();
    if (SoundManager* sound = SoundManager::Instance(GetWorld())) sound->PlayOneshot(SoundCues::Go);
    if (GameManager* game = GameManager::Instance(GetWorld())) game->GameStart();
    NotifyRoundStart(GetWorld());
}

} // namespace pombel
