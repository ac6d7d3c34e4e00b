#pragma once

#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "game/services/AdFormat.h"

namespace pombel {

class Font;
class Image;
class RectTransform;
class SceneObject;
class Text;
class UiMaterial;
class World;

// Every number of the house ads, in canvas units of the 1080 x 1920
// reference. Times are real seconds: the game's time stands still while a
// full-screen ad is open.
struct HouseAdData {
    int sortOrder = 1000; // above every screen of the game

    // Colors, shared by the three screens.
    glm::vec4 rim{0.27f, 0.17f, 0.58f, 1.0f};
    glm::vec4 face{0.52f, 0.40f, 0.97f, 1.0f};
    glm::vec4 sun{1.0f, 0.78f, 0.16f, 1.0f};
    glm::vec4 sunEdge{0.88f, 0.44f, 0.06f, 1.0f};
    glm::vec4 cream{1.0f, 0.93f, 0.45f, 1.0f};
    glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 backdrop{0.07f, 0.04f, 0.16f, 0.82f};
    float outlineWidth = 0.5f; // the ads' own text material, not the game's
    glm::vec4 outlineColor{0.16f, 0.08f, 0.36f, 1.0f};

    // The banner: a strip across the bottom, about a phone banner's height.
    float bannerHeight = 170.0f;
    float bannerEdge = 10.0f; // the darker line along its top
    float bannerStarSize = 120.0f;
    float bannerTitleSize = 86.0f;
    float bannerLineSize = 44.0f;
    std::string bannerTitle = "Pombel";
    std::string bannerLine = "One more round? Play on!";
    glm::vec2 bannerPillSize{230.0f, 100.0f};
    std::string bannerPill = "PLAY";
    float bannerPillTextSize = 60.0f;

    // The full-screen card of the interstitial and the rewarded video.
    glm::vec2 cardSize{920.0f, 1380.0f};
    float cardRadius = 90.0f;
    float cardRim = 18.0f;
    float titleSize = 200.0f;
    float titleTop = 70.0f;
    std::string title = "Pombel";
    float starSize = 150.0f;
    glm::vec2 starOffset{400.0f, -40.0f}; // from the card's top centre
    float lineSize = 62.0f;
    // The close button sits in the screen's top-right corner, above the card.
    float closeSize = 130.0f;
    glm::vec2 closeOffset{-40.0f, -40.0f};
    float closeTextSize = 76.0f;

    // Interstitial: a shop advert; its close button comes after a while.
    float interstitialCloseSeconds = 3.0f;
    glm::vec4 closeTimer{1.0f, 1.0f, 1.0f, 0.25f}; // the disc counting down in its place
    std::string interstitialLines[2] = {"New gear in the shop", "every single day!"};
    float interstitialFirstLineTop = 620.0f; // from the card's top
    float interstitialStarSize = 300.0f;
    float interstitialStarTop = 300.0f;
    glm::vec2 playButtonSize{560.0f, 190.0f};
    float playButtonBottom = 90.0f;
    std::string playButtonLabel = "PLAY ON";
    float playButtonTextSize = 100.0f;

    // Rewarded video: a countdown that grants the reward when it runs out.
    float rewardedSeconds = 5.0f;
    float countdownCircle = 380.0f;
    float countdownTop = 330.0f;
    float countdownTextSize = 240.0f;
    std::string watchingLine = "Keep watching for your reward";
    std::string earnedLine = "Reward earned!";
    float rewardedLineTop = 790.0f;
    float rewardedLineSize = 54.0f;
    float earnedStarInset = 60.0f; // inside the countdown's disc
    glm::vec2 progressSize{720.0f, 44.0f};
    float progressBottom = 130.0f;
};

// The house ads' screens: a canvas of their own that survives scene loads
// and sits above everything, holding the banner strip, the interstitial card
// and the rewarded video card. Built on first use. Counts on real time and
// tells its owner what the player did.
class HouseAdScreens {
public:
    static constexpr const char* CanvasName = "House Ads";
    static constexpr const char* BannerName = "House Banner";
    static constexpr const char* InterstitialName = "House Interstitial";
    static constexpr const char* RewardedName = "House Rewarded";
    static constexpr const char* CloseName = "Close";
    static constexpr const char* CountdownName = "Countdown";
    static constexpr const char* LineName = "Line";

    explicit HouseAdScreens(World& world, HouseAdData data = {});
    ~HouseAdScreens();
    HouseAdScreens(const HouseAdScreens&) = delete;
    HouseAdScreens& operator=(const HouseAdScreens&) = delete;

    // The player closed the interstitial or the rewarded video.
    std::function<void(AdFormat)> onClosed;
    // The rewarded video ran to its end.
    std::function<void()> onRewardEarned;

    void ShowBanner();
    void ShowInterstitial();
    void ShowRewarded();
    bool IsShowing(AdFormat format) const;
    // Advances the open card by real seconds.
    void Update(float unscaledSeconds);

    const HouseAdData& Data() const { return data; }
    // The screen of a format once built (the banner's strip, a card's backdrop).
    SceneObject* Screen(AdFormat format) const;

private:
    struct Card {
        Ref<SceneObject> root;    // the backdrop
        Ref<RectTransform> panel; // the card on it
        Ref<SceneObject> close;
        Ref<SceneObject> closeTimer; // the interstitial's wait for its close button
        Ref<SceneObject> earnedMark; // the rewarded video's star once earned
        Ref<Text> countdown;
        Ref<Text> line;
        Ref<Image> progress;
    };

    void Build();
    void BuildBanner(RectTransform& root);
    Card BuildCard(RectTransform& root, const char* name, AdFormat format);
    void BuildInterstitial(RectTransform& root);
    void BuildRewarded(RectTransform& root);
    Text& Label(RectTransform& rect, const std::string& text, float size, glm::vec4 color);
    void Close(AdFormat format);
    void ShowCountdown(Text& text, float secondsLeft);

    World& world;
    HouseAdData data;
    std::shared_ptr<Font> font;
    std::shared_ptr<UiMaterial> textLook;
    Ref<SceneObject> canvas;
    Ref<SceneObject> banner;
    Card interstitial;
    Card rewarded;
    float openSeconds = 0.0f; // how long the open card has been up
    bool rewardEarned = false;
    int shownSecond = -1;
};

} // namespace pombel
