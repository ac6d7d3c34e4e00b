#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/menus/BattlePassView.h"
#include "game/menus/FullScreenView.h"
#include "game/menus/LevelsView.h"
#include "game/menus/LoadingView.h"
#include "game/menus/MainMenuView.h"
#include "game/menus/OutreachView.h"
#include "game/menus/OverlayView.h"
#include "game/menus/SettingsScreen.h"
#include "game/menus/ShopView.h"
#include "game/menus/UnlockPopupView.h"
#include "game/menus/WardrobeView.h"
#include "game/progression/AchievementManager.h"
#include "scenes/menu/MenuDisplayModel.h"

namespace pombel {

class Scene;
class SceneManager;

// The menu scene: loaded at the start of a launch as "Menu" and after
// every round as "Main (next)".
inline constexpr const char* MenuSceneName = "Menu";
inline constexpr const char* MenuSceneAfterRoundName = "Main (next)";
// The menu starting on its wardrobe, battle pass, shop, arena chooser or
// feedback form (screenshots, demos).
inline constexpr const char* MenuWardrobeSceneName = "Menu (Wardrobe)";
inline constexpr const char* MenuBattlePassSceneName = "Menu (Battle Pass)";
inline constexpr const char* MenuShopSceneName = "Menu (Shop)";
inline constexpr const char* MenuArenasSceneName = "Menu (Arenas)";
inline constexpr const char* MenuFeedbackSceneName = "Menu (Feedback)";

// Every screen of the menu as data, in canvas units of the 1080 x 1920
// reference screen (the arenas' panels take their colors from each arena's
// own data).
struct MenuSceneDef {
    MenuLook::Def look{};
    MainMenuDef mainMenu{};
    CurrencyDef currencies{};
    FullScreenDef levels{.name = "Arena Chooser", .title = "CHOOSE ARENA"};
    LevelsViewDef levelPanels{};
    // The achievement that opens each locked arena; the others are open.
    std::map<std::string, std::string> arenaAchievements{{"Desert", "forest_wins"},
                                                         {"Dungeon", "desert_wins"}};
    FullScreenDef settings{.name = "Settings", .title = "SETTINGS"};
    SettingsScreenDef settingsContent{};
    WardrobeDef wardrobe{};
    BattlePassDef battlePass{};
    ShopDef shop{};
    LoadingDef loading{};
    // The overlays' buttons: cancel in red, confirm in green, a pair side by side.
    MenuButtonDef overlayButton{
        .size = {340.0f, 150.0f}, .radius = 50.0f, .lip = 16.0f, .labelSize = 56.0f};
    glm::vec4 cancelFace{1.0f, 0.38f, 0.36f, 1.0f};
    glm::vec4 cancelLip{0.70f, 0.14f, 0.16f, 1.0f};
    glm::vec4 confirmFace{0.35f, 0.80f, 0.40f, 1.0f};
    glm::vec4 confirmLip{0.14f, 0.50f, 0.20f, 1.0f};
    float pairX = 190.0f; // each of a pair from the panel's middle
    MenuButtonDef popupButton{
        .size = {220.0f, 140.0f}, .radius = 46.0f, .lip = 16.0f, .labelSize = 50.0f};
    glm::vec4 equipFace{0.36f, 0.62f, 1.0f, 1.0f};
    glm::vec4 equipLip{0.18f, 0.32f, 0.72f, 1.0f};
    OverlayDef internet;
    OverlayDef feedback;
    OverlayDef review;
    OverlayDef nameEntry;
    OutreachViewDef outreach{};
    OverlayDef unlockPopup;
    UnlockPopupDef unlockContent{};
    DisplayModelDef displayModel{};
    OverlayDef coinPacks;
    // The coin-pack popup's pack buttons, in a column on its face.
    MenuButtonDef packButton{.name = "Pack",
                             .size = {600.0f, 140.0f},
                             .radius = 44.0f,
                             .lip = 14.0f,
                             .faceColor = {1.0f, 0.78f, 0.16f, 1.0f},
                             .lipColor = {0.78f, 0.46f, 0.06f, 1.0f},
                             .icon = "menu/coin",
                             .iconSize = {90.0f, 90.0f},
                             .iconOffset = {-220.0f, 0.0f},
                             .labelSize = 56.0f,
                             .labelOffset = {40.0f, 0.0f}};
    float packTop = 270.0f; // the first pack's centre below the face's top, under the title
    float packStep = 150.0f;

    MenuSceneDef();
};

const MenuSceneDef& MenuScene();

// The arenas of the chooser, in its order, locked by `achievements`.
std::vector<LevelPanelDef> MenuArenas(World& world,
                                      const AchievementManager::Records& achievements);

void BuildMenuScene(Scene& scene);
// Registers the menu under both of its names.
void RegisterMenuScene(SceneManager& scenes);

} // namespace pombel
