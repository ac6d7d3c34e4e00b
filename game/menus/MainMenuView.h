#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "game/menus/MainMenuWidgets.h"
#include "game/menus/MenuWidgets.h"

namespace pombel {

// The main menu's look: every number of it in one place, in canvas units
// of the reference screen.
struct MainMenuDef {
    float topMargin = 40.0f;
    float sideMargin = 36.0f;

    // The level bar: a star badge with the level over a bar with the
    // experience; it rests at x = 0 with its content a side margin in.
    glm::vec2 levelBarSize{560.0f, 150.0f};
    float levelBarTop = 190.0f; // below the currency row
    float badgeSize = 150.0f;
    glm::vec4 badgeColor{1.0f, 0.80f, 0.20f, 1.0f};
    float levelSize = 64.0f;
    glm::vec2 trackSize{350.0f, 64.0f};
    float trackOverlap = 24.0f; // the badge sits over the bar's left end
    glm::vec4 trackColor{0.12f, 0.10f, 0.30f, 0.88f};
    glm::vec4 fillColor{0.44f, 0.90f, 0.36f, 1.0f};
    float experienceSize = 40.0f;

    // The settings button, top right.
    MenuButtonDef settingsButton{.name = "Settings Button",
                                 .size = {150.0f, 150.0f},
                                 .radius = 44.0f,
                                 .lip = 14.0f,
                                 .faceColor = {0.55f, 0.60f, 0.80f, 1.0f},
                                 .lipColor = {0.30f, 0.33f, 0.52f, 1.0f},
                                 .icon = "menu/gear",
                                 .iconSize = {96.0f, 96.0f}};

    // The player's name on a plate, and the title below it.
    float nameTop = 380.0f;
    glm::vec2 nameSize{560.0f, 96.0f};
    glm::vec4 nameColor{0.10f, 0.10f, 0.26f, 0.70f};
    float nameTextSize = 52.0f;
    std::string title = "POMBEL";
    float titleTop = 500.0f;
    float titleSize = 190.0f;
    glm::vec2 titleBox{1000.0f, 230.0f};
    glm::vec4 titleColor{1.0f, 0.88f, 0.30f, 1.0f};

    // The five main buttons in a row at the bottom, the big PLAY button in
    // the middle; each rests at y = 0 in its place of the row.
    float rowBottom = 260.0f;    // above the ad banner strip along the bottom (170)
    float sideButtonX = 420.0f;  // outer pair, from the middle
    float innerButtonX = 232.0f; // inner pair
    MenuButtonDef sideButton{.size = {172.0f, 196.0f},
                             .radius = 48.0f,
                             .lip = 16.0f,
                             .iconSize = {96.0f, 96.0f},
                             .iconOffset = {0.0f, 22.0f},
                             .labelSize = 38.0f,
                             .labelOffset = {0.0f, -58.0f}};
    MenuButtonDef playButton{.name = "Play Button",
                             .size = {280.0f, 240.0f},
                             .radius = 70.0f,
                             .lip = 22.0f,
                             .faceColor = {1.0f, 0.78f, 0.16f, 1.0f},
                             .lipColor = {0.88f, 0.44f, 0.06f, 1.0f},
                             .icon = "menu/play",
                             .iconSize = {110.0f, 110.0f},
                             .iconOffset = {0.0f, 30.0f},
                             .label = "PLAY",
                             .labelSize = 70.0f,
                             .labelOffset = {0.0f, -58.0f}};
    struct Side {
        const char* name;
        const char* label;
        const char* icon;
        glm::vec4 face;
        glm::vec4 lip;
    };
    // Left to right, the PLAY button between the second and the third.
    Side arena{
        "Arena Button", "ARENA", "menu/flag", {0.35f, 0.80f, 0.40f, 1}, {0.14f, 0.50f, 0.20f, 1}};
    Side wardrobe{
        "Wardrobe Button", "GEAR", "menu/shirt", {0.64f, 0.46f, 1.0f, 1}, {0.38f, 0.22f, 0.72f, 1}};
    Side battlePass{"Battle Pass Button",
                    "PASS",
                    "menu/trophy",
                    {1.0f, 0.56f, 0.24f, 1},
                    {0.76f, 0.30f, 0.08f, 1}};
    Side shop{"Shop Button", "SHOP", "menu/bag", {1.0f, 0.45f, 0.62f, 1}, {0.72f, 0.20f, 0.38f, 1}};
};

// The currency counters: one pill each, a coin or a crown and the amount.
struct CurrencyDef {
    float top = 40.0f;
    float left = 36.0f;
    glm::vec2 pillSize{300.0f, 110.0f};
    float gap = 24.0f;
    glm::vec4 pillColor{0.10f, 0.10f, 0.26f, 0.72f};
    float iconSize = 96.0f;
    float amountSize = 56.0f;
    float amountRightInset = 28.0f;
};

// Builds the main menu (hidden input until its entrance lands) and the
// currency counters, and hands their handles back.
class MainMenuView {
public:
    struct Handles {
        MainMenuWidgets widgets;
        Ref<Text> nameTMP{};
        MenuButton play, arena, wardrobe, battlePass, shop, settings;
    };
    struct Counters {
        Ref<Text> gutosTMP{};
        Ref<Text> crownsTMP{};
        Ref<RectTransform> rect{};
    };

    static Handles Build(RectTransform& canvas, const MenuLook& look, const MainMenuDef& def);
    static Counters BuildCounters(RectTransform& canvas, const MenuLook& look,
                                  const CurrencyDef& def);
};

} // namespace pombel
