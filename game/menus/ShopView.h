#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "game/menus/FullScreenView.h"
#include "game/menus/ShopShellWidgets.h"

namespace pombel {

class Shop;

// The shop screen: on its sheet the offer list (the featured row of two
// cells and the regular row of four, each with its countdown) and the
// no-internet panel with the spinner; over it the no-internet prompt; and
// the buy button of a selected offer with its own back button, which rests
// at the bottom of the screen while the sheet is away so the display model
// shows.
struct ShopDef {
    FullScreenDef screen{.name = "Shop", .title = "SHOP"};
    glm::vec4 listColor{0.20f, 0.14f, 0.48f, 0.9f};
    float listPadding = 28.0f;

    float headerHeight = 84.0f;
    float headerSize = 52.0f;
    glm::vec4 headerColor{1.0f, 0.88f, 0.30f, 1.0f};
    float countdownSize = 46.0f;
    std::string featuredTitle = "FEATURED";
    std::string regularTitle = "DAILY";
    std::string waitingCountdown = "--h --m"; // until the time service answered
    float gap = 22.0f;

    glm::vec2 featuredCellSize{410.0f, 430.0f};
    glm::vec2 regularCellSize{410.0f, 300.0f};
    float cellRadius = 40.0f;
    glm::vec4 cellColor{0.42f, 0.31f, 0.86f, 1.0f};
    glm::vec4 cellPressed{0.36f, 0.26f, 0.76f, 1.0f};
    float iconShare = 0.62f; // of the cell's height
    float priceHeight = 80.0f;
    float priceSize = 54.0f;
    float currencyIconSize = 60.0f;
    glm::vec4 ownedColor{0.55f, 1.0f, 0.55f, 1.0f};
    std::string ownedText = "OWNED";

    // No network.
    float spinnerOuterSize = 240.0f;
    float spinnerInnerSize = 150.0f;
    glm::vec4 spinnerOuterColor{1.0f, 0.88f, 0.30f, 1.0f};
    glm::vec4 spinnerInnerColor{1.0f, 1.0f, 1.0f, 0.9f};
    std::string waitingText = "Looking for today's offers...";
    float waitingTextSize = 50.0f;
    float waitingTextY = -220.0f;
    glm::vec2 promptSize{860.0f, 500.0f};
    float promptRadius = 70.0f;
    float promptRim = 14.0f;
    glm::vec4 promptRimColor{0.20f, 0.13f, 0.46f, 1.0f};
    glm::vec4 promptColor{0.42f, 0.31f, 0.86f, 1.0f};
    std::string promptTitle = "NO INTERNET";
    std::string promptMessage = "The shop needs the internet to show today's offers.";
    float promptTitleSize = 80.0f;
    float promptMessageSize = 50.0f;
    MenuButtonDef okButton{.name = "Ok",
                           .size = {300.0f, 150.0f},
                           .radius = 44.0f,
                           .lip = 14.0f,
                           .faceColor = {0.36f, 0.86f, 0.40f, 1.0f},
                           .lipColor = {0.16f, 0.56f, 0.22f, 1.0f},
                           .label = "OK",
                           .labelSize = 64.0f};

    // The buy button.
    float buyAreaHeight = 500.0f;   // at the bottom of the screen
    float buyButtonBottom = 240.0f; // above the ad banner strip along the bottom (170)
    MenuButtonDef buyButton{.name = "Buy Button",
                            .size = {620.0f, 210.0f},
                            .radius = 60.0f,
                            .lip = 18.0f,
                            .faceColor = {0.36f, 0.86f, 0.40f, 1.0f},
                            .lipColor = {0.16f, 0.56f, 0.22f, 1.0f},
                            .label = "BUY",
                            .labelSize = 72.0f,
                            .labelOffset = {0.0f, 36.0f}};
    float buyPriceY = -42.0f; // from the face's centre
    float buyPriceSize = 58.0f;
};

class ShopView {
public:
    struct Handles {
        ScreenWidgets widgets;
        ShopShellWidgets shell;
        MenuButton back;
        MenuButton buy;
        MenuButton buyBack;
        MenuButton ok;
        Ref<RectTransform> list{};
        Ref<Shop> shop{};
    };

    // Builds the screen and its Shop with every cell wired to it.
    static Handles Build(RectTransform& canvas, const MenuLook& look, const ShopDef& def);
};

} // namespace pombel
