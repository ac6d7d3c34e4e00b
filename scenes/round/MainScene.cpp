#include "scenes/round/MainScene.h"

#include <glm/vec4.hpp>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMaterial.h"
#include "engine/ui/WidgetGroup.h"
#include "engine/uirender/SpriteRegistry.h"
#include "game/fighters/ScorePanel.h"
#include "game/game_state/GameManager.h"
#include "game/game_state/RoundTimer.h"
#include "game/game_state/Tutorial.h"
#include "game/round_ui/InGameUIManager.h"
#include "scenes/common/FighterRecord.h"
#include "scenes/common/GameStateObjects.h"
#include "scenes/common/MainCamera.h"
#include "scenes/prefabs/PrefabCatalog.h"
#include "scenes/round/CloseUpRecorder.h"
#include "scenes/round/ComboDisplay.h"
#include "scenes/round/PlayerFighter.h"
#include "scenes/round/ResultsPanel.h"
#include "scenes/round/RoundArenaSetup.h"
#include "scenes/round/RoundFighters.h"
#include "scenes/round/RoundSpawner.h"
#include "scenes/round/Scoreboard.h"

namespace pombel {

namespace {

// Every number of the round scene in one place. Canvas units are those of
// the 1080 x 1920 reference screen.
struct MainSceneData {
    // In seconds; it feeds both the RoundTimer and the first text of its label, so the two agree.
    float roundTime = 60.0f;
    // A full circle is 2 * pi radians, so the hand takes about 2.1 seconds to go round once.
    float tutorialSpeed = 3.0f; // radians per second

    FollowCameraDef camera{.offsetDistance = 8.5f,
                           .offsetHeight = 10.0f,
                           .smoothing = 5.0f,
                           .rotateSpeed = 1.5f,
                           .fieldOfView = 55.0f};

    // The player's fighter, in the middle of the arena facing up the screen.
    glm::vec3 playerPosition{0.0f, 0.0f, -1.0f};
    // Equal to PlayerFighterDef's default, but this is the value the round uses, since
    // BuildFighters passes it on.
    glm::vec4 playerColor{0.98f, 0.42f, 0.30f, 1.0f};

    // One value fills all four channels, alpha included, so this is opaque white.
    glm::vec4 white{1.0f};
    glm::vec4 panel{0.13f, 0.16f, 0.32f, 0.82f};
    glm::vec4 pill{0.10f, 0.12f, 0.28f, 0.55f}; // behind the timer, so it reads over the sky
    // Kept under half the timer's height: 150 - 2 * 60 leaves 30 units of straight edge at each
    // end.
    float pillRadius = 60.0f;
    glm::vec4 gold{1.0f, 0.83f, 0.25f, 1.0f};

    glm::vec2 timerPosition{0.0f, -70.0f}; // from the top centre
    // With the pivot on its top edge, the timer spans 70 to 220 units below the top of the screen.
    glm::vec2 timerSize{380.0f, 150.0f};
    float timerFontSize = 110.0f;

    glm::vec2 countdownSize{420.0f, 420.0f};
    float countdownFontSize = 320.0f;

    glm::vec2 leaderboardSize{285.0f, 430.0f};
    float leaderboardY = 520.0f; // from the right edge's middle
    glm::vec2 comboSize{280.0f, 120.0f};
    // Measured from the same point as the board: with centred pivots the combo spans 170 to 290
    // and the board 305 to 735, which leaves 15 units between them.
    float comboY = 230.0f;
    float labelFontSize = 48.0f;

    glm::vec2 hintPosition{0.0f, -430.0f}; // from the centre
    glm::vec2 handSize{120.0f, 120.0f};
    // Relative to the hints' holder, not the screen: -430 - 240 puts the text 670 units below the
    // centre.
    glm::vec2 hintTextPosition{0.0f, -240.0f};
    float hintFontSize = 64.0f;
};
const MainSceneData Data;

// Makes a named child of `parent` in the scene's world; fields a caller leaves out of `def` keep
// RectTransformDef's defaults.
RectTransform& Rect(Scene& scene, const char* name, RectTransform& parent,
                    const RectTransformDef& def) {
    return RectTransform::Create(scene.GetWorld(), name, parent, def);
}

// Adds a centred Text to a rect that already exists. It is no raycast target, so a label doesn't
// take the pointer from what lies under it.
Text& Label(RectTransform& rect, const std::string& text, float size, glm::vec4 color) {
    return rect.Object().AddComponent<Text>(TextDef{.text = text,
                                                    .font = DefaultFont(rect.GetWorld()),
                                                    .fontSize = size,
                                                    .color = color,
                                                    .alignH = TextAlignH::Center,
                                                    .alignV = TextAlignV::Middle,
                                                    .raycastTarget = false});
}

// The player's fighter with its row on the board.
void BuildFighters(Scene& scene, RectTransform& board) {
    World& world = scene.GetWorld();
    RegisterPrefabs(world);
    // The rows' parent has to exist first. The player takes row 0 explicitly, while
    // BuildRoundFighters numbers a bot's row by the children already there, so the first bot gets
    // row 1.
    RectTransform& rows = BuildScoreboard(board);
    BuildPlayerFighter(
        world,
        {.position = Data.playerPosition, .color = Data.playerColor, .row = AddScoreRow(rows, 0)});
    // Needs the finished player: the outfitter reads Player's skinGameobject to find the Equipment
    // it dresses, and logs an error when there is none.
    BuildRoundFighters(scene, rows);
}

// The overlay's holders that the round's other parts fill.
struct OverlayHolders {
    RectTransform& canvas;
    RectTransform& board;
    RectTransform& combo;
};

OverlayHolders BuildOverlay(Scene& scene) {
    SceneObject& root = scene.CreateObject("Overlay");
    root.AddComponent<Canvas>();
    RectTransform& canvas = root.AddComponent<RectTransform>();
    canvas.Stretch();
    InGameUIManager& overlay = root.AddComponent<InGameUIManager>();

    // Timer at the top centre.
    RectTransform& timerRect = Rect(scene, "Timer", canvas,
                                    {.anchorMin = {0.5f, 1.0f},
                                     .anchorMax = {0.5f, 1.0f},
                                     .pivot = {0.5f, 1.0f},
                                     .anchoredPosition = Data.timerPosition,
                                     .sizeDelta = Data.timerSize});
    timerRect.Object().AddComponent<Image>(
        ImageDef{.color = Data.pill,
                 .sprite = SpriteRegistry::RoundedRect(glm::ivec2(Data.timerSize),
                                                       static_cast<int>(Data.pillRadius)),
                 .raycastTarget = false});
    RectTransform& timerLabel = Rect(scene, "TimerText", timerRect, {.sizeDelta = Data.timerSize});
    RoundTimer& timer = timerRect.Object().AddComponent<RoundTimer>();
    timer.roundTime = Data.roundTime;
    timer.timerRect = timerRect;
    timer.timerText =
        Label(timerLabel, RoundTimer::FormatTime(Data.roundTime), Data.timerFontSize, Data.white);
    overlay.timer = timer;
    overlay.timerGameobject = timerRect.Object();

    // Scoreboard and combo holders, off to the right until the round begins.
    RectTransform& board =
        Rect(scene, "Scoreboard", canvas,
             {.anchorMin = {1.0f, 0.5f},
              .anchorMax = {1.0f, 0.5f},
              .anchoredPosition = {InGameUIManager::LeaderboardShownX, Data.leaderboardY},
              .sizeDelta = Data.leaderboardSize});
    overlay.leaderboardGameobject = board.Object();
    overlay.leaderboardRectTransform = board;
    RectTransform& combo = Rect(scene, "Combo", canvas,
                                {.anchorMin = {1.0f, 0.5f},
                                 .anchorMax = {1.0f, 0.5f},
                                 .anchoredPosition = {InGameUIManager::ComboShownX, Data.comboY},
                                 .sizeDelta = Data.comboSize});
    overlay.comboGameobject = combo.Object();
    overlay.comboRectTransform = combo;

    // Control hints: a hand circling over "drag to move".
    RectTransform& hints =
        Rect(scene, "Tutorial", canvas,
             {.anchoredPosition = Data.hintPosition, .sizeDelta = {600.0f, 600.0f}});
    overlay.tutorialGameobject = hints.Object();
    overlay.tutorialCanvasGroup = hints.Object().AddComponent<WidgetGroup>();
    RectTransform& hand = Rect(scene, "Hand", hints, {.sizeDelta = Data.handSize});
    hand.Object().AddComponent<Image>(
        ImageDef{.color = Data.white, .sprite = "pointer_hand", .raycastTarget = false});
    Tutorial& tutorial = hints.Object().AddComponent<Tutorial>();
    tutorial.handRectTransform = hand;
    tutorial.speed = Data.tutorialSpeed;
    RectTransform& hintText =
        Rect(scene, "HintText", hints,
             {.anchoredPosition = Data.hintTextPosition, .sizeDelta = {900.0f, 100.0f}});
    Label(hintText, "Drag to move!", Data.hintFontSize, Data.white);

    // The countdown number in the middle.
    RectTransform& countdown = Rect(scene, "Countdown", canvas, {.sizeDelta = Data.countdownSize});
    overlay.startCountdownTMP = Label(countdown, "5", Data.countdownFontSize, Data.gold);
    overlay.startCountdownRectTransform = countdown;
    overlay.startCountdownGameobject = countdown.Object();

    BuildResultsPanel(canvas, overlay);

    // Last, over everything: the fade from black.
    RectTransform& fade = Rect(scene, "Fade", canvas, {});
    fade.Stretch();
    overlay.fadeImage =
        fade.Object().AddComponent<Image>(ImageDef{.color = {0, 0, 0, 1}, .raycastTarget = false});
    return {canvas, board, combo};
}

} // namespace

// One builder per part. Everything wakes together when the scope closes, so
// the spawner finds every fighter built here at its creation, whatever the
// order of the calls.
void BuildMainScene(Scene& scene) {
    World::BuildScope build(scene.GetWorld());
    // The launch's game-state objects survive from its first scene. A round
    // loaded from the menu brings no copy of them: the menu's copy already
    // asked for the interstitial between these two rounds, and a second copy
    // would ask again over the countdown.
    if (!GameManager::Instance(scene.GetWorld())) BuildGameStateObjects(scene);
    BuildRoundArena(scene);
    CameraController& camera = AddFollowCamera(scene, Data.camera);
    const OverlayHolders overlay = BuildOverlay(scene);
    BuildComboDisplay(scene, overlay.combo);
    // The floating score texts get their own material, which the close-up fades.
    std::shared_ptr<UiMaterial> coinCounters;
    if (const auto font = DefaultFont(scene.GetWorld()); font && font->Material())
        coinCounters = font->Material()->Clone("Coin counters");
    RegisterFighterTemplates(scene.GetWorld(), coinCounters);
    BuildFighters(scene, overlay.board);
    BuildRoundSpawner(scene);
    BuildCloseUpRecorder(scene, camera, overlay.canvas, coinCounters);
}

// Passes the builder itself, not a built scene, under the name by which the scene is asked for.
void RegisterMainScene(SceneManager& scenes) {
    scenes.Register(MainSceneName, BuildMainScene);
}

} // namespace pombel
