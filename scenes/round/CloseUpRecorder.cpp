/*
 * Assembles the objects the promotional shot needs and hands them to one AdRecorderManager, which
 * keeps references to them and runs the shot. The builder reads the scene as it stands: it looks
 * up the player by tag and gathers the name labels of the fighters, so both have to exist before
 * it is called. The rest it makes itself: a second camera that starts inactive, and a canvas with
 * frost, title and tagline band. Materials are shared with the recorder, so a change made there
 * shows on what is drawn with them.
 */
#include "scenes/round/CloseUpRecorder.h"

#include <glm/vec4.hpp>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/Volume.h"
#include "engine/ui/BlurLayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMaterial.h"
#include "engine/ui/WidgetGroup.h"
#include "game/common/GameTags.h"
#include "game/fighters/CameraController.h"
#include "game/fighters/Character.h"
#include "game/services/AdRecorderManager.h"

namespace pombel {

namespace {

// The close-up's numbers, in one place (canvas units of the 1080 x 1920 screen).
struct CloseUpData {
    // Added to the fighter's position as it is, along the world's axes, so the fighter's yaw does
    // not turn it.
    glm::vec3 offset{1.4f, 1.5f, -2.6f}; // from the player's fighter, in front and to the side
    // Matches the length of the offset: the square root of 1.4² + 1.5² + 2.6² is about 3.31.
    // Change the two together, or the fighter drifts out of focus.
    float focusDistance = 3.3f;          // on the fighter
    float blendTime = 1.5f;              // from the follow camera
    glm::vec4 frost{1.0f};
    std::string title = "POMBEL";
    float titleSize = 260.0f;
    // The title's rectangle, while titleSize is its font size.
    glm::vec2 titleSize2{1000.0f, 340.0f};
    glm::vec2 titlePosition{0.0f, 260.0f}; // from the centre
    glm::vec4 titleColor{1.0f, 0.83f, 0.25f, 1.0f};
    std::string tagline = "Swing, score, take the crown!";
    float taglineSize = 64.0f;
    glm::vec2 bandSize{1080.0f, 160.0f};
    glm::vec2 bandPosition{0.0f, -520.0f};
    glm::vec4 bandColor{0.10f, 0.08f, 0.28f, 0.75f};
    glm::vec4 taglineColor{1.0f};
};
const CloseUpData Data;

RectTransform& Layer(World& world, const char* name, RectTransform& parent,
                     const RectTransformDef& def = {}) {
    return RectTransform::Create(world, name, parent, def);
}

} // namespace

void BuildCloseUpRecorder(Scene& scene, CameraController& followCamera, RectTransform& overlay,
                          std::shared_ptr<UiMaterial> coinCounters) {
    World& world = scene.GetWorld();
    followCamera.Object().AddComponent<CameraBrain>().blendTime = Data.blendTime;

    SceneObject& root = scene.CreateObject("AdRecorder");
    // The recorder's fields are filled step by step below. BuildMainScene calls this inside its
    // build scope, so the recorder wakes only once they are all set.
    AdRecorderManager& recorder = root.AddComponent<AdRecorderManager>();

    // The close-up camera, with the volume its depth of field lives in.
    SceneObject& closeUp = scene.CreateObject("CloseUpCamera");
    VirtualCamera& virtualCamera = closeUp.AddComponent<VirtualCamera>();
    virtualCamera.followOffset = Data.offset;
    // Without a player the camera is still built, but with no target and no starting position.
    if (SceneObject* player = world.FindWithTag(Tags::Player)) {
        virtualCamera.follow = *player;
        virtualCamera.lookAt = *player;
        // Starts the camera where its follow offset will hold it. With the round's player at (0,
        // 0, -1) that is (1.4, 1.5, -3.6).
        closeUp.GetTransform().SetPosition(player->GetTransform().Position() + Data.offset);
    }
    Volume& volume = closeUp.AddComponent<Volume>();
    volume.profile->Add<DepthOfField>().settings.focusDistance = Data.focusDistance;
    // Switched off only after it is fully set up; the recorder holds references to it and its
    // components.
    closeUp.SetActive(false);
    recorder.closeUpCameraGameobject = closeUp;
    recorder.closeUpCamera = virtualCamera;
    recorder.volume = volume;

    // The round's interface and the labels over the fighters.
    recorder.coinCounterMaterial = std::move(coinCounters);
    recorder.gameplayGameobject = overlay.Object();
    WidgetGroup* hud = overlay.Object().GetComponent<WidgetGroup>();
    // An existing group is reused, so the overlay does not end up with two of them.
    recorder.gameplayCanvasGroup = hud ? hud : &overlay.Object().AddComponent<WidgetGroup>();
    for (Character* fighter : world.FindObjectsOfType<Character>(true)) {
        // Fighters without a name label are left out, so the list holds no empty entries.
        if (fighter->nameTMP) recorder.counterTMPs.push_back(fighter->nameTMP);
    }

    // Over everything: the frost, the title and its overlay.
    SceneObject& canvasObject = scene.CreateObject("CloseUpCanvas");
    canvasObject.AddComponent<Canvas>();
    RectTransform& canvas = canvasObject.AddComponent<RectTransform>();
    canvas.Stretch();
    // Created before the title and the band, so that it lies beneath them.
    RectTransform& frost = Layer(world, "Frost", canvas);
    frost.Stretch();
    recorder.uiBlurMaterial = UiMaterial::Create("Close-up frost", UiShaders::FrostedBlur);
    frost.Object().AddComponent<Image>(
        ImageDef{.color = Data.frost, .raycastTarget = false, .material = recorder.uiBlurMaterial});
    frost.Object().AddComponent<BlurLayer>();

    RectTransform& title =
        Layer(world, "Title", canvas,
              {.anchoredPosition = Data.titlePosition, .sizeDelta = Data.titleSize2});
    recorder.pombelTMP = title.Object().AddComponent<Text>(TextDef{.text = Data.title,
                                                                   .font = DefaultFont(world),
                                                                   .fontSize = Data.titleSize,
                                                                   .color = Data.titleColor,
                                                                   .alignH = TextAlignH::Center,
                                                                   .alignV = TextAlignV::Middle,
                                                                   .raycastTarget = false});

    RectTransform& band =
        Layer(world, "TitleOverlay", canvas,
              {.anchoredPosition = Data.bandPosition, .sizeDelta = Data.bandSize});
    // The tagline is a child of the band, so this one group covers both; the title stands outside
    // it.
    recorder.canvasGroup = band.Object().AddComponent<WidgetGroup>();
    band.Object().AddComponent<Image>(ImageDef{.color = Data.bandColor, .raycastTarget = false});
    RectTransform& tagline = Layer(world, "Tagline", band);
    tagline.Stretch();
    tagline.Object().AddComponent<Text>(TextDef{.text = Data.tagline,
                                                .font = DefaultFont(world),
                                                .fontSize = Data.taglineSize,
                                                .color = Data.taglineColor,
                                                .alignH = TextAlignH::Center,
                                                .alignV = TextAlignV::Middle,
                                                .raycastTarget = false});
}

} // namespace pombel
