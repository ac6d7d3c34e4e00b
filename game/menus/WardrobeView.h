#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "game/menus/FullScreenView.h"

namespace pombel {

class SelectCategory;
class SkinManager;

// One owned item's cell in the wardrobe's grid.
struct WardrobeCellDef {
    // Six to a row, three rows: the largest category (16 weapons) fits.
    glm::vec2 size{140.0f, 140.0f};
    float radius = 32.0f;
    float iconInset = 6.0f;
    // By rarity: Common, Uncommon, Rare, Epic, Legendary, Default.
    std::array<glm::vec4, 6> rarityColors{{{0.62f, 0.66f, 0.74f, 1.0f},
                                           {0.38f, 0.78f, 0.42f, 1.0f},
                                           {0.32f, 0.58f, 0.98f, 1.0f},
                                           {0.68f, 0.42f, 0.95f, 1.0f},
                                           {1.0f, 0.62f, 0.18f, 1.0f},
                                           {0.36f, 0.76f, 0.78f, 1.0f}}};
    // The inner tile the icon sits on, so the rarity shows as a thick frame.
    float frame = 10.0f;
    glm::vec4 tileColor{0.16f, 0.11f, 0.38f, 1.0f};
    // The worn mark: a check in a badge at the top right corner.
    glm::vec2 markSize{52.0f, 52.0f};
    glm::vec2 markOffset{-4.0f, -4.0f};
    glm::vec4 markColor{0.30f, 0.80f, 0.42f, 1.0f};
};

// The wardrobe: no sheet (the arena and the model on its podium show
// through), the five category tabs in a row at the top, each with its
// slot's own picture, and the grid of owned gear at the bottom.
struct WardrobeDef {
    FullScreenDef screen{.name = "Wardrobe", .sheet = false};
    float tabsTop = 230.0f;
    float tabSpacing = 200.0f;
    MenuButtonDef tab{.size = {184.0f, 150.0f},
                      .radius = 36.0f,
                      .lip = 12.0f,
                      .faceColor = {0.64f, 0.46f, 1.0f, 1.0f},
                      .lipColor = {0.38f, 0.22f, 0.72f, 1.0f},
                      .iconSize = {84.0f, 84.0f},
                      .iconOffset = {0.0f, 18.0f},
                      .labelSize = 30.0f,
                      .labelOffset = {0.0f, -44.0f}};
    glm::vec4 tabSelectedColor{1.0f, 0.80f, 0.24f, 1.0f};
    glm::vec4 tabHighlightColor{1.0f, 0.94f, 0.55f, 1.0f};
    float tabHighlightRim = 10.0f;
    std::array<const char*, 5> tabLabels{"WEAPON", "HEAD", "CHEST", "LEGS", "FEET"};
    // Each tab shows the picture of an item of its slot that reads at a glance.
    std::array<const char*, 5> tabIconItems{"weapon_default", "head_straw_hat",
                                            "chest_knight_armor", "legs_kilt", "feet_default"};
    glm::vec2 listSize{1020.0f, 520.0f};
    float listBottom = 180.0f; // above the ad banner strip along the bottom (170)
    float listRadius = 60.0f;
    glm::vec4 listColor{0.20f, 0.14f, 0.48f, 0.92f};
    float listPadding = 30.0f;
    glm::vec2 cellSpacing{14.0f, 14.0f};
    WardrobeCellDef cell{};
};

class WardrobeView {
public:
    struct Handles {
        ScreenWidgets widgets;
        MenuButton back;
        Ref<SkinManager> skinManager{};
        std::vector<Ref<SelectCategory>> tabs{};
    };

    // The wardrobe cell template's id.
    static constexpr const char* CellTemplate = "Wardrobe Cell";

    static Handles Build(RectTransform& canvas, const MenuLook& look, const WardrobeDef& def);
};

} // namespace pombel
