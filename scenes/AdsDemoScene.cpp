/*
 * Builds a small scene for trying out ads: the arena as a backdrop, and a canvas with a hint line
 * and a status line. A component on the canvas polls the keys every frame, passes them to the ads
 * manager as show requests, and then rewrites the status from the manager and the coin balance.
 * The game state objects are built first, ahead of the scenery and the canvas.
 */
#include "scenes/AdsDemoScene.h"

#include <memory>

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/game_state/GameManager.h"
#include "game/services/AdsManager.h"
#include "scenes/arena/ArenaScenery.h"
#include "scenes/common/GameStateObjects.h"
#include "scenes/common/MainCamera.h"

namespace pombel {

namespace {

const AdsDemoData Data;

// Reads the demo's keys and shows what the ads manager holds.
class AdsDemoKeys : public Component {
public:
    explicit AdsDemoKeys(Text& status) : status(status) {}

    void Update() override {
        // Looked up anew each frame rather than kept; without a manager the keys do nothing and
        // the status keeps its last text.
        AdsManager* ads = AdsManager::Instance(GetWorld());
        if (!ads) return;
        // Without a platform only the keys are skipped; the status below is still refreshed.
        if (const Platform* platform = Platform::Of(GetWorld())) {
            const Input& input = platform->GetInput();
            if (input.GetKeyDown(Key::I)) ads->ShowInter();
            if (input.GetKeyDown(Key::R)) {
                // The amount is set before the video is requested, so that it is in place when the
                // reward is earned.
                ads->SetGainedAmount(Data.gainedGutos);
                ads->ShowRewarded();
            }
        }
        if (status)
            status->SetText(fmt::format("Video {}   Gutos {}",
                                        ads->IsRewardedReady() ? "ready" : "not ready",
                                        GameManager::Gutos(GetWorld())));
    }

private:
    Ref<Text> status;
};

// Adds one centred line of text, spanning the root's full width, with its top edge the given
// distance below the root's top.
Text& Line(World& world, const char* name, RectTransform& root, float top, const std::string& text,
           glm::vec4 color) {
    // The anchors stretch from the left edge to the right, so a width delta of 0 means exactly the
    // parent's width. Y points up, hence the negated offset.
    RectTransform& rect = RectTransform::Create(world, name, root,
                                                {.anchorMin = {0.0f, 1.0f},
                                                 .anchorMax = {1.0f, 1.0f},
                                                 .pivot = {0.5f, 1.0f},
                                                 .anchoredPosition = {0.0f, -top},
                                                 .sizeDelta = {0.0f, Data.lineHeight}});
    return rect.Object().AddComponent<Text>(TextDef{.text = text,
                                                    .font = DefaultFont(world),
                                                    .fontSize = Data.hintSize,
                                                    .color = color,
                                                    .alignH = TextAlignH::Center,
                                                    .alignV = TextAlignV::Middle,
                                                    .raycastTarget = false});
}

} // namespace

void BuildAdsDemoScene(Scene& scene) {
    World& world = scene.GetWorld();
    World::BuildScope build(world);
    BuildGameStateObjects(scene);
    // One def feeds both the air and the scenery, so the two cannot disagree.
    const ArenaSceneryDef scenery;
    ApplyArenaAir(world, scenery);
    AddMainCamera(scene, Data.cameraPosition, Data.cameraTarget, Data.fieldOfView);
    BuildArenaScenery(scene, scenery);

    SceneObject& canvas = scene.CreateObject("Demo Canvas");
    canvas.AddComponent<Canvas>();
    RectTransform& root = canvas.AddComponent<RectTransform>();
    Line(world, "Hint", root, Data.hintTop, Data.hint, Data.hintColor);
    // Sits directly under the hint, one line height lower, and starts empty; the component added
    // below fills it on its first update.
    Text& status =
        Line(world, "Status", root, Data.hintTop + Data.lineHeight, "", Data.statusColor);
    canvas.AddComponent<AdsDemoKeys>(status);
}

} // namespace pombel
