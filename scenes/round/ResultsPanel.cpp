/*
 * Builds the widget tree of the round's results screen and gives the overlay its handles to it.
 * BuildResultsPanel registers the icons, clones the text materials and then lays the banner, the
 * panel and the pop-up under one holder, in that order, which also stacks them from back to front.
 * Builder supplies the repeated shapes and Data the numbers, while the build steps store in
 * overlay.results what has to be reached afterwards. The materials must exist before the banner is
 * built, because its text takes one of them. Button presses travel back to the overlay's methods;
 * the round's values and the animations are not handled here.
 */
#include "scenes/round/ResultsPanel.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/World.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMaterial.h"
#include "engine/ui/WidgetGroup.h"
#include "engine/uirender/SpriteRegistry.h"
#include "game/game_state/ButtonClick.h"
#include "game/round_ui/InGameUIManager.h"
#include "scenes/round/RewardIcons.h"

namespace pombel {

namespace {

// Every number of the results screen, in the overlay's units (the 1080 x
// 1920 reference screen), positions from the middle of their parent.
struct ResultsPanelData {
    // Colors.
    glm::vec4 yellow{1.0f, 0.80f, 0.16f, 1.0f};
    glm::vec4 blue{0.20f, 0.48f, 1.0f, 1.0f};
    glm::vec4 ink{0.08f, 0.09f, 0.24f, 1.0f};
    glm::vec4 shadow{0.05f, 0.05f, 0.16f, 0.55f};
    glm::vec4 white{1.0f};
    glm::vec4 cream{1.0f, 0.96f, 0.86f, 1.0f};
    glm::vec4 panelRim{0.10f, 0.13f, 0.34f, 1.0f};
    glm::vec4 panelFace{0.19f, 0.25f, 0.56f, 1.0f};
    glm::vec4 boxFace{0.13f, 0.17f, 0.43f, 1.0f};
    glm::vec4 barTrack{0.07f, 0.09f, 0.25f, 1.0f};
    glm::vec4 barFill{0.42f, 0.88f, 0.34f, 1.0f};
    glm::vec4 gold{1.0f, 0.83f, 0.25f, 1.0f};
    glm::vec4 goldEdge{0.80f, 0.52f, 0.08f, 1.0f};
    glm::vec4 green{0.33f, 0.80f, 0.30f, 1.0f};
    glm::vec4 greenEdge{0.16f, 0.52f, 0.16f, 1.0f};
    glm::vec4 orange{1.0f, 0.60f, 0.14f, 1.0f};
    glm::vec4 orangeEdge{0.78f, 0.36f, 0.05f, 1.0f};
    glm::vec4 equipBlue{0.27f, 0.56f, 1.0f, 1.0f};
    glm::vec4 equipEdge{0.12f, 0.30f, 0.70f, 1.0f};
    glm::vec4 dim{0.0f, 0.0f, 0.0f, 1.0f}; // its alpha is the overlay's
    glm::vec4 glow{1.0f, 0.93f, 0.55f, 1.0f};
    glm::vec4 rays{1.0f, 0.86f, 0.35f, 0.35f};
    // Handed out in turn to the entries of confettiPositions, so the two lists may differ in
    // length, but this one must not be empty: its size is the divisor of a modulo.
    std::vector<glm::vec4> confetti{{1.0f, 0.42f, 0.42f, 1.0f}, {0.45f, 0.85f, 1.0f, 1.0f},
                                    {1.0f, 0.85f, 0.25f, 1.0f}, {0.55f, 0.95f, 0.45f, 1.0f},
                                    {0.95f, 0.55f, 1.0f, 1.0f}, {1.0f, 0.65f, 0.25f, 1.0f}};

    // Text looks: the results' own outline (the round timer changes the
    // font's shared one), and the banner's for a win and a loss.
    float textOutline = 0.35f;
    float bannerOutline = 0.45f;
    glm::vec4 winOutline{0.05f, 0.12f, 0.42f, 1.0f};
    glm::vec4 loseOutline{0.45f, 0.16f, 0.05f, 1.0f};

    // The banner.
    glm::vec2 bannerPosition{0.0f, 180.0f};
    glm::vec2 bannerSize{1000.0f, 420.0f};
    glm::vec2 bandSize{820.0f, 210.0f};
    float bandRim = 14.0f;
    float bandRadius = 56.0f;
    glm::vec2 tailSize{230.0f, 150.0f};
    glm::vec2 tailPosition{400.0f, -55.0f}; // mirrored on the left
    float tailTurn = 10.0f;                 // degrees, drooping outwards
    glm::vec2 endStarPosition{385.0f, 0.0f};
    float endStarSize = 110.0f;
    float bannerFontSize = 128.0f;
    glm::vec2 bannerShadowOffset{0.0f, -12.0f};
    // The number of entries decides how many pieces are made.
    std::vector<glm::vec2> confettiPositions{{-420.0f, 170.0f}, {-250.0f, 205.0f},
                                             {-80.0f, 185.0f},  {120.0f, 200.0f},
                                             {300.0f, 175.0f},  {440.0f, 150.0f}};
    float confettiSize = 62.0f;

    // The panel.
    glm::vec2 panelSize{940.0f, 1300.0f};
    float panelRadius = 72.0f;
    float panelRimWidth = 14.0f;
    glm::vec2 headerSize{520.0f, 124.0f};
    float headerFontSize = 72.0f;
    std::string headerText = "RESULTS";

    // The level row: the level box (moved to the middle at the maximum
    // level) beside the next battle pass reward.
    float levelRowY = 400.0f;
    glm::vec2 levelRowSize{860.0f, 240.0f};
    // The box spans -420 to 200 across the row and the battle pass box 230 to 430, which leaves a
    // gap of 30 between them.
    glm::vec2 levelBoxPosition{-110.0f, 0.0f};
    glm::vec2 levelBoxSize{620.0f, 220.0f};
    float boxRadius = 40.0f;
    glm::vec2 badgePosition{-215.0f, 0.0f};
    float badgeSize = 170.0f;
    float badgeRim = 12.0f;
    float levelFontSize = 84.0f;
    // The bar spans -105 to 275 inside the level box, clear of the badge, which ends at -215 + 85
    // = -130.
    glm::vec2 barPosition{85.0f, -28.0f};
    glm::vec2 barSize{380.0f, 70.0f};
    float barInset = 8.0f;
    float experienceFontSize = 42.0f;
    glm::vec2 levelCaptionPosition{85.0f, 52.0f};
    float captionFontSize = 40.0f;
    // The same spot as levelCaptionPosition: the level-up sign is meant to lie over the caption,
    // so move the two together.
    glm::vec2 levelUpPosition{85.0f, 52.0f};
    glm::vec2 levelUpSize{380.0f, 80.0f};
    float levelUpFontSize = 62.0f;
    glm::vec2 battlePassPosition{330.0f, 0.0f};
    glm::vec2 battlePassSize{200.0f, 220.0f};
    glm::vec2 battlePassCaptionPosition{0.0f, 84.0f};
    float battlePassCaptionFontSize = 32.0f;
    glm::vec2 battlePassIconPosition{0.0f, 8.0f};
    float battlePassIconSize = 120.0f;
    glm::vec2 battlePassLevelPosition{0.0f, -78.0f};
    float battlePassLevelFontSize = 40.0f;

    // The rewards of the round.
    float rewardsY = 90.0f;
    // At 250 wide and 290 apart, the three boxes have gaps of 40 and reach 415 to either side of
    // the middle.
    glm::vec2 rewardSize{250.0f, 270.0f};
    float gutosX = -290.0f;
    float experienceX = 0.0f;
    float crownsX = 290.0f;
    // Inside the half height of 135, the icon spans -15 to 105, the amount -86 to -14 and the
    // caption -128 to -88.
    glm::vec2 rewardIconPosition{0.0f, 45.0f};
    float rewardIconSize = 120.0f;
    glm::vec2 rewardAmountPosition{0.0f, -50.0f};
    float rewardFontSize = 72.0f;
    glm::vec2 rewardCaptionPosition{0.0f, -108.0f};
    float xpMarkFontSize = 40.0f;

    // The double-Gutos offer.
    float offerY = -225.0f;
    glm::vec2 offerSize{760.0f, 250.0f};
    glm::vec2 offerCaptionPosition{0.0f, 95.0f};
    glm::vec2 bonusPosition{0.0f, 40.0f};
    float bonusFontSize = 52.0f;
    glm::vec2 bonusCoinPosition{95.0f, 40.0f};
    float bonusCoinSize = 60.0f;
    glm::vec2 videoButtonPosition{0.0f, -55.0f};
    glm::vec2 videoButtonSize{460.0f, 130.0f};
    float playIconSize = 70.0f;

    // The continue button.
    glm::vec2 continuePosition{0.0f, -490.0f};
    glm::vec2 continueSize{580.0f, 150.0f};
    float bigButtonFontSize = 64.0f;
    // How much of the darker root shows below the face; it is taken off the face's height and not
    // added to the button's size.
    float buttonLip = 16.0f;
    float buttonRadius = 48.0f;

    // The reward pop-up: its buttons hang behind the card and slide out below it.
    glm::vec2 cardSize{760.0f, 600.0f};
    float cardRadius = 64.0f;
    float cardRimWidth = 14.0f;
    glm::vec2 cardHeaderSize{560.0f, 110.0f};
    // Half of cardSize.y, which centers the header on the card's top edge. It is a separate
    // number, so change it along with the card's height.
    float cardHeaderY = 300.0f;
    float cardHeaderFontSize = 60.0f;
    std::string cardHeaderText = "NEW REWARD!";
    glm::vec2 cardIconPosition{0.0f, 70.0f};
    float cardIconSize = 230.0f;
    float cardGlowSize = 300.0f;
    float cardRaysSize = 440.0f;
    glm::vec2 unlockTypePosition{0.0f, -125.0f};
    float unlockTypeFontSize = 66.0f;
    glm::vec2 unlockInfoPosition{0.0f, -200.0f};
    float unlockInfoFontSize = 48.0f;
    // Lower than the card (a half height of 60 against 300), so a button resting at the card's
    // middle height is covered by the face from top to bottom.
    glm::vec2 popupButtonSize{220.0f, 120.0f};
    float popupButtonFontSize = 50.0f;
};
// Read by the builders and never changed at run time; what the overlay needs from it, such as the
// banner's colors, is copied into its results.
const ResultsPanelData Data;

// Used for both anchors and the pivot, so a position is the offset between the middles of child
// and parent, with y pointing up.
constexpr glm::vec2 Middle{0.5f, 0.5f};

// Building blocks, all of one world and one text look.
class Builder {
public:
    // Keeps a reference to the world, so a Builder must not outlive it; BuildResultsPanel uses one
    // as a local and drops it when it returns.
    Builder(World& world, std::shared_ptr<Font> font, std::shared_ptr<UiMaterial> look)
        : world(world), font(std::move(font)), look(std::move(look)) {}

    // Both anchors sit on one point, so sizeDelta is the box's full size and does not follow the
    // parent's. The sprites cut for an exact size by Rounded depend on that.
    RectTransform& Box(const char* name, RectTransform& parent, glm::vec2 position,
                       glm::vec2 size) {
        return RectTransform::Create(world, name, parent,
                                     {.anchorMin = Middle,
                                      .anchorMax = Middle,
                                      .pivot = Middle,
                                      .anchoredPosition = position,
                                      .sizeDelta = size});
    }
    // Follows the parent's size, less the inset on each side, unlike Box. Use it for texts and
    // layers that have to cover their parent.
    RectTransform& Filling(const char* name, RectTransform& parent, float inset = 0.0f) {
        RectTransform& rect = RectTransform::Create(world, name, parent);
        rect.Stretch(glm::vec2(inset), glm::vec2(inset));
        return rect;
    }
    // Adds a new Image to the rect's object, so call it once per rect. Pointers pass through
    // unless asked otherwise, which keeps decoration from swallowing the taps meant for a button.
    static Image& Paint(RectTransform& rect, glm::vec4 color, std::string sprite = {},
                        bool catchesPointers = false) {
        return rect.Object().AddComponent<Image>(ImageDef{
            .color = color, .sprite = std::move(sprite), .raycastTarget = catchesPointers});
    }
    // Rounded at exactly this size, so the corners stay round.
    static Image& Rounded(RectTransform& rect, glm::vec2 size, float radius, glm::vec4 color,
                          bool catchesPointers = false) {
        // Size and radius are cut to whole numbers here. Pass the size the rect really has: a
        // sprite made for another size would be stretched, and its corners with it.
        return Paint(rect, color,
                     SpriteRegistry::RoundedRect(glm::ivec2(size), static_cast<int>(radius)),
                     catchesPointers);
    }
    // Centered both ways and never a pointer target, so a text lying on a button does not block
    // it. Without a material of its own the text takes the shared look, which is null when the
    // font has no material.
    Text& Label(RectTransform& rect, const std::string& text, float size, glm::vec4 color,
                std::shared_ptr<UiMaterial> material = {}) {
        return rect.Object().AddComponent<Text>(
            TextDef{.text = text,
                    .font = font,
                    .fontSize = size,
                    .color = color,
                    .alignH = TextAlignH::Center,
                    .alignV = TextAlignV::Middle,
                    .raycastTarget = false,
                    .material = material ? std::move(material) : look});
    }
    // A plain rounded box.
    RectTransform& Card(const char* name, RectTransform& parent, glm::vec2 position, glm::vec2 size,
                        float radius, glm::vec4 color) {
        RectTransform& rect = Box(name, parent, position, size);
        Rounded(rect, size, radius, color);
        return rect;
    }
    // A rounded panel with a darker rim; returns the face.
    RectTransform& Framed(const char* name, RectTransform& parent, glm::vec2 position,
                          glm::vec2 size, float radius, float rim, glm::vec4 rimColor,
                          glm::vec4 faceColor) {
        RectTransform& outer = Box(name, parent, position, size);
        Rounded(outer, size, radius, rimColor);
        // The rim is taken off on both sides: the 940 x 1300 panel with a rim of 14 gets a face of
        // 912 x 1272.
        const glm::vec2 faceSize = size - glm::vec2(2.0f * rim);
        RectTransform& face = Box("Face", outer, {0.0f, 0.0f}, faceSize);
        // Shrinking the radius by the rim keeps both curves around the same centers, so the rim is
        // equally wide at the corners: 72 - 14 = 58 for the panel. The radius has to be larger
        // than the rim.
        Rounded(face, faceSize, radius - rim, faceColor);
        return face;
    }
    // A chunky button: a face standing on its darker lip, pressed down onto
    // it while held. Returns the root (which animations move) and the face's
    // button.
    std::pair<RectTransform*, Button*> BigButton(const char* name, RectTransform& parent,
                                                 glm::vec2 position, glm::vec2 size, glm::vec4 face,
                                                 glm::vec4 lip, const std::string& text,
                                                 float fontSize) {
        RectTransform& root = Box(name, parent, position, size);
        Rounded(root, size, Data.buttonRadius, lip);
        // For the continue button, 150 high, the face is 134 high and raised by 8. Its top then
        // meets the root's at 75, while its bottom stops at -59 and leaves 16 of lip showing.
        const glm::vec2 faceSize{size.x, size.y - Data.buttonLip};
        RectTransform& top = Box("Face", root, {0.0f, 0.5f * Data.buttonLip}, faceSize);
        // The face is the part that catches pointers; the root's image does not, so a tap on the
        // bare lip does not reach the button.
        Rounded(top, faceSize, Data.buttonRadius, face, true);
        Button& button = top.Object().AddComponent<Button>();
        top.Object().AddComponent<ButtonClick>();
        // With an empty text no label object is made, which leaves the face free for the caller's
        // own content, as the video button does.
        if (!text.empty()) Label(Filling("Label", top), text, fontSize, Data.white);
        return {&root, &button};
    }

    World& world;
    std::shared_ptr<Font> font;
    std::shared_ptr<UiMaterial> look;
};

// Clones the font's material, so setting the outline here does not touch the one shared by other
// texts. Returns null when there is no font or it has no material, and Label then falls back to
// the Builder's look.
std::shared_ptr<UiMaterial> Look(const std::shared_ptr<Font>& font, const char* name, float outline,
                                 glm::vec4 color) {
    if (!font || !font->Material()) return nullptr;
    auto material = font->Material()->Clone(name);
    material->SetFloat(UiMaterial::OutlineWidth, outline);
    material->SetColor(UiMaterial::OutlineColor, color);
    return material;
}

void OnClick(Button& button, void (InGameUIManager::*handler)(), InGameUIManager& overlay) {
    // The listener holds a Ref and looks the overlay up at each press, so a press that comes after
    // the overlay is gone does nothing.
    const Ref<InGameUIManager> target(overlay);
    button.OnClick().AddListener([target, handler] {
        if (InGameUIManager* o = target.Get()) (o->*handler)();
    });
}

// Siblings made later lie in front, so the order here is the stacking: confetti, ribbon tails,
// rim, band, end stars, shadow and text. Moving a block changes what covers what.
void BuildBanner(Builder& b, RectTransform& holder, ResultsWidgets& w) {
    RectTransform& banner = b.Box("Banner", holder, Data.bannerPosition, Data.bannerSize);
    w.resultGameobject = banner.Object();
    w.resultCanvasGroup = banner.Object().AddComponent<WidgetGroup>();

    for (size_t i = 0; i < Data.confettiPositions.size(); ++i) {
        RectTransform& bit =
            b.Box("Confetti", banner, Data.confettiPositions[i], glm::vec2(Data.confettiSize));
        Builder::Paint(bit, Data.confetti[i % Data.confetti.size()],
                       std::string(SpriteRegistry::Star));
        // Starts switched off; the handle stored next is how the overlay gets at the pieces to
        // show and shake them.
        bit.Object().SetActive(false);
        w.resultShakingRectTransforms.emplace_back(bit);
    }
    // -1 is the left side and 1 the right: the sign mirrors both the position and the turn, while
    // the two pictures are mirrored shapes already.
    for (const float side : {-1.0f, 1.0f}) {
        RectTransform& tail =
            b.Box(side < 0.0f ? "TailLeft" : "TailRight", banner,
                  {side * Data.tailPosition.x, Data.tailPosition.y}, Data.tailSize);
        tail.SetLocalRotationZ(side * Data.tailTurn);
        // Four images end up in resultSideImages, in the order left tail, right tail, left star,
        // right star, so they can be recolored together. The stars' transforms go into a list of
        // their own, without the tails.
        w.resultSideImages.emplace_back(Builder::Paint(tail, Data.blue,
                                                       side < 0.0f ? RewardIcons::RibbonTailLeft
                                                                   : RewardIcons::RibbonTailRight));
    }
    // A larger sibling behind the band: 820 x 210 grows to 848 x 238, and the radius from 56 to
    // 70, so the corners stay concentric. Being separate, the rim keeps its ink color when the
    // band is recolored through resultBackgroundImage.
    const glm::vec2 rimSize = Data.bandSize + glm::vec2(2.0f * Data.bandRim);
    RectTransform& rim = b.Box("BandRim", banner, {0.0f, 0.0f}, rimSize);
    Builder::Rounded(rim, rimSize, Data.bandRadius + Data.bandRim, Data.ink);
    RectTransform& band = b.Box("Band", banner, {0.0f, 0.0f}, Data.bandSize);
    w.resultBackgroundImage = Builder::Rounded(band, Data.bandSize, Data.bandRadius, Data.yellow);
    for (const float side : {-1.0f, 1.0f}) {
        RectTransform& star =
            b.Box("EndStar", banner, {side * Data.endStarPosition.x, Data.endStarPosition.y},
                  glm::vec2(Data.endStarSize));
        w.resultSideImages.emplace_back(
            Builder::Paint(star, Data.blue, std::string(SpriteRegistry::Star)));
        w.resultSideRectTransforms.emplace_back(star);
    }
    RectTransform& shadowText = b.Box("Shadow", banner, Data.bannerShadowOffset, Data.bandSize);
    // A second copy of the banner's text, 12 lower and behind the real one. It has its own handle,
    // so both must be given the same string.
    w.resultShadowTMP = b.Label(shadowText, "", Data.bannerFontSize, Data.shadow);
    RectTransform& text = b.Box("Text", banner, {0.0f, 0.0f}, Data.bandSize);
    // Begins with the loss outline; the win's material waits in w.winMaterial to be swapped in.
    w.resultTMP = b.Label(text, "", Data.bannerFontSize, Data.white, w.loseMaterial);
}

void BuildLevelRow(Builder& b, RectTransform& panel, ResultsWidgets& w) {
    RectTransform& row = b.Box("LevelRow", panel, {0.0f, Data.levelRowY}, Data.levelRowSize);
    RectTransform& level = b.Card("Level", row, Data.levelBoxPosition, Data.levelBoxSize,
                                  Data.boxRadius, Data.boxFace);
    // The handle is to the box and not to the row, so the box can be moved to the middle while the
    // battle pass box stays where it is.
    w.levelRectTransform = level;

    RectTransform& badge = b.Box("Badge", level, Data.badgePosition, glm::vec2(Data.badgeSize));
    Builder::Paint(badge, Data.goldEdge, std::string(SpriteRegistry::Circle));
    RectTransform& badgeFace =
        b.Box("Face", badge, {0.0f, 0.0f}, glm::vec2(Data.badgeSize - 2.0f * Data.badgeRim));
    Builder::Paint(badgeFace, Data.gold, std::string(SpriteRegistry::Circle));
    // The numbers written here and in the texts below are starting values, replaced through the
    // handles.
    w.levelTMP = b.Label(b.Filling("Number", badgeFace), "1", Data.levelFontSize, Data.white);

    RectTransform& caption =
        b.Box("Caption", level, Data.levelCaptionPosition, {Data.barSize.x, Data.captionFontSize});
    b.Label(caption, "LEVEL", Data.captionFontSize, Data.cream);

    RectTransform& track = b.Box("Bar", level, Data.barPosition, Data.barSize);
    Builder::Rounded(track, Data.barSize, 0.5f * Data.barSize.y, Data.barTrack);
    const glm::vec2 fillSize = Data.barSize - glm::vec2(2.0f * Data.barInset);
    // The inset of 8 leaves 364 x 54 of the 380 x 70 bar, the same as fillSize, so the stretched
    // rect matches the sprite cut for it. Both have to use barInset.
    RectTransform& fill = b.Filling("Fill", track, Data.barInset);
    Image& fillImage = Builder::Rounded(fill, fillSize, 0.5f * fillSize.y, Data.barFill);
    fillImage.SetFill(ImageFill::Horizontal);
    // The Bar sits on the track and drives the fill image, whose horizontal fill shows a part of
    // the picture instead of squeezing its round ends.
    Bar& bar = track.Object().AddComponent<Bar>();
    bar.SetFillImage(&fillImage);
    w.levelSlider = bar;
    w.experienceTMP =
        b.Label(b.Filling("Experience", track), "0/0", Data.experienceFontSize, Data.white);

    // Made after the caption and painted in the level box's own color, so while it shows it hides
    // the word LEVEL, and its edges blend into the box.
    RectTransform& levelUp = b.Box("LevelUp", level, Data.levelUpPosition, Data.levelUpSize);
    Builder::Rounded(levelUp, Data.levelUpSize, 0.5f * Data.levelUpSize.y, Data.boxFace);
    w.levelUpGameobject = levelUp.Object();
    w.levelUpRectTransform = levelUp;
    w.levelUpTMP =
        b.Label(b.Filling("Text", levelUp), "LEVEL UP!", Data.levelUpFontSize, Data.gold);

    RectTransform& pass = b.Card("BattlePass", row, Data.battlePassPosition, Data.battlePassSize,
                                 Data.boxRadius, Data.boxFace);
    w.battlePassGameobject = pass.Object();
    RectTransform& next = b.Box("Caption", pass, Data.battlePassCaptionPosition,
                                {Data.battlePassSize.x, Data.battlePassCaptionFontSize});
    b.Label(next, "NEXT", Data.battlePassCaptionFontSize, Data.cream);
    RectTransform& icon =
        b.Box("Icon", pass, Data.battlePassIconPosition, glm::vec2(Data.battlePassIconSize));
    // White leaves the picture's own colors untouched; which reward is shown is set through the
    // handle.
    w.battlePassIconImage = Builder::Paint(icon, Data.white);
    RectTransform& passLevel = b.Box("Level", pass, Data.battlePassLevelPosition,
                                     {Data.battlePassSize.x, Data.battlePassLevelFontSize});
    w.battlePassLevelTMP = b.Label(passLevel, "2", Data.battlePassLevelFontSize, Data.gold);
}

// One reward box: its picture, the amount counted up and what it is.
Text& Reward(Builder& b, RectTransform& panel, const char* name, float x, const char* icon,
             const char* caption, Ref<SceneObject>& holder) {
    RectTransform& face =
        b.Card(name, panel, {x, Data.rewardsY}, Data.rewardSize, Data.boxRadius, Data.boxFace);
    // The whole box is handed back through holder, so it can be hidden or moved with its icon and
    // texts, while the amount's text is the return value.
    holder = face.Object();
    RectTransform& picture =
        b.Box("Icon", face, Data.rewardIconPosition, glm::vec2(Data.rewardIconSize));
    Builder::Paint(picture, Data.white, icon);
    RectTransform& label = b.Box("Caption", face, Data.rewardCaptionPosition,
                                 {Data.rewardSize.x, Data.captionFontSize});
    b.Label(label, caption, Data.captionFontSize, Data.cream);
    RectTransform& amount =
        b.Box("Amount", face, Data.rewardAmountPosition, {Data.rewardSize.x, Data.rewardFontSize});
    return b.Label(amount, "0", Data.rewardFontSize, Data.white);
}

// The three boxes differ in position, icon and caption alone; each call fills two handles, the
// amount's text and the box's object.
void BuildRewards(Builder& b, RectTransform& panel, ResultsWidgets& w) {
    w.rewardGutosTMP = Reward(b, panel, "Gutos", Data.gutosX, RewardIcons::Gutos, "GUTOS",
                              w.rewardGutosGameobject);
    w.rewardExperienceTMP = Reward(b, panel, "Experience", Data.experienceX,
                                   RewardIcons::Experience, "XP", w.rewardExperienceGameobject);
    w.rewardCrownsTMP = Reward(b, panel, "Crowns", Data.crownsX, RewardIcons::Crowns, "CROWNS",
                               w.rewardCrownsGameobject);
}

void BuildOffer(Builder& b, RectTransform& panel, InGameUIManager& overlay) {
    ResultsWidgets& w = overlay.results;
    RectTransform& offer = b.Box("DoubleGutos", panel, {0.0f, Data.offerY}, Data.offerSize);
    // The group starts invisible and deaf to input, and the video button inside it shares that.
    // Both alpha and interactable have to be raised before the offer can be used.
    w.doubleGutosCanvasGroup = offer.Object().AddComponent<WidgetGroup>(
        WidgetGroupDef{.alpha = 0.0f, .interactable = false});
    RectTransform& caption = b.Box("Caption", offer, Data.offerCaptionPosition,
                                   {Data.offerSize.x, Data.captionFontSize});
    b.Label(caption, "DOUBLE YOUR GUTOS!", Data.captionFontSize, Data.cream);
    RectTransform& bonus =
        b.Box("Bonus", offer, Data.bonusPosition, {Data.offerSize.x, Data.bonusFontSize});
    w.videoBonusGutosTMP = b.Label(bonus, "0", Data.bonusFontSize, Data.gold);
    RectTransform& coin =
        b.Box("Coin", offer, Data.bonusCoinPosition, glm::vec2(Data.bonusCoinSize));
    Builder::Paint(coin, Data.white, RewardIcons::Gutos);

    // No text is given, because the face gets a play mark and a label side by side below. Both are
    // children of the face, so they move along when it is pressed down.
    auto [video, button] =
        b.BigButton("Video", offer, Data.videoButtonPosition, Data.videoButtonSize, Data.green,
                    Data.greenEdge, "", Data.bigButtonFontSize);
    w.videoButtonGameobject = video->Object();
    RectTransform& face = *button->GetComponent<RectTransform>();
    // The mark sits at -0.22 * 460 = -101.2 and the label at 46, so the pair looks centered as a
    // whole.
    RectTransform& play =
        b.Box("Play", face, {-0.22f * Data.videoButtonSize.x, 0.0f}, glm::vec2(Data.playIconSize));
    Builder::Paint(play, Data.white, RewardIcons::Play);
    RectTransform& label =
        b.Box("Label", face, {0.1f * Data.videoButtonSize.x, 0.0f}, Data.videoButtonSize);
    b.Label(label, "x2", Data.bigButtonFontSize, Data.white);
    OnClick(*button, &InGameUIManager::OnDoubleGutos, overlay);
}

void BuildPanel(Builder& b, RectTransform& holder, InGameUIManager& overlay) {
    ResultsWidgets& w = overlay.results;
    RectTransform& face = b.Framed("Panel", holder, {0.0f, 0.0f}, Data.panelSize, Data.panelRadius,
                                   Data.panelRimWidth, Data.panelRim, Data.panelFace);
    // Framed returns the face, but the content goes on its parent, the rimmed outer box. Moving
    // endPanelRectTransform then carries the rim, the face and the content together, and the
    // content, added after the face, lies in front of it.
    RectTransform& panel = *face.ParentRect();
    w.endPanelGameobject = panel.Object();
    w.endPanelRectTransform = panel;

    // Centered on the panel's top edge at y = 650, so half of it stands out above.
    RectTransform& header =
        b.Box("Header", panel, {0.0f, 0.5f * Data.panelSize.y}, Data.headerSize);
    Builder::Rounded(header, Data.headerSize, 0.5f * Data.headerSize.y, Data.gold);
    b.Label(b.Filling("Text", header), Data.headerText, Data.headerFontSize, Data.white);

    BuildLevelRow(b, panel, w);
    BuildRewards(b, panel, w);
    BuildOffer(b, panel, overlay);

    // The continue button answers to its own group alone.
    auto [root, button] =
        b.BigButton("Continue", panel, Data.continuePosition, Data.continueSize, Data.orange,
                    Data.orangeEdge, "CONTINUE", Data.bigButtonFontSize);
    // Ignoring the parent groups means that a fade or a lock on endCanvasGroup does not reach this
    // button; it has to be handled through its own group.
    w.continueButtonCanvasGroup = root->Object().AddComponent<WidgetGroup>(
        WidgetGroupDef{.alpha = 0.0f, .interactable = false, .ignoreParentGroups = true});
    w.continueButton = *button;
    OnClick(*button, &InGameUIManager::OnContinueClick, overlay);
    // Hidden in two ways: the object is inactive, and its group is transparent and not
    // interactable. Showing it takes undoing both.
    root->Object().SetActive(false);
}

// Made last of the three parts, so its dimming covers the banner and the panel. Inside the card
// the order is buttons, framed face, header.
void BuildPopup(Builder& b, RectTransform& holder, InGameUIManager& overlay) {
    ResultsWidgets& w = overlay.results;
    RectTransform& popup = b.Filling("Unlock", holder);
    w.unlockGameobject = popup.Object();
    // The dimming takes every tap: nothing behind the card is pressed through it.
    w.unlockBackgroundImage = Builder::Paint(b.Filling("Dim", popup), Data.dim, {}, true);

    RectTransform& card = b.Box("Card", popup, {0.0f, 0.0f}, Data.cardSize);
    w.unlockPopupRectTransform = card;
    // Behind the card's face, so they slide out from under it.
    auto [equip, equipButton] =
        b.BigButton("Equip", card, {InGameUIManager::EquipButtonX, 0.0f}, Data.popupButtonSize,
                    Data.equipBlue, Data.equipEdge, "EQUIP", Data.popupButtonFontSize);
    // The equip button also gets an object handle, so it can be switched off by itself; the OK
    // button is reached by its transform alone.
    w.equipButtonGameobject = equip->Object();
    w.equipButtonRectTransform = *equip;
    OnClick(*equipButton, &InGameUIManager::OnEquipClick, overlay);
    auto [ok, okButton] =
        b.BigButton("Ok", card, {InGameUIManager::OkButtonX, 0.0f}, Data.popupButtonSize,
                    Data.green, Data.greenEdge, "OK", Data.popupButtonFontSize);
    w.okButtonRectTransform = *ok;
    OnClick(*okButton, &InGameUIManager::OnPopupClose, overlay);

    RectTransform& face = b.Framed("Face", card, {0.0f, 0.0f}, Data.cardSize, Data.cardRadius,
                                   Data.cardRimWidth, Data.goldEdge, Data.cream);
    // Three layers share one center and shrink towards the front: rays of 440, a glow of 300 and
    // the icon of 230. The rays reach down to 70 - 220 = -150, so the type text at -125 has to be
    // made after them to stay readable.
    RectTransform& rays = b.Box("Rays", face, Data.cardIconPosition, glm::vec2(Data.cardRaysSize));
    Builder::Paint(rays, Data.rays, std::string(SpriteRegistry::Star));
    RectTransform& glow = b.Box("Glow", face, Data.cardIconPosition, glm::vec2(Data.cardGlowSize));
    Builder::Paint(glow, Data.glow, std::string(SpriteRegistry::Circle));
    RectTransform& icon = b.Box("Icon", face, Data.cardIconPosition, glm::vec2(Data.cardIconSize));
    w.unlockIconImage = Builder::Paint(icon, Data.white);
    RectTransform& type =
        b.Box("Type", face, Data.unlockTypePosition, {Data.cardSize.x, Data.unlockTypeFontSize});
    w.unlockTypeTMP = b.Label(type, "", Data.unlockTypeFontSize, Data.ink);
    RectTransform& info =
        b.Box("Info", face, Data.unlockInfoPosition, {Data.cardSize.x, Data.unlockInfoFontSize});
    w.unlockInfoTMP = b.Label(info, "", Data.unlockInfoFontSize, Data.blue);

    // A child of the card and not of the face, made after it, so it lies across the rim.
    RectTransform& header = b.Box("Header", card, {0.0f, Data.cardHeaderY}, Data.cardHeaderSize);
    Builder::Rounded(header, Data.cardHeaderSize, 0.5f * Data.cardHeaderSize.y, Data.blue);
    b.Label(b.Filling("Text", header), Data.cardHeaderText, Data.cardHeaderFontSize, Data.white);
}

} // namespace

// Call it once per overlay: it builds a fresh tree each time and overwrites the single handles,
// while the banner's lists are appended to.
void BuildResultsPanel(RectTransform& canvas, InGameUIManager& overlay) {
    World& world = canvas.GetWorld();
    // Comes first because the builders below name these pictures when they paint.
    RewardIcons::Register();
    const std::shared_ptr<Font> font = DefaultFont(world);
    ResultsWidgets& w = overlay.results;
    w.yellowColor = Data.yellow;
    w.blueColor = Data.blue;
    // Stored before BuildBanner runs, which reads loseMaterial for the banner's text. The win and
    // loss looks are separate clones, so switching the result swaps materials without editing an
    // outline.
    w.winMaterial = Look(font, "Results Win", Data.bannerOutline, Data.winOutline);
    w.loseMaterial = Look(font, "Results Loss", Data.bannerOutline, Data.loseOutline);
    Builder b(world, font, Look(font, "Results Text", Data.textOutline, Data.ink));

    RectTransform& holder = b.Filling("Results", canvas);
    w.endCanvasGameobject = holder.Object();
    // One group above the banner, the panel and the pop-up, so they can be faded together.
    w.endCanvasGroup = holder.Object().AddComponent<WidgetGroup>();
    BuildBanner(b, holder, w);
    BuildPanel(b, holder, overlay);
    BuildPopup(b, holder, overlay);
}

} // namespace pombel
