#pragma once

#include <deque>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/menus/BackKeyTable.h"
#include "game/menus/MainMenuWidgets.h"
#include "game/menus/OverlayWidgets.h"
#include "game/menus/ScreenWidgets.h"
#include "game/menus/ShopShellWidgets.h"
#include "game/menus/UnlockPopupWidgets.h"
#include "game/progression/CatalogueEnums.h"
#include "game/services/PurchaseReceiver.h"

namespace pombel {

struct BattlePassSO;
class Text;
class World;

// Runs the menu scene's interface: the main menu with its level bar and
// currency counters, every screen and overlay opened from it, when each
// takes input, the play flow and the back key. Full screens share one
// screen pattern (ScreenPattern) and overlays one overlay pattern
// (OverlayPattern), each with its numbers in ScreenMotions. A screen takes
// input only from the end of its opening to the start of its closing.
class UIManager : public Component, public PurchaseReceiver {
public:
    // The menu scene's interface, or null.
    static UIManager* Instance(World& world);

    // Scene widgets, filled by each screen's Build.
    MainMenuWidgets menu;
    LoadingWidgets loading;
    OverlayWidgets internet;
    Ref<Text> crownsTMP{};
    Ref<Text> gutosTMP{};
    ScreenWidgets levels;
    ScreenWidgets battlePass;
    Ref<RectTransform> battlePassContentRectTransform{};
    ScreenWidgets wardrobe;
    ScreenWidgets shop;
    ShopShellWidgets shopShell;
    ScreenWidgets settings;
    OverlayWidgets feedback;
    OverlayWidgets review;
    OverlayWidgets nameSelection; // the first-start name panel
    OverlayWidgets unlockPopup;
    UnlockPopupWidgets unlockContent;
    OverlayWidgets iapPopup;

    // Set by code.
    std::deque<std::string> unlockQueue{}; // battle pass reward ids, first in first out
    const BattlePassSO* currentSO = nullptr;
    float scaledWidth = 0.0f;
    float scaledHeight = 0.0f;
    glm::vec2 crownsRest{0.0f}; // the currency labels' rest positions in the layout
    glm::vec2 gutosRest{0.0f};

    void Awake() override;
    void Start() override;
    void Update() override;

    void ShowMenu();
    void HideMenu();
    void ShowLevels();
    void HideLevels();
    void ShowBattlePass();
    void HideBattlePass();
    void ShowWardrobe();
    void HideWardrobe();
    void ShowShop();
    void HideShop();
    void ShowShopInternet();
    void HideShopInternet();
    void ShowShopEquip();
    void HideShopEquip();
    void NotEnoughCurrency(ShopItemPriceType type);
    void ShowSettings();
    void HideSettings();
    void ShowFeedback();
    void HideFeedback();
    void HideReview();
    void HideNameSelection();
    void ShowInternetPrompt();
    void HideInternetPrompt();
    void ShowIAPPopup();
    void HideIAPPopup();
    // The purchase service's outcomes (PurchaseService).
    void OnPurchaseComplete(const PurchaseProduct& product) override;
    void OnPurchaseFailed(const PurchaseProduct& product, PurchaseFailureReason reason) override;
    // The unlock popup (UIManagerUnlock.cpp): shows currentSO; closing
    // collects it (OK, back key), the equip button also wears the gear.
    void ShowBattlePassUnlock();
    void HideBattlePassUnlock();
    void OnEquipClick();
    void AddUnlockToQueue(const std::string& itemId);
    void UpdateCrownsUI(int amount);
    void UpdateGutosUI(int amount);
    void InitLevels() {}

    // The play flow.
    void PressPlay();
    void CancelPlay();
    void GameStart();

    // The back key's rows, highest priority first (see BackKeyTable).
    const BackKeyTable& BackKeys() const { return backKeys; }

    // The menu's own numbers; the transitions' are in ScreenMotions.
    static constexpr float FadeInSeconds = 0.5f;
    static constexpr const char* MaxLevelText = "MAX";
    static constexpr float CoinCountSeconds = 0.5f; // a coin pack's counter roll
    static constexpr UnlockPopupMotion UnlockMotion{};

private:
    void ShowLevelBar();
    void BuildBackKeyTable();
    void PlaceClosedScreens();
    // Opens the next queued reward once no popup shows.
    void UnlockQueueStep();
    // False when no popup is open to collect from.
    bool CollectShownReward();
    void CountLabel(const Ref<Text>& label, int from, int to, float seconds);

    BackKeyTable backKeys;
};

} // namespace pombel
