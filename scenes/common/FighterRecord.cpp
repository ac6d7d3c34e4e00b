/*
 * Turns a bare fighter body into a participant of the round by hanging a world-space label over it
 * and adding the components that hold its round state. AddFighterRecord builds the label first,
 * then gives the Character the name text, the parent for score texts and the body parts it finds
 * by name. Floating score texts are not built with the label: the Character gets the id of a
 * template that RegisterFighterTemplates put in the world's registry. A caller with its own score
 * material must register before the first fighter is made.
 */
#include "scenes/common/FighterRecord.h"

#include "engine/core/World.h"
#include "engine/render/ParticleEffect.h"
#include "engine/resources/PrefabRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/uirender/SpriteRegistry.h"
#include "game/common/TemplateIds.h"
#include "game/fighters/Character.h"
#include "game/fighters/Inventory.h"
#include "game/fighters/LocalOffset.h"
#include "game/fighters/LookAtCamera.h"
#include "game/fighters/ScorePanel.h"

namespace pombel {

namespace {

// The label over a fighter, in canvas units; `scale` world units per unit.
struct FighterLabelData {
    glm::vec3 offset{0.0f, 2.6f, 0.0f}; // above the head, whichever way it turns
    float scale = 0.0065f;              // a plate about as wide as the fighter
    glm::vec2 size{600.0f, 300.0f};

    glm::vec2 plateSize{220.0f, 58.0f}; // the width grows with the name
    glm::ivec2 plateSprite{232, 58};
    // Half the sprite's height of 58, so the plate's ends are full half circles.
    int plateRadius = 29;
    LayoutPadding platePadding{.left = 26.0f, .right = 26.0f};
    glm::vec4 plate{0.10f, 0.12f, 0.26f, 0.62f};
    float nameSize = 40.0f;
    glm::vec4 nameColor{1.0f, 1.0f, 1.0f, 1.0f};

    glm::vec2 scoresPosition{0.0f, 70.0f}; // floating texts start above the plate
    glm::vec2 fadingSize{240.0f, 90.0f};
    float fadingFontSize = 84.0f;
    glm::vec4 fadingColor{1.0f, 0.90f, 0.18f, 1.0f};
};
const FighterLabelData Data;

Text& AddText(RectTransform& rect, float size, glm::vec4 color) {
    return rect.Object().AddComponent<Text>(TextDef{.font = DefaultFont(rect.GetWorld()),
                                                    .fontSize = size,
                                                    .color = color,
                                                    .alignH = TextAlignH::Center,
                                                    .alignV = TextAlignV::Middle,
                                                    .raycastTarget = false});
}

void BuildFadingScore(SceneObject& root, const std::shared_ptr<UiMaterial>& material) {
    RectTransform& rect =
        root.AddComponent<RectTransform>(RectTransformDef{.sizeDelta = Data.fadingSize});
    Text& text = AddText(rect, Data.fadingFontSize, Data.fadingColor);
    text.SetText("+0");
    if (material) text.SetMaterial(material);
}

} // namespace

void RegisterFighterTemplates(World& world, std::shared_ptr<UiMaterial> scoreMaterial) {
    PrefabRegistry& prefabs = Prefabs(world);
    // AddFighterRecord comes through here without a material for each fighter; returning early
    // keeps the material an earlier call registered.
    if (prefabs.Has(FadingScoreTemplate)) return;
    // The lambda holds its own share of the material, so the material lives as long as the
    // registered builder.
    prefabs.Register(FadingScoreTemplate,
                     [scoreMaterial](SceneObject& root) { BuildFadingScore(root, scoreMaterial); });
}

Character& AddFighterRecord(SceneObject& body, const FighterRecordDef& def) {
    World& world = body.GetWorld();
    RegisterFighterTemplates(world);
    Transform& t = body.GetTransform();

    SceneObject& label = world.CreateObject("Label", &t);
    label.AddComponent<LocalOffset>().offset = Data.offset;
    label.AddComponent<LookAtCamera>();
    // Set directly as well, so the label starts in place without depending on when LocalOffset
    // first runs.
    label.GetTransform().SetLocalPosition(Data.offset);
    // Turns canvas units into world units: on an unscaled body the 600 by 300 canvas measures 3.9
    // by 1.95, and the plate's starting width of 220 becomes 1.43.
    label.GetTransform().SetLocalScale(glm::vec3(Data.scale));
    label.AddComponent<Canvas>(CanvasDef{.renderMode = CanvasRenderMode::WorldSpace});
    RectTransform& canvas =
        label.AddComponent<RectTransform>(RectTransformDef{.sizeDelta = Data.size});

    RectTransform& plate =
        RectTransform::Create(world, "NamePlate", canvas, {.sizeDelta = Data.plateSize});
    plate.Object().AddComponent<Image>(
        ImageDef{.color = Data.plate,
                 .sprite = SpriteRegistry::RoundedRect(Data.plateSprite, Data.plateRadius),
                 .raycastTarget = false});
    // Height stays at 58; the width follows the name plus 26 units of padding at each end.
    plate.Object().AddComponent<ContentSizeFitter>(
        ContentSizeFitterDef{.vertical = FitMode::Unconstrained, .padding = Data.platePadding});
    RectTransform& name = RectTransform::Create(world, "Name", plate, {});
    name.Stretch();
    Text& nameText = AddText(name, Data.nameSize, Data.nameColor);

    // A sibling of the plate, not its child, so score texts stay out of the plate's fitted width.
    RectTransform& scores =
        RectTransform::Create(world, "Scores", canvas, {.anchoredPosition = Data.scoresPosition});

    Character& character = body.AddComponent<Character>();
    character.color = def.color;
    character.nameTMP = nameText;
    character.scorePanel = def.row;
    character.fadingScorePrefab = FadingScoreTemplate;
    character.fadingScoreParentTransform = scores;
    // The parts are looked up by name on the finished body; one that is absent leaves its field
    // unset.
    if (Transform* shadow = t.Find(FighterPart::Shadow))
        character.shadowGameobject = shadow->Object();
    if (Transform* shield = t.Find(FighterPart::Shield))
        character.shieldsGameobject = shield->Object();
    if (Transform* stars = t.Find(FighterPart::StunStars))
        character.stunParticleSystem = stars->Object().GetComponentInChildren<ParticleEffect>(true);
    character.inventory = body.AddComponent<Inventory>();
    return character;
}

} // namespace pombel
