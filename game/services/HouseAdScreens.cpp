/*
 * Builds and runs the house ads' interface: a banner strip and two full-screen cards on one
 * canvas. The first Show call builds everything hidden, and later calls reset and reactivate what
 * exists. Update advances the open card's countdown, which reveals the interstitial's close button
 * or earns the reward. A tap on a close button goes to Close, which hides the card and reports
 * through onClosed. Both cards share openSeconds and shownSecond, so only one may be open at a
 * time; HouseAdProvider sees to that.
 */
#include "game/services/HouseAdScreens.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMaterial.h"
#include "engine/uirender/SpriteRegistry.h"

namespace pombel {

namespace {

constexpr glm::vec2 Centre{0.5f, 0.5f};
constexpr glm::vec2 TopCentre{0.5f, 1.0f};
constexpr glm::vec2 BottomCentre{0.5f, 0.0f};
constexpr glm::vec2 TopRight{1.0f, 1.0f};
constexpr glm::vec2 LeftMiddle{0.0f, 0.5f};
constexpr glm::vec2 RightMiddle{1.0f, 0.5f};

// Both anchors are the same point, so the box does not stretch with its parent and sizeDelta is
// its real size. The pivot is the point of the box that lands at the anchor plus position.
RectTransform& Place(World& world, const char* name, RectTransform& parent, glm::vec2 anchor,
                     glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    return RectTransform::Create(world, name, parent,
                                 {.anchorMin = anchor,
                                  .anchorMax = anchor,
                                  .pivot = pivot,
                                  .anchoredPosition = position,
                                  .sizeDelta = size});
}

// A full-width box whose top is `top` below the parent's top edge.
RectTransform& Row(World& world, const char* name, RectTransform& parent, float top, float height) {
    // The anchors span the parent's width, so a width delta of 0 means exactly as wide as the
    // parent. Heights grow upwards, hence the minus: a top of 120 puts the box's upper edge at
    // -120 from the parent's.
    return RectTransform::Create(world, name, parent,
                                 {.anchorMin = {0.0f, 1.0f},
                                  .anchorMax = {1.0f, 1.0f},
                                  .pivot = TopCentre,
                                  .anchoredPosition = {0.0f, -top},
                                  .sizeDelta = {0.0f, height}});
}

// Images ignore pointers unless asked otherwise. Only a card's backdrop and its close button ask,
// so the other pictures never take a tap from them.
Image& Paint(RectTransform& rect, glm::vec4 color, std::string sprite = {},
             bool catchesPointers = false) {
    return rect.Object().AddComponent<Image>(
        ImageDef{.color = color, .sprite = std::move(sprite), .raycastTarget = catchesPointers});
}

// Rounded at exactly this size, so its corners stay round.
Image& Rounded(RectTransform& rect, glm::vec2 size, float radius, glm::vec4 color) {
    // Size and radius lose their fractions here: a radius of 35.2 becomes 35.
    return Paint(rect, color,
                 SpriteRegistry::RoundedRect(glm::ivec2(size), static_cast<int>(radius)));
}

} // namespace

HouseAdScreens::HouseAdScreens(World& world, HouseAdData data)
    : world(world), data(std::move(data)) {}

// Gone with the provider (a test or a run installing another one): the
// canvas goes too, and at once stops taking taps meant for this object.
HouseAdScreens::~HouseAdScreens() {
    for (const Card* card : {&interstitial, &rewarded}) {
        if (SceneObject* close = card->close.Get()) {
            // The click listener holds a bare pointer to this object, so it must go before the
            // object does. The Refs are checked because the scene objects may already have been
            // destroyed, or never built.
            if (Button* button = close->GetComponent<Button>())
                button->OnClick().RemoveAllListeners();
        }
    }
    if (SceneObject* root = canvas.Get()) {
        root->SetActive(false);
        root->Destroy();
    }
}

// Uses font and textLook as they are at this moment, so Build has to set both before it creates
// the first label.
Text& HouseAdScreens::Label(RectTransform& rect, const std::string& text, float size,
                            glm::vec4 color) {
    return rect.Object().AddComponent<Text>(TextDef{.text = text,
                                                    .font = font,
                                                    .fontSize = size,
                                                    .color = color,
                                                    .alignH = TextAlignH::Center,
                                                    .alignV = TextAlignV::Middle,
                                                    .raycastTarget = false,
                                                    .material = textLook});
}

void HouseAdScreens::Build() {
    // Every Show call comes through here, and a canvas that still exists is kept. If it has been
    // destroyed, the weak Ref is empty and the whole interface is built again.
    if (canvas) return;
    World::BuildScope build(world);
    font = DefaultFont(world);
    // Its own outline: the game changes the font's shared one (the round
    // timer's throb) and the ads must not follow.
    if (font && font->Material()) {
        textLook = font->Material()->Clone("House Ads Text");
        textLook->SetFloat(UiMaterial::OutlineWidth, data.outlineWidth);
        textLook->SetColor(UiMaterial::OutlineColor, data.outlineColor);
    }
    SceneObject& root = world.CreateObject(world.Scenes().SurvivorScene(), CanvasName);
    CanvasDef def;
    def.sortOrder = data.sortOrder;
    root.AddComponent<Canvas>(def);
    RectTransform& rect = root.AddComponent<RectTransform>();
    canvas = Ref<SceneObject>(root);
    BuildBanner(rect);
    BuildInterstitial(rect);
    BuildRewarded(rect);
}

void HouseAdScreens::BuildBanner(RectTransform& root) {
    RectTransform& strip = RectTransform::Create(world, BannerName, root,
                                                 {.anchorMin = {0.0f, 0.0f},
                                                  .anchorMax = {1.0f, 0.0f},
                                                  .pivot = BottomCentre,
                                                  .sizeDelta = {0.0f, data.bannerHeight}});
    Paint(strip, data.face);
    RectTransform& edge = RectTransform::Create(world, "Edge", strip,
                                                {.anchorMin = {0.0f, 1.0f},
                                                 .anchorMax = {1.0f, 1.0f},
                                                 .pivot = TopCentre,
                                                 .sizeDelta = {0.0f, data.bannerEdge}});
    Paint(edge, data.sun);

    // The gap serves as margin on both sides of the star. For a star of 80 it is 20: the star
    // covers 20 to 100 and the text starts at 2 * 20 + 80 = 120.
    const float gap = 0.25f * data.bannerStarSize;
    RectTransform& star = Place(world, "Star", strip, LeftMiddle, LeftMiddle, {gap, 0.0f},
                                glm::vec2(data.bannerStarSize));
    Paint(star, data.sun, std::string(SpriteRegistry::Star));
    const float textLeft = 2.0f * gap + data.bannerStarSize;
    // The two text lines share the height that the edge leaves: a strip of 130 with an edge of 10
    // gives 60 each. Both are anchored at the strip's middle; the title's pivot is at its bottom,
    // so it rises from there, and the line's is at its top, so it hangs below.
    const float half = 0.5f * (data.bannerHeight - data.bannerEdge);
    RectTransform& title =
        Place(world, "Title", strip, LeftMiddle, {0.0f, 0.0f}, {textLeft, 0.0f}, {560.0f, half});
    Label(title, data.bannerTitle, data.bannerTitleSize, data.white)
        .SetAlignment(TextAlignH::Left, TextAlignV::Middle);
    RectTransform& line =
        Place(world, LineName, strip, LeftMiddle, {0.0f, 1.0f}, {textLeft, 0.0f}, {640.0f, half});
    Label(line, data.bannerLine, data.bannerLineSize, data.cream)
        .SetAlignment(TextAlignH::Left, TextAlignV::Middle);

    RectTransform& pill =
        Place(world, "Play", strip, RightMiddle, RightMiddle, {-gap, 0.0f}, data.bannerPillSize);
    // A radius of half the height turns the ends into half circles.
    Rounded(pill, data.bannerPillSize, 0.5f * data.bannerPillSize.y, data.sun);
    RectTransform& pillText = RectTransform::Create(world, "Label", pill);
    pillText.Stretch();
    Label(pillText, data.bannerPill, data.bannerPillTextSize, data.white);

    // Hidden only after it is complete; ShowBanner switches it on.
    strip.Object().SetActive(false);
    banner = Ref<SceneObject>(strip.Object());
}

// Makes what both full-screen ads have in common: backdrop, framed card, title and close button.
// The countdown and the other parts that differ stay unset in the returned Card, and the caller
// must fill them before the card is shown.
HouseAdScreens::Card HouseAdScreens::BuildCard(RectTransform& root, const char* name,
                                               AdFormat format) {
    Card card;
    // The backdrop takes every tap: nothing of the game is pressed through it.
    RectTransform& backdrop = RectTransform::Create(world, name, root);
    backdrop.Stretch();
    Paint(backdrop, data.backdrop, {}, true);
    card.root = Ref<SceneObject>(backdrop.Object());

    RectTransform& rim =
        Place(world, "Card", backdrop, Centre, Centre, {0.0f, 0.0f}, data.cardSize);
    Rounded(rim, data.cardSize, data.cardRadius, data.rim);
    card.panel = Ref<RectTransform>(rim);
    // The face leaves the rim visible on all sides, so the width is taken off twice: a card of 800
    // by 1000 with a rim of 10 gets a face of 780 by 980. Its radius shrinks by the rim once, say
    // from 40 to 30, which keeps the border equally thick around the corners.
    const glm::vec2 faceSize = data.cardSize - glm::vec2(2.0f * data.cardRim);
    RectTransform& face = Place(world, "Face", rim, Centre, Centre, {0.0f, 0.0f}, faceSize);
    Rounded(face, faceSize, data.cardRadius - data.cardRim, data.face);

    // The sign mirrors one offset: with an x of 200 the stars sit 200 left and 200 right of the
    // card's top centre.
    for (float side : {-1.0f, 1.0f}) {
        RectTransform& star =
            Place(world, "Title Star", rim, TopCentre, Centre,
                  {side * data.starOffset.x, data.starOffset.y}, glm::vec2(data.starSize));
        Paint(star, data.sun, std::string(SpriteRegistry::Star));
    }
    RectTransform& title = Row(world, "Title", rim, data.titleTop, 1.2f * data.titleSize);
    Label(title, data.title, data.titleSize, data.white);

    // A child of the backdrop, not of the card, so its offset counts from the screen's top right
    // corner.
    RectTransform& close = Place(world, CloseName, backdrop, TopRight, TopRight, data.closeOffset,
                                 glm::vec2(data.closeSize));
    Paint(close, data.sun, std::string(SpriteRegistry::Circle), true);
    // The format tells the shared Close which card was tapped. Because the listener captures this,
    // the destructor has to remove it.
    close.Object().AddComponent<Button>().OnClick().AddListener([this, format] { Close(format); });
    RectTransform& cross = RectTransform::Create(world, "Label", close);
    cross.Stretch();
    Label(cross, "X", data.closeTextSize, data.white);
    card.close = Ref<SceneObject>(close.Object());

    backdrop.Object().SetActive(false);
    return card;
}

void HouseAdScreens::BuildInterstitial(RectTransform& root) {
    interstitial = BuildCard(root, InterstitialName, AdFormat::Interstitial);
    RectTransform& rim = *interstitial.panel;

    // Where the close button will be, the seconds until it comes.
    RectTransform& timer =
        Place(world, "Close Timer", *interstitial.root->GetComponent<RectTransform>(), TopRight,
              TopRight, data.closeOffset, glm::vec2(data.closeSize));
    Paint(timer, data.closeTimer, std::string(SpriteRegistry::Circle));
    RectTransform& seconds = RectTransform::Create(world, CountdownName, timer);
    seconds.Stretch();
    // Empty until ShowInterstitial writes the first number.
    interstitial.countdown = Ref<Text>(Label(seconds, "", data.closeTextSize, data.white));
    interstitial.closeTimer = Ref<SceneObject>(timer.Object());

    RectTransform& star =
        Row(world, "Star", rim, data.interstitialStarTop, data.interstitialStarSize);
    // Row made the box as wide as the card. Setting the width to the height makes it square, and
    // the centred pivot keeps it in the middle.
    star.SetSizeWithCurrentAnchors(RectAxis::Horizontal, data.interstitialStarSize);
    Paint(star, data.sun, std::string(SpriteRegistry::Star));
    // Each line starts where the previous one ends. With a first top of 300 and a size of 40, the
    // lines are 52 high and start at 300, 352 and 404.
    float top = data.interstitialFirstLineTop;
    for (const std::string& text : data.interstitialLines) {
        RectTransform& line = Row(world, LineName, rim, top, 1.3f * data.lineSize);
        Label(line, text, data.lineSize, data.cream);
        top += 1.3f * data.lineSize;
    }

    RectTransform& play = Place(world, "Play", rim, BottomCentre, BottomCentre,
                                {0.0f, data.playButtonBottom}, data.playButtonSize);
    Rounded(play, data.playButtonSize, 0.4f * data.playButtonSize.y, data.sunEdge);
    // The face is 12 percent lower than the button and aligned to its top, so a strip of the
    // darker shape shows below as an edge. A button 100 high has a face of 88 and an edge of 12.
    const glm::vec2 faceSize{data.playButtonSize.x,
                             data.playButtonSize.y - 0.12f * data.playButtonSize.y};
    RectTransform& playFace =
        Place(world, "Face", play, TopCentre, TopCentre, {0.0f, 0.0f}, faceSize);
    Rounded(playFace, faceSize, 0.4f * faceSize.y, data.sun);
    RectTransform& playText = RectTransform::Create(world, "Label", playFace);
    playText.Stretch();
    Label(playText, data.playButtonLabel, data.playButtonTextSize, data.white);
}

void HouseAdScreens::BuildRewarded(RectTransform& root) {
    rewarded = BuildCard(root, RewardedName, AdFormat::Rewarded);
    RectTransform& rim = *rewarded.panel;

    RectTransform& circle = Row(world, "Timer", rim, data.countdownTop, data.countdownCircle);
    circle.SetSizeWithCurrentAnchors(RectAxis::Horizontal, data.countdownCircle);
    Paint(circle, data.sun, std::string(SpriteRegistry::Circle));
    RectTransform& number = RectTransform::Create(world, CountdownName, circle);
    number.Stretch();
    rewarded.countdown = Ref<Text>(Label(number, "", data.countdownTextSize, data.white));
    // Lies in the same circle as the number and starts hidden; Update swaps the two when the
    // reward is earned.
    RectTransform& star = RectTransform::Create(world, "Earned", circle);
    star.Stretch(glm::vec2(data.earnedStarInset), glm::vec2(data.earnedStarInset));
    Paint(star, data.white, std::string(SpriteRegistry::Star));
    star.Object().SetActive(false);
    rewarded.earnedMark = Ref<SceneObject>(star.Object());

    RectTransform& line =
        Row(world, LineName, rim, data.rewardedLineTop, 1.3f * data.rewardedLineSize);
    rewarded.line = Ref<Text>(Label(line, data.watchingLine, data.rewardedLineSize, data.cream));

    RectTransform& track = Place(world, "Progress", rim, BottomCentre, BottomCentre,
                                 {0.0f, data.progressBottom}, data.progressSize);
    Rounded(track, data.progressSize, 0.5f * data.progressSize.y, data.rim);
    RectTransform& fill = RectTransform::Create(world, "Fill", track);
    fill.Stretch();
    // The bar has the track's full size from the start and is uncovered by its fill amount.
    // Resizing it instead would distort the corners, which are made for this size.
    Image& bar = Rounded(fill, data.progressSize, 0.5f * data.progressSize.y, data.sun);
    bar.SetFill(ImageFill::Horizontal);
    bar.SetFillAmount(0.0f);
    rewarded.progress = Ref<Image>(bar);
}

void HouseAdScreens::ShowBanner() {
    Build();
    // Showing a banner that is already up changes nothing.
    if (banner) banner->SetActive(true);
}

void HouseAdScreens::ShowInterstitial() {
    Build();
    if (!interstitial.root) return;
    openSeconds = 0.0f;
    // No countdown shows -1, since ShowCountdown stops at 0. The first number is therefore always
    // written, even if the previous ad ended on the same one.
    shownSecond = -1;
    // The hidden close button also marks the countdown as running: Update counts only while it is
    // inactive.
    interstitial.close->SetActive(false);
    interstitial.closeTimer->SetActive(true);
    ShowCountdown(*interstitial.countdown, data.interstitialCloseSeconds);
    interstitial.root->SetActive(true);
}

void HouseAdScreens::ShowRewarded() {
    Build();
    if (!rewarded.root) return;
    openSeconds = 0.0f;
    shownSecond = -1;
    // Cleared for each showing, or Update would neither count nor grant a reward the second time.
    // The close button is left alone here, so this ad can be closed before its countdown ends.
    rewardEarned = false;
    rewarded.line->SetText(data.watchingLine);
    rewarded.countdown->Object().SetActive(true);
    rewarded.earnedMark->SetActive(false);
    rewarded.progress->SetFillAmount(0.0f);
    ShowCountdown(*rewarded.countdown, data.rewardedSeconds);
    rewarded.root->SetActive(true);
}

bool HouseAdScreens::IsShowing(AdFormat format) const {
    const SceneObject* screen = Screen(format);
    // Before the first build the Refs are empty and the answer is false, which keeps Update from
    // touching parts that do not exist yet.
    return screen && screen->ActiveSelf();
}

SceneObject* HouseAdScreens::Screen(AdFormat format) const {
    switch (format) {
    case AdFormat::Banner:
        return banner.Get();
    case AdFormat::Interstitial:
        return interstitial.root.Get();
    case AdFormat::Rewarded:
        return rewarded.root.Get();
    }
    return nullptr;
}

// Whole seconds, rounded up, written only when the shown second changes.
void HouseAdScreens::ShowCountdown(Text& text, float secondsLeft) {
    // Rounding up keeps 0 off the screen while time remains: 4.2 shows 5 and 0.3 shows 1. A frame
    // that overshoots the end gives a negative rest, which is shown as 0.
    const int second = static_cast<int>(std::ceil(std::max(secondsLeft, 0.0f)));
    if (second == shownSecond) return;
    shownSecond = second;
    text.SetText(std::to_string(second));
}

void HouseAdScreens::Update(float unscaledSeconds) {
    // With 5 seconds to wait, 4.5 elapsed leaves 0.5 and shows 1; at 5 or more the close button
    // takes the timer's place, and this block rests until the next showing.
    if (IsShowing(AdFormat::Interstitial) && !interstitial.close->ActiveSelf()) {
        openSeconds += unscaledSeconds;
        const float left = data.interstitialCloseSeconds - openSeconds;
        if (left > 0.0f) {
            ShowCountdown(*interstitial.countdown, left);
        } else {
            interstitial.closeTimer->SetActive(false);
            interstitial.close->SetActive(true);
        }
    }
    if (IsShowing(AdFormat::Rewarded) && !rewardEarned) {
        openSeconds += unscaledSeconds;
        const float left = data.rewardedSeconds - openSeconds;
        // The share of the countdown that has passed: 3 of 12 seconds fills a quarter of the bar.
        rewarded.progress->SetFillAmount(openSeconds / data.rewardedSeconds);
        ShowCountdown(*rewarded.countdown, left);
        if (left <= 0.0f) {
            // Set before the callback and tested above, so one showing earns at most one reward.
            // The card stays open afterwards until it is closed by a tap.
            rewardEarned = true;
            rewarded.line->SetText(data.earnedLine);
            rewarded.countdown->Object().SetActive(false);
            rewarded.earnedMark->SetActive(true);
            if (onRewardEarned) onRewardEarned();
        }
    }
}

void HouseAdScreens::Close(AdFormat format) {
    SceneObject* screen = Screen(format);
    // A second tap on a card that is already hidden ends here, so each showing reports its closing
    // once.
    if (!screen || !screen->ActiveSelf()) return;
    // Hidden before the callback, so that IsShowing is already false for whoever is told.
    screen->SetActive(false);
    if (onClosed) onClosed(format);
}

} // namespace pombel
