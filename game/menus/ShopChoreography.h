#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/TweenEase.h"
#include "game/progression/CatalogueEnums.h"

namespace pombel {

class UIManager;

// Every number of the shop's shell, in canvas units and seconds.
struct ShopMotion {
    static constexpr const char* PromptTweenId = "DelayedShopPrompt";

    float sheetSeconds = 0.3f; // background, offer list, no-internet panel
    float openDelay = 0.7f;    // of the background and the offer area
    float backButtonX = -36.0f;
    float backButtonSeconds = 0.6f;
    float backButtonDelay = 1.0f;
    float closeDelay = 0.3f;
    float spinnerDegreesPerSecond = 360.0f; // outer ring backwards, inner forwards
    float promptAfterSeconds = 2.0f;        // real time
    float promptSeconds = 0.6f;
    float okButtonY = -340.0f;
    float okSeconds = 0.5f;
    float buySeconds = 0.6f;
    float listBackButtonDelay = 0.4f; // after the buy button left
    float flashSeconds = 0.15f;
    int flashLoops = 2; // red and back to white
    glm::vec4 flashColor{1.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 restColor{1.0f, 1.0f, 1.0f, 1.0f};
    float shakeSeconds = 0.15f;
    float shakeStrength = 20.0f;
    int shakeVibrato = 50;
    float shakeRandomness = 90.0f;
    glm::vec2 buyButtonRest{0.0f, 0.0f};

    static const ShopMotion& Default();
};

// The shell UIManager runs around the shop: opening and closing it, the
// spinner and no-internet prompt when the device has no network, the switch
// between the offer list and the buy button, and the shortage feedback.
// One input switch (the shop's widget group) covers all of it. The
// currency labels' rest positions are where the layout put them, read when
// the menu wakes (Remember), so repeated shakes start from the same place.
class ShopChoreography {
public:
    static void Remember(UIManager& ui);
    static void Show(UIManager& ui);
    static void Hide(UIManager& ui);
    static void ShowInternet(UIManager& ui);
    static void HideInternet(UIManager& ui);
    static void ShowEquip(UIManager& ui);
    static void HideEquip(UIManager& ui);
    static void NotEnoughCurrency(UIManager& ui, ShopItemPriceType type);
    // Hidden, input off, every part where the closing leaves it.
    static void PlaceClosed(UIManager& ui);

private:
    // The list with network, else the spinner and the no-internet panel.
    static void OfferAreaIn(UIManager& ui, float listDelay);
    // The no-internet prompt hidden below the screen, its OK button at rest.
    static void PlacePromptClosed(UIManager& ui);
};

} // namespace pombel
