/*
 * Builds a small showcase world with a menu panel over it, entirely in code. RegisterDemoScene
 * hands BuildDemoScene to the scene manager; when run, it sets up the air, font, camera and
 * scenery, then the props, and the panel last. World numbers come from Data below and panel
 * numbers from DemoPanel in the header, and both are constant. One font serves the fighter's label
 * and the panel's texts. After the build, DemoSpin keeps the star turning and DemoClickSound
 * answers clicks on the button's face.
 */
#include "scenes/DemoScene.h"

#include "scenes/arena/ArenaScenery.h"

#include <cmath>
#include <memory>

#include <glm/gtc/constants.hpp>

#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/WorldText.h"
#include "engine/uirender/SpriteRegistry.h"
#include "game/game_state/ButtonClick.h"
#include "scenes/common/MainCamera.h"
#include "scenes/prefabs/PrefabParts.h"

namespace pombel {

namespace {

// Everything the demo shows, in one place.
struct DemoData {
    // Camera: behind and above the arena centre, looking down at 45 degrees.
    glm::vec3 cameraPosition{0.0f, 11.5f, -11.5f};
    // Aiming 1.8 past the centre flattens the view a little: 11.5 down over 13.3 forward is a
    // pitch of about 41 degrees.
    glm::vec3 cameraTarget{0.0f, 0.0f, 1.8f};
    float fieldOfView = 55.0f;

    // Props on the meadow that are the demo's own.
    glm::vec4 trunk{0.55f, 0.36f, 0.22f, 1.0f};

    // Fighter.
    glm::vec3 fighterPosition{-1.4f, 0.0f, 0.4f};
    float fighterYaw = 200.0f; // turned towards the camera
    // The middle slime's yaw; the build loop fans the other two 25 degrees to either side of it.
    float slimeYaw = 180.0f;
    glm::vec4 shirt{0.98f, 0.42f, 0.30f, 1.0f};
    glm::vec4 skin{1.0f, 0.82f, 0.66f, 1.0f};
    glm::vec4 pants{0.25f, 0.35f, 0.70f, 1.0f};
    glm::vec4 sword{0.85f, 0.88f, 0.95f, 1.0f};
    // The label over the fighter, turned to the camera.
    std::string fighterLabel = "You";
    // The helmet's top is at 2.0 + 0.45 * 0.6 = 2.27, so 2.75 puts the label's origin about half a
    // unit above it.
    glm::vec3 labelOffset{0.0f, 2.75f, 0.0f};
    float labelSize = 0.6f; // world units per em
    glm::vec2 labelBox{3.0f, 0.8f};
    glm::vec4 labelColor{1.0f, 0.95f, 0.55f, 1.0f};

    // Slimes.
    glm::vec3 slimes[3] = {{2.2f, 0, 1.8f}, {0.6f, 0, 4.6f}, {2.8f, 0, -2.4f}};
    // Paired with `slimes` by index. The build loop counts to a literal 3, so a new slime needs an
    // entry in both arrays and a new loop bound.
    glm::vec4 slimeColors[3] = {
        {0.55f, 0.35f, 0.95f, 1.0f}, {0.25f, 0.80f, 0.95f, 1.0f}, {1.0f, 0.55f, 0.75f, 1.0f}};

    // Power-up star with sparkles, and a gold ring.
    glm::vec3 starPosition{0.0f, 1.3f, -1.6f};
    glm::vec4 starColor{1.0f, 0.84f, 0.20f, 1.0f};
    float starSpinDegreesPerSecond = 50.0f;
    // The height equals the torus's minor radius of 0.14, so a ring lying flat rests on y = 0.
    // Change the two together.
    glm::vec3 ringPosition{-2.2f, 0.14f, -3.2f};
    glm::vec4 ringColor{1.0f, 0.72f, 0.18f, 1.0f};

    // A monster's death puff, where one has just been struck.
    glm::vec3 puffPosition{1.2f, 0.5f, 0.2f};
    // Replaces the duration that DeathPuffSettings gives, in this scene's copy of the settings.
    float puffRepeatSeconds = 0.8f;
};

const DemoData Data;

// Turns its object about the vertical axis.
class DemoSpin : public Component {
public:
    explicit DemoSpin(float degreesPerSecond) : speed(degreesPerSecond) {}
    void Update() override {
        // Scaling by the frame's time keeps the speed independent of the frame rate: 50 degrees
        // per second is a full turn in 7.2 seconds.
        angle += speed * GetTime().deltaTime;
        // Writes the whole rotation from the running angle, so a yaw given to Place, or any pitch
        // or roll, is lost on the first update.
        GetTransform().SetLocalEulerAngles({0.0f, angle, 0.0f});
    }

private:
    float speed;
    float angle = 0.0f;
};

// Creates an unparented object with the default material. Color is not a parameter because the
// mesh builders put it into the mesh, which is why differently colored props can use the same
// material. The returned reference lets the caller add more components, as the star does with
// DemoSpin.
SceneObject& Place(Scene& scene, const char* name, const std::shared_ptr<Mesh>& mesh,
                   glm::vec3 position, bool castShadow = true, float yaw = 0.0f) {
    SceneObject& object = scene.CreateObject(name);
    object.GetTransform().SetLocalPosition(position);
    object.GetTransform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
    object.AddComponent<MeshRenderer>(mesh, MeshRenderer::DefaultMaterial(), castShadow);
    return object;
}

// Merges all body parts into one mesh, so the fighter is a single object that cannot move its
// limbs. The face and the sword point along +z; the scene's yaw of 200 degrees turns them towards
// the camera on the -z side.
std::shared_ptr<Mesh> FighterMesh() {
    MeshBuilder b;
    const glm::vec4 dark{0.15f, 0.15f, 0.2f, 1.0f};
    b.Capsule({.radius = 0.16f, .height = 0.8f, .segments = 8, .capRings = 2, .color = Data.pants},
              {.position = {-0.18f, 0.4f, 0}});
    b.Capsule({.radius = 0.16f, .height = 0.8f, .segments = 8, .capRings = 2, .color = Data.pants},
              {.position = {0.18f, 0.4f, 0}});
    b.Capsule({.radius = 0.38f, .height = 1.0f, .segments = 10, .capRings = 3, .color = Data.shirt},
              {.position = {0, 1.05f, 0}});
    b.Capsule({.radius = 0.12f, .height = 0.7f, .segments = 8, .capRings = 2, .color = Data.skin},
              {.position = {-0.5f, 1.05f, 0}, .rotation = {0, 0, -20}});
    b.Capsule({.radius = 0.12f, .height = 0.7f, .segments = 8, .capRings = 2, .color = Data.skin},
              {.position = {0.5f, 1.05f, 0.1f}, .rotation = {-40, 0, 15}});
    b.Sphere({.radius = 0.42f, .segments = 12, .rings = 8, .color = Data.skin},
             {.position = {0, 1.85f, 0}});
    // The eye's centre lies about 0.41 from the head's centre, just under the 0.42 surface, so
    // most of its 0.07 radius shows as a bump.
    b.Sphere({.radius = 0.07f, .segments = 6, .rings = 4, .color = dark},
             {.position = {-0.15f, 1.92f, 0.37f}});
    b.Sphere({.radius = 0.07f, .segments = 6, .rings = 4, .color = dark},
             {.position = {0.15f, 1.92f, 0.37f}});
    // Helmet and sword.
    b.Sphere({.radius = 0.45f, .segments = 12, .rings = 8, .color = Data.shirt},
             {.position = {0, 2.0f, -0.04f}, .scale = {1.0f, 0.6f, 1.0f}});
    // The blade is 1.1 long and centred at z = 0.75, so it runs from 0.2 to 1.3; the crosspiece
    // below sits at its near end, z = 0.2.
    b.Box({.size = {0.1f, 0.1f, 1.1f}, .color = Data.sword}, {.position = {0.62f, 0.95f, 0.75f}});
    b.Box({.size = {0.35f, 0.08f, 0.1f}, .color = Data.trunk}, {.position = {0.62f, 0.95f, 0.2f}});
    return b.Build();
}

// The color is part of the mesh, so each slime needs a mesh of its own. Like the fighter, it looks
// along +z.
std::shared_ptr<Mesh> SlimeMesh(glm::vec4 color) {
    MeshBuilder b;
    const glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f}, dark{0.1f, 0.1f, 0.15f, 1.0f};
    // Flattening makes the half height 0.6 * 0.75 = 0.45. With the centre at 0.42 the body dips
    // 0.03 below the ground and shows no gap under it.
    b.Sphere({.radius = 0.6f, .segments = 10, .rings = 6, .color = color},
             {.position = {0, 0.42f, 0}, .scale = {1.0f, 0.75f, 1.0f}});
    for (float side : {-1.0f, 1.0f}) {
        b.Sphere({.radius = 0.13f, .segments = 8, .rings = 5, .color = white},
                 {.position = {0.2f * side, 0.55f, 0.48f}});
        // The pupil reaches z = 0.58 + 0.07 = 0.65 and the white 0.48 + 0.13 = 0.61, so the pupil
        // stands out in front instead of being buried.
        b.Sphere({.radius = 0.07f, .segments = 6, .rings = 4, .color = dark},
                 {.position = {0.2f * side, 0.56f, 0.58f}});
    }
    return b.Build();
}

// Plays the panel's click sound when its button is clicked.
class DemoClickSound : public Component {
public:
    // In the initialiser, the `cue` inside the move is the parameter, which hides the member of
    // the same name.
    explicit DemoClickSound(std::string cue) : cue(std::move(cue)) {}

    // Needs the Button on the same object by the time it runs, so BuildPlayButton adds that first.
    // Without a Button no listener is added and the component stays silent.
    void Awake() override {
        clip = Sounds(GetWorld()).Find(cue);
        // A missing sound is logged here and is not fatal: the button still works, and Play skips
        // the null clip on every click.
        if (!clip) Log::Error("Demo: no sound named \"{}\" for the PLAY button", cue);
        source = std::make_unique<AudioSource>(Audio(GetWorld()),
                                               AudioSourceDef{.outputGroup = SfxGroup});
        button = GetComponent<Button>();
        // The listener captures `this`, so it must be removed before this component goes away. The
        // returned id is kept for that.
        if (button) listener = button->OnClick().AddListener([this] { Play(); });
    }
    void OnDestroy() override {
        // The check covers an object on which Awake found no Button; `listener` is then still its
        // initial 0 and belongs to no subscription.
        if (button) button->OnClick().RemoveListener(listener);
    }

private:
    static constexpr const char* SfxGroup = "Sfx";
    void Play() {
        if (clip) source->PlayOneShot(clip);
    }

    std::string cue;
    std::shared_ptr<const AudioClip> clip;
    std::unique_ptr<AudioSource> source;
    Ref<Button> button;
    int listener = 0;
};

// Both anchors are the same point, so `size` is the rectangle's real size rather than a difference
// from the parent's, and `position` is the offset from that anchor to the pivot.
RectTransform& Rect(World& world, const char* name, RectTransform& parent, glm::vec2 anchor,
                    glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    return RectTransform::Create(world, name, parent,
                                 {.anchorMin = anchor,
                                  .anchorMax = anchor,
                                  .pivot = pivot,
                                  .anchoredPosition = position,
                                  .sizeDelta = size});
}

// A rounded picture made for exactly this size, so its corners stay round.
Image& RoundedImage(RectTransform& rect, glm::vec2 size, float radius, glm::vec4 color,
                    bool catchesPointers) {
    ImageDef def;
    def.color = color;
    // `size` must be the size the rectangle was created with, or the picture is stretched and its
    // corners with it. The casts drop fractions; the sizes used here, such as 928 x 658, are
    // whole.
    def.sprite = SpriteRegistry::RoundedRect(glm::ivec2(size), static_cast<int>(radius));
    def.raycastTarget = catchesPointers;
    return rect.Object().AddComponent<Image>(def);
}

// A full-width line of centred text whose box starts `top` below the
// parent's top edge.
void TextLine(World& world, const char* name, RectTransform& parent, float top, float height,
              const std::string& text, float size, glm::vec4 color,
              const std::shared_ptr<Font>& font) {
    // The anchors span the parent's top edge, so a width of 0 in sizeDelta means the parent's full
    // width. The title's box runs from 40 to 280 below the panel's top, and the subtitle starts at
    // 282.
    RectTransform& rect = RectTransform::Create(world, name, parent,
                                                {.anchorMin = {0.0f, 1.0f},
                                                 .anchorMax = {1.0f, 1.0f},
                                                 .pivot = {0.5f, 1.0f},
                                                 .anchoredPosition = {0.0f, -top},
                                                 .sizeDelta = {0.0f, height}});
    rect.Object().AddComponent<Text>(TextDef{.text = text,
                                             .font = font,
                                             .fontSize = size,
                                             .color = color,
                                             .alignH = TextAlignH::Center,
                                             .alignV = TextAlignV::Middle,
                                             .raycastTarget = false});
}

// The outer rectangle draws nothing and holds the lip, the face and the hand together. The face
// carries the picture, the Button and the click components, so it can move while the lip and the
// hand stay in place.
void BuildPlayButton(World& world, RectTransform& panel, const std::shared_ptr<Font>& font) {
    const DemoPanelDef& d = DemoPanel;
    const glm::vec2 bottomCentre{0.5f, 0.0f};
    RectTransform& button = Rect(world, DemoPlayButtonName, panel, bottomCentre, bottomCentre,
                                 {0.0f, d.buttonBottom}, d.buttonSize);
    // Lip and face are both 210 - 22 = 188 high. With the face raised by 22 they fill the button's
    // 210, and the bottom 22 of the lip stays visible.
    const glm::vec2 faceSize{d.buttonSize.x, d.buttonSize.y - d.buttonLip};
    RectTransform& lip =
        Rect(world, "Play Lip", button, bottomCentre, bottomCentre, {0.0f, 0.0f}, faceSize);
    RoundedImage(lip, faceSize, d.buttonRadius, d.buttonLipColor, false);

    // Raised by the lip; ButtonClick rests it on its anchor while pressed.
    RectTransform& face = Rect(world, DemoPlayFaceName, button, bottomCentre, bottomCentre,
                               {0.0f, d.buttonLip}, faceSize);
    // The face takes the pointer for the Button on the same object. The label and the hand let
    // pointers through, so a tap on either still reaches the face.
    RoundedImage(face, faceSize, d.buttonRadius, d.buttonFaceColor, true);
    face.Object().AddComponent<Button>();
    face.Object().AddComponent<ButtonClick>();
    face.Object().AddComponent<DemoClickSound>(d.clickSound);
    // A child of the face, so the text sinks with it when the button is pressed.
    RectTransform& label = RectTransform::Create(world, "Play Label", face);
    label.Stretch();
    label.Object().AddComponent<Text>(TextDef{.text = d.buttonLabel,
                                              .font = font,
                                              .fontSize = d.buttonLabelSize,
                                              .color = d.buttonLabelColor,
                                              .alignH = TextAlignH::Center,
                                              .alignV = TextAlignV::Middle,
                                              .raycastTarget = false});

    // The fingertip sits near the top middle of the hand picture.
    RectTransform& hand = Rect(world, "Tap Hint", button, {1.0f, 0.0f}, {0.4f, 0.95f}, d.handOffset,
                               glm::vec2(d.handSize));
    hand.Object().AddComponent<Image>(
        ImageDef{.sprite = std::string(SpriteRegistry::PointerHand), .raycastTarget = false});
    // Moves the fingertip from 50 down to 50 - 18 = 32 and back without end. Each way takes 0.55
    // seconds, so a full bob takes 1.1.
    TweenAnchorPosY(hand, d.handOffset.y - d.handBob, d.handBobSeconds)
        .SetEase(Ease::InOutSine)
        .SetLoops(EndlessLoops, LoopType::Yoyo);
}

// Expects a font that is not null, since its material is read straight away. The panel and
// everything on it hang from the canvas object's RectTransform.
void BuildMenuPanel(Scene& scene, const std::shared_ptr<Font>& font) {
    World& world = scene.GetWorld();
    const DemoPanelDef& d = DemoPanel;
    const std::shared_ptr<UiMaterial>& look = font->Material();
    // This material belongs to the font, not to the panel, so the outline reaches other texts
    // drawn with it too.
    look->SetFloat(UiMaterial::OutlineWidth, d.outlineWidth);
    look->SetColor(UiMaterial::OutlineColor, d.outlineColor);

    SceneObject& canvasObject = scene.CreateObject("Menu Canvas");
    canvasObject.AddComponent<Canvas>();
    RectTransform& root = canvasObject.AddComponent<RectTransform>();

    const glm::vec2 topCentre{0.5f, 1.0f};
    RectTransform& panel =
        Rect(world, DemoPanelName, root, topCentre, topCentre, {0.0f, -d.topMargin}, d.size);
    // The rim's picture covers the whole panel and takes pointers, so taps beside the button end
    // here. The face on top of it lets them through.
    RoundedImage(panel, d.size, d.cornerRadius, d.rimColor, true);
    const glm::vec2 faceSize = d.size - glm::vec2(2.0f * d.rim);
    RectTransform& face = Rect(world, "Panel Face", panel, glm::vec2(0.5f), glm::vec2(0.5f),
                               glm::vec2(0.0f), faceSize);
    // The inner radius is 84 - 16 = 68, which gives both corners the same centre and keeps the rim
    // equally wide round the bend.
    RoundedImage(face, faceSize, d.cornerRadius - d.rim, d.faceColor, false);

    // The sign mirrors both offset and tilt, giving stars at x = -440 and 440 that lean opposite
    // ways. Their centres are 30 below the panel's top and half their size is 75, so they stick
    // out about 45 above it.
    for (float side : {-1.0f, 1.0f}) {
        RectTransform& star = Rect(world, "Title Star", panel, topCentre, glm::vec2(0.5f),
                                   {side * d.starOffset.x, d.starOffset.y}, glm::vec2(d.starSize));
        star.SetLocalRotationZ(side * -d.starTilt);
        star.Object().AddComponent<Image>(ImageDef{.color = d.starColor,
                                                   .sprite = std::string(SpriteRegistry::Star),
                                                   .raycastTarget = false});
    }
    TextLine(world, DemoTitleName, panel, d.titleTop, d.titleHeight, d.title, d.titleSize,
             d.titleColor, font);
    TextLine(world, "Subtitle", panel, d.subtitleTop, d.subtitleHeight, d.subtitle, d.subtitleSize,
             d.subtitleColor, font);
    BuildPlayButton(world, panel, font);
}

} // namespace

void BuildDemoScene(Scene& scene) {
    World& world = scene.GetWorld();
    // Named, so that it lives until the function returns and covers every object made below; an
    // unnamed temporary would end on this line.
    World::BuildScope build(world);
    // One set of defaults goes to both the air and the scenery, so the two agree.
    const ArenaSceneryDef scenery;
    ApplyArenaAir(world, scenery);
    // The game font; a missing file is reported once, naming its settings.
    const std::shared_ptr<Font> font = DefaultFont(world);

    // Has to come before the fighter's label, which copies the camera's rotation.
    Camera& camera = AddMainCamera(scene, Data.cameraPosition, Data.cameraTarget, Data.fieldOfView);
    SceneObject& cameraObject = camera.Object();

    BuildArenaScenery(scene, scenery);

    Place(scene, "Fighter", FighterMesh(), Data.fighterPosition, true, Data.fighterYaw);
    SceneObject& label = scene.CreateObject("Fighter Label");
    label.GetTransform().SetPosition(Data.fighterPosition + Data.labelOffset);
    // Copied once, at build time. If the camera were turned later, this code would not turn the
    // label after it.
    label.GetTransform().SetRotation(cameraObject.GetTransform().Rotation());
    label.AddComponent<WorldText>(TextDef{.text = Data.fighterLabel,
                                          .font = font,
                                          .fontSize = Data.labelSize,
                                          .color = Data.labelColor,
                                          .alignH = TextAlignH::Center,
                                          .alignV = TextAlignV::Middle},
                                  WorldTextDef{.size = Data.labelBox});
    // The yaws come out as 155, 180 and 205 degrees, so the slimes do not all look the same way.
    for (int k = 0; k < 3; ++k)
        Place(scene, "Slime", SlimeMesh(Data.slimeColors[k]), Data.slimes[k], true,
              Data.slimeYaw + 25.0f * static_cast<float>(k - 1));

    MeshBuilder star;
    star.Star({.points = 5,
               .outerRadius = 0.6f,
               .innerRadius = 0.28f,
               .thickness = 0.22f,
               .color = Data.starColor});
    SceneObject& starObject = Place(scene, "Star", star.Build(), Data.starPosition, true);
    starObject.AddComponent<DemoSpin>(Data.starSpinDegreesPerSecond);

    MeshBuilder ring;
    ring.Torus({.majorRadius = 0.55f,
                .minorRadius = 0.14f,
                .segments = 18,
                .sides = 8,
                .color = Data.ringColor});
    Place(scene, "Ring", ring.Build(), Data.ringPosition, true);

    // A separate object at the star's position rather than a child of it, so the star's spin does
    // not turn the emitter.
    SceneObject& sparkles = scene.CreateObject("Sparkles");
    sparkles.GetTransform().SetPosition(Data.starPosition);
    ParticleSettings sparkle;
    sparkle.looping = true;
    sparkle.duration = 0.6f;
    sparkle.burstCount = 6;
    sparkle.emissionRate = 14.0f;
    sparkle.direction = EmitDirection::Hemisphere;
    sparkle.spawnRadius = 0.5f;
    sparkle.speedMin = 0.6f;
    sparkle.speedMax = 1.6f;
    // Points upwards, so the sparkles gain height instead of falling.
    sparkle.gravity = {0.0f, 0.6f, 0.0f};
    sparkle.sizeStart = 0.32f;
    sparkle.sizeEnd = 0.05f;
    sparkle.colorStart = {1.0f, 0.95f, 0.55f, 1.0f};
    // Alpha ends at 0, so a sparkle fades out while it shrinks instead of vanishing at once.
    sparkle.colorEnd = {1.0f, 0.8f, 0.3f, 0.0f};
    sparkle.shape = ParticleShape::Star;
    sparkles.AddComponent<ParticleEffect>(sparkle);

    SceneObject& puff = scene.CreateObject("Puff");
    puff.GetTransform().SetPosition(Data.puffPosition);
    // The game's death puff, looping so the still picture always shows one.
    ParticleSettings smoke = DeathPuffSettings();
    // `smoke` is a local copy, so these changes leave the game's own death puff as it is.
    smoke.playOnAwake = true;
    smoke.looping = true;
    smoke.duration = Data.puffRepeatSeconds;
    puff.AddComponent<ParticleEffect>(smoke);

    BuildMenuPanel(scene, font);
}

void RegisterDemoScene(SceneManager& scenes) {
    scenes.Register(DemoSceneName, BuildDemoScene);
}

} // namespace pombel
