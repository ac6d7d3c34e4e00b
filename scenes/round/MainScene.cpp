#include "scenes/round/MainScene.h"

#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/vec4.hpp>

#include "engine/core/World.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleEffect.h"
#include "engine/resources/PrefabRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetGroup.h"
#include "engine/uirender/SpriteRegistry.h"
#include "game/common/TemplateIds.h"
#include "game/fighters/ScorePanel.h"
#include "game/game_state/RoundTimer.h"
#include "game/game_state/Tutorial.h"
#include "game/round_ui/InGameUIManager.h"
#include "scenes/arena/ArenaScenery.h"
#include "scenes/common/GameStateObjects.h"
#include "scenes/common/MainCamera.h"
#include "scenes/prefabs/PrefabCatalog.h"
#include "scenes/prefabs/PrefabParts.h"
#include "scenes/round/PlayerFighter.h"
#include "scenes/round/PracticeTarget.h"
#include "scenes/round/ResultsPanel.h"
#include "scenes/round/RoundFighters.h"
#include "scenes/round/Scoreboard.h"

namespace pombel {

namespace {

// Every number of the round scene in one place. Canvas units are those of
// the 1080 x 1920 reference screen.
struct MainSceneData {
    float roundTime = 60.0f;
    float tutorialSpeed = 3.0f; // radians per second

    FollowCameraDef camera{.offsetDistance = 8.5f,
                           .offsetHeight = 10.0f,
                           .smoothing = 5.0f,
                           .rotateSpeed = 1.5f,
                           .fieldOfView = 55.0f};

    // The player's fighter, in the middle of the meadow facing up the screen.
    glm::vec3 playerPosition{0.0f, 0.0f, -1.0f};
    glm::vec4 playerColor{0.98f, 0.42f, 0.30f, 1.0f};

    // Idle monsters to swing at until the arena brings its own.
    struct Target {
        const char* id;
        glm::vec3 position;
        float yaw;
    };
    std::vector<Target> targets{{PrefabId::Slime, {1.6f, 0, 3.2f}, 200.0f},
                                {PrefabId::Egglet, {-2.8f, 0, 2.4f}, 150.0f},
                                {PrefabId::Ghost, {3.6f, 0, -3.0f}, 250.0f},
                                {PrefabId::Slime, {-4.0f, 0, -2.6f}, 100.0f}};
    float targetMinRadius = 2.5f;
    float targetMaxRadius = 7.5f;

    // An invisible fence round the walkable grass: the player's body stops there.
    // Few sides: static colliders are re-placed every physics step.
    float fenceRadius = 10.6f;
    int fenceSides = 16;
    glm::vec3 fencePost{4.4f, 2.0f, 0.6f}; // one side's box: along, height, across

    glm::vec4 white{1.0f};
    glm::vec4 panel{0.13f, 0.16f, 0.32f, 0.82f};
    glm::vec4 pill{0.10f, 0.12f, 0.28f, 0.55f}; // behind the timer, so it reads over the sky
    float pillRadius = 60.0f;
    glm::vec4 gold{1.0f, 0.83f, 0.25f, 1.0f};

    glm::vec2 timerPosition{0.0f, -70.0f}; // from the top centre
    glm::vec2 timerSize{380.0f, 150.0f};
    float timerFontSize = 110.0f;

    glm::vec2 countdownSize{420.0f, 420.0f};
    float countdownFontSize = 320.0f;

    glm::vec2 leaderboardSize{285.0f, 430.0f};
    float leaderboardY = 520.0f; // from the right edge's middle
    glm::vec2 comboSize{280.0f, 120.0f};
    float comboY = 230.0f;
    float labelFontSize = 48.0f;

    glm::vec2 hintPosition{0.0f, -430.0f}; // from the centre
    glm::vec2 handSize{120.0f, 120.0f};
    glm::vec2 hintTextPosition{0.0f, -240.0f};
    float hintFontSize = 64.0f;
};
const MainSceneData Data;

RectTransform& Rect(Scene& scene, const char* name, RectTransform& parent,
                    const RectTransformDef& def) {
    return RectTransform::Create(scene.GetWorld(), name, parent, def);
}

Text& Label(RectTransform& rect, const std::string& text, float size, glm::vec4 color) {
    return rect.Object().AddComponent<Text>(TextDef{.text = text,
                                                    .font = DefaultFont(rect.GetWorld()),
                                                    .fontSize = size,
                                                    .color = color,
                                                    .alignH = TextAlignH::Center,
                                                    .alignV = TextAlignV::Middle,
                                                    .raycastTarget = false});
}

void BuildFence(Scene& scene) {
    SceneObject& fence = scene.CreateObject("Fence");
    const float step = glm::two_pi<float>() / static_cast<float>(Data.fenceSides);
    for (int i = 0; i < Data.fenceSides; ++i) {
        const float angle = step * static_cast<float>(i);
        SceneObject& side = scene.CreateObject("FenceSide", &fence.GetTransform());
        const glm::vec3 out{std::sin(angle), 0.0f, std::cos(angle)};
        side.GetTransform().SetPosition(out * (Data.fenceRadius + Data.fencePost.z * 0.5f));
        side.GetTransform().LookAt(glm::vec3(0.0f));
        auto& box = side.AddComponent<BoxCollider>();
        box.size = {Data.fencePost.x, Data.fencePost.y, Data.fencePost.z};
        box.center = {0.0f, Data.fencePost.y * 0.5f, 0.0f};
    }
}

void BuildArena(Scene& scene) {
    World& world = scene.GetWorld();
    const ArenaSceneryDef scenery;
    ApplyArenaAir(world, scenery);

    AddFollowCamera(scene, Data.camera);

    Navigation(world).Build(BuildArenaScenery(scene, scenery));
    BuildFence(scene);
}

void BuildPracticeTargets(Scene& scene) {
    World& world = scene.GetWorld();
    SceneObject& puffObject = scene.CreateObject("Puff");
    ParticleEffect& puff = puffObject.AddComponent<ParticleEffect>(DeathPuffSettings());
    for (const auto& t : Data.targets) {
        const Ref<SceneObject> monster = Prefabs(world).Instantiate(
            world, t.id, t.position, Transform::FromEuler({0.0f, t.yaw, 0.0f}));
        if (!monster) continue;
        PracticeTarget& target = monster->AddComponent<PracticeTarget>();
        target.puff = puff;
        target.minRadius = Data.targetMinRadius;
        target.maxRadius = Data.targetMaxRadius;
    }
}

// The player's fighter with its row on the board, and something to swing at.
void BuildFighters(Scene& scene, RectTransform& board) {
    World& world = scene.GetWorld();
    RegisterPrefabs(world);
    RectTransform& rows = BuildScoreboard(board);
    BuildPlayerFighter(
        world,
        {.position = Data.playerPosition, .color = Data.playerColor, .row = AddScoreRow(rows, 0)});
    BuildRoundFighters(scene, rows);
    BuildPracticeTargets(scene);
}

RectTransform& BuildOverlay(Scene& scene) {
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
    return board;
}

} // namespace

void BuildMainScene(Scene& scene) {
    World::BuildScope build(scene.GetWorld());
    BuildGameStateObjects(scene);
    BuildArena(scene);
    RectTransform& board = BuildOverlay(scene);
    BuildFighters(scene, board);
}

void RegisterMainScene(SceneManager& scenes) {
    scenes.Register(MainSceneName, BuildMainScene);
}

} // namespace pombel
