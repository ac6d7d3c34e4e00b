/*
 * Runs the main menu scene: it plays the menu's entrance, moves between the menu, its screens and
 * its popups, and grants paid coin packs. Awake puts the closed screens in place and builds the
 * back key table; from then on Update works through the unlock queue and polls Escape every frame.
 * Most full screens follow one path, where opening is given HideMenu and closing is given
 * ShowMenu, and the menu takes input again once its own motion has ended. Popups open and close
 * without touching the menu, and the shop's methods hand over to ShopChoreography.
 */
#include "game/menus/UIManager.h"

#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "engine/analytics/AnalyticsSystem.h"
#include "engine/core/InstanceRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/common/SavedKeys.h"
#include "game/common/SoundCues.h"
#include "game/game_state/GameManager.h"
#include "game/game_state/SoundManager.h"
#include "game/menus/BattlePass.h"
#include "game/menus/LevelManager.h"
#include "game/menus/MatchmakingShow.h"
#include "game/menus/MenuLayout.h"
#include "game/menus/OverlayPattern.h"
#include "game/menus/ScreenMotions.h"
#include "game/menus/ScreenPattern.h"
#include "game/menus/Shop.h"
#include "game/menus/ShopChoreography.h"
#include "game/outreach/NameSelection.h"
#include "game/progression/ResourceManager.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/CoinPacks.h"
#include "game/services/PurchaseService.h"

namespace pombel {

namespace {

// The counter is raised and saved before its event reports it.
void CountOpening(World& world, const char* key, AppEvent (*event)(int)) {
    const int clicks = Store(world).AddInt(key, 1);
    // The count goes up even when there is no AdsManager to report it to.
    if (AdsManager* ads = AdsManager::Instance(world)) ads->LogFBEvent(event(clicks));
}

} // namespace

UIManager* UIManager::Instance(World& world) {
    return InstanceOf<UIManager>(world);
}

void UIManager::Awake() {
    World& world = GetWorld();
    // Set before PlaceClosedScreens, which widens the battle pass content by this width.
    scaledWidth = MenuLayout::Width;
    scaledHeight = MenuLayout::Height;
    // From here on Instance(world) finds this menu.
    Instances(world).Set(*this);
    if (SoundManager* sound = SoundManager::Instance(world)) sound->TurnOnMenuMusic();

    UpdateCrownsUI(GameManager::Crowns(world));
    UpdateGutosUI(GameManager::Gutos(world));
    // The unlock queue is made empty with the component, before anything in
    // the scene wakes and adds to it.

    menu.SetShown(true);
    // Input stays off until the entrance below has finished, so a tap cannot open a screen while
    // the menu's parts are still moving.
    menu.SetInteractable(false);
    ShowLevelBar();

    // The scene starts under an opaque black image that fades out. It is switched off afterwards,
    // so that no invisible full image stays active over the menu.
    if (menu.blackImage) {
        menu.blackImage->Object().SetActive(true);
        menu.blackImage->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
        const Ref<Image> black = menu.blackImage;
        TweenAlpha(*menu.blackImage, 0.0f, FadeInSeconds).OnComplete([black] {
            if (black) black->Object().SetActive(false);
        });
    }

    const MainMenuMotion& motion = ScreenMotions::MainMenu();
    // Puts the menu's parts where the leaving motion would end, so that the entrance has somewhere
    // to bring them in from.
    motion.out.Place(menu);
    // The callback gets a copy of the widget set, which is a set of references to the same
    // objects. It can therefore run without touching this manager.
    const MainMenuWidgets shown = menu;
    motion.entrance.Play(menu, [shown] { shown.SetInteractable(true); });

    PlaceClosedScreens();
    BuildBackKeyTable();
}

void UIManager::Start() {
    // Shown in the scene so that the battle pass wakes with it; hidden
    // before the first frame.
    battlePass.SetShown(false);
}

void UIManager::PlaceClosedScreens() {
    ScreenPattern::PlaceClosed(loading, ScreenMotions::Loading());
    if (loading.textGameobject) loading.textGameobject->SetActive(false);
    if (loading.countTMP) loading.countTMP->Object().SetActive(false);
    OverlayPattern::PlaceClosed(internet);
    ScreenPattern::PlaceClosed(levels, ScreenMotions::Levels());

    // Not hidden yet (see Start).
    battlePass.SetInteractable(false);
    // Placed as its closing would leave it but still active, unlike the other screens here.
    ScreenMotions::BattlePass().close.Place(battlePass);
    if (battlePassContentRectTransform) {
        RectTransform& content = *battlePassContentRectTransform;
        // Adds to the width the layout gave the content, so this must run once only; a second run
        // would widen it by another screen.
        content.SetSizeDelta(content.SizeDelta() + glm::vec2(scaledWidth, 0.0f));
    }

    ScreenPattern::PlaceClosed(wardrobe, ScreenMotions::Wardrobe());
    // Comes before anything in the shop is moved, while the labels still stand where the layout
    // put them.
    ShopChoreography::Remember(*this);
    ShopChoreography::PlaceClosed(*this);
    ScreenPattern::PlaceClosed(settings, ScreenMotions::Settings());
    OverlayPattern::PlaceClosed(feedback);
    OverlayPattern::PlaceClosed(unlockPopup);
    OverlayPattern::PlaceClosed(iapPopup);

    // The rating prompt is the exception: open from the start. The prompt
    // removes itself at its own creation when it is not due.
    if (review.backgroundImage) review.backgroundImage->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
    OverlayPattern::PlaceOpen(review, ScreenMotions::Review());
    // So is the name panel, which removes itself once a name was chosen.
    if (nameSelection.backgroundImage)
        nameSelection.backgroundImage->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
    OverlayPattern::PlaceOpen(nameSelection, ScreenMotions::NameEntry());
}

// Builds one row per screen or popup, each with two questions and an action. The questions are
// functions, so they are answered at the time of the key press and not now. They refer to this
// manager's own widget members, which must stay where they are for as long as the table is used.
// The order of the rows matters: what lies on top is listed before what it covers, and the main
// menu, where the key quits, comes last.
void UIManager::BuildBackKeyTable() {
    auto screen = [](const ScreenWidgets& s) {
        return BackKeyRow{.shown = [&s] { return s.IsShown(); },
                          .interactable = [&s] { return s.IsInteractable(); }};
    };
    auto overlay = [](const OverlayWidgets& o) {
        return BackKeyRow{.shown = [&o] { return o.IsShown(); },
                          .interactable = [&o] { return o.IsInteractable(); }};
    };
    auto row = [](BackKeyRow made, std::string name, std::function<void()> action) {
        made.screen = std::move(name);
        made.action = std::move(action);
        return made;
    };
    // The shop's inner no-internet prompt and buy button come before the
    // shop itself; the shop's one input switch covers all three.
    auto shopPart = [this](const Ref<RectTransform>& part) {
        // A part counts as shown only if the shop is shown too, because its own active flag can
        // stay set while the shop around it is hidden.
        return BackKeyRow{
            .shown = [this,
                      &part] { return shop.IsShown() && part && part->Object().ActiveSelf(); },
            .interactable = [this] { return shop.IsInteractable(); }};
    };
    backKeys.rows = {
        row(overlay(nameSelection), "name panel",
            [this] {
                // Back confirms the name here instead of dismissing the panel. The panel is closed
                // directly only when there is no NameSelection to ask.
                if (NameSelection* names = NameSelection::Instance(GetWorld())) {
                    names->SetName();
                } else {
                    HideNameSelection();
                }
            }),
        row(overlay(review), "rating prompt", [this] { HideReview(); }),
        row(overlay(unlockPopup), "unlock popup", [this] { HideBattlePassUnlock(); }),
        row(overlay(internet), "internet prompt", [this] { HideInternetPrompt(); }),
        row(screen(loading), "loading screen", [this] { CancelPlay(); }),
        row(screen(levels), "arena chooser", [this] { HideLevels(); }),
        row(screen(battlePass), "battle pass", [this] { HideBattlePass(); }),
        row(screen(wardrobe), "wardrobe", [this] { HideWardrobe(); }),
        row(overlay(feedback), "feedback form", [this] { HideFeedback(); }),
        row(screen(settings), "settings", [this] { HideSettings(); }),
        row(shopPart(shopShell.noInternetPromptRectTransform), "shop's internet prompt",
            [this] { HideShopInternet(); }),
        // As the buy button's own back: the try-on comes off first.
        row(shopPart(shopShell.buyButton), "shop's buy button",
            [this] {
                if (Shop* logic = Shop::Instance(GetWorld())) {
                    logic->OnBack();
                } else {
                    HideShopEquip();
                }
            }),
        row(screen(shop), "shop", [this] { HideShop(); }),
        row(screen(menu), "main menu", [this] { GetWorld().RequestQuit(); }),
    };
}

void UIManager::Update() {
    UnlockQueueStep();
    const Platform* platform = Platform::Of(GetWorld());
    // Without a platform the key counts as not pressed, and the table is still run for this frame.
    const bool pressed = platform && platform->GetInput().GetKeyDown(Key::Escape);
    backKeys.Handle(pressed);
}

// Shows the level and how far the player is towards the next one. The saved experience is a
// running total, not a count that restarts at each level, so the bar has to subtract the threshold
// where the current level began. With thresholds of 100 and 250 and a total of 175, the text reads
// 175/250 and the bar stands at 75 / 150 = 0.5. If the table is missing, the level number has
// already been written and the rest stays as it was.
void UIManager::ShowLevelBar() {
    World& world = GetWorld();
    const KeyValueStore& store = Store(world);
    const int level = store.GetInt(SavedKeys::Level);
    if (menu.levelTMP) menu.levelTMP->SetText(std::to_string(level));
    const ResourceManager* catalogue = ResourceManager::Instance(world);
    if (!catalogue) {
        Log::Error("The menu's level bar has no experience table; it shows the level only.");
        return;
    }
    // The top level has nothing to count towards, so it gets a fixed text and a full bar and skips
    // the threshold lookups.
    if (level == catalogue->MaxLevel()) {
        if (menu.experienceTMP) menu.experienceTMP->SetText(MaxLevelText);
        if (menu.levelSlider) menu.levelSlider->SetValue(1.0f);
        return;
    }
    const int accumulated = store.GetInt(SavedKeys::AccumulatedExperience);
    const std::optional<int32_t> from = catalogue->GetRequiredExperience(level - 1);
    const std::optional<int32_t> to = catalogue->GetRequiredExperience(level);
    if (!from || !to) return; // logged by the lookup
    if (menu.experienceTMP)
        menu.experienceTMP->SetText(std::to_string(accumulated) + "/" + std::to_string(*to));
    // A level that spans no experience is full.
    const float span = static_cast<float>(*to - *from);
    // The test also keeps a zero span out of the division.
    const float filled = span > 0.0f ? static_cast<float>(accumulated - *from) / span : 1.0f;
    if (menu.levelSlider) menu.levelSlider->SetValue(filled);
}

// The object must be active before its motion plays, and input comes back only when the motion has
// ended. HideMenu goes the other way round: input off first, then the motion, then the object.
void UIManager::ShowMenu() {
    menu.SetShown(true);
    const MainMenuWidgets shown = menu;
    ScreenMotions::MainMenu().in.Play(menu, [shown] { shown.SetInteractable(true); });
}

void UIManager::HideMenu() {
    menu.SetInteractable(false);
    const MainMenuMotion& motion = ScreenMotions::MainMenu();
    motion.out.Play(menu);
    const Ref<SceneObject> shown = menu.canvasGameobject;
    // The menu is switched off by a timer and not by the end of the motion, so hideAfterSeconds
    // has to be long enough for the parts to leave. It runs in unscaled time, so a paused or
    // slowed game does not hold it up.
    Tweens(GetWorld())
        .DelayedCall(motion.hideAfterSeconds,
                     [shown] {
                         if (shown) shown->SetActive(false);
                     })
        .SetUnscaled()
        .SetTarget(*this);
}

void UIManager::ShowLevels() {
    ScreenPattern::Open(levels, ScreenMotions::Levels(), [this] { HideMenu(); });
}

void UIManager::HideLevels() {
    // The menu returns through a callback that may run after this method has ended. It holds a Ref
    // and checks it, so nothing happens if the manager is gone by then. The other screens that
    // close through ScreenPattern do the same.
    const Ref<UIManager> self(this);
    ScreenPattern::Close(levels, ScreenMotions::Levels(), [self] {
        if (self) self->ShowMenu();
    });
}

void UIManager::ShowBattlePass() {
    CountOpening(GetWorld(), SavedKeys::BattlePassButtonClicks, AnalyticsEvents::OpenBattlePass);
    ScreenPattern::Open(battlePass, ScreenMotions::BattlePass(), [this] { HideMenu(); });
    // Called once the opening has been started, while HideBattlePass does its counterpart before
    // the closing starts. The two calls form a pair, so a new way of closing the battle pass has
    // to go through HideBattlePass.
    if (BattlePass* pass = BattlePass::Instance(GetWorld())) pass->TryEquipOnOpen();
}

void UIManager::HideBattlePass() {
    if (BattlePass* pass = BattlePass::Instance(GetWorld())) pass->TryDequipOnClose();
    const Ref<UIManager> self(this);
    ScreenPattern::Close(battlePass, ScreenMotions::BattlePass(), [self] {
        if (self) self->ShowMenu();
    });
}

void UIManager::ShowWardrobe() {
    ScreenPattern::Open(wardrobe, ScreenMotions::Wardrobe(), [this] { HideMenu(); });
}

void UIManager::HideWardrobe() {
    const Ref<UIManager> self(this);
    ScreenPattern::Close(wardrobe, ScreenMotions::Wardrobe(), [self] {
        if (self) self->ShowMenu();
    });
}

void UIManager::ShowShop() {
    // Counts each call, so this is meant for real openings by the player and not for refreshing a
    // shop that is already open.
    CountOpening(GetWorld(), SavedKeys::ShopButtonClicks, AnalyticsEvents::OpenShop);
    ShopChoreography::Show(*this);
}

void UIManager::HideShop() {
    ShopChoreography::Hide(*this);
}

void UIManager::ShowShopInternet() {
    ShopChoreography::ShowInternet(*this);
}

void UIManager::HideShopInternet() {
    ShopChoreography::HideInternet(*this);
}

void UIManager::ShowShopEquip() {
    ShopChoreography::ShowEquip(*this);
}

void UIManager::HideShopEquip() {
    ShopChoreography::HideEquip(*this);
}

void UIManager::NotEnoughCurrency(ShopItemPriceType type) {
    ShopChoreography::NotEnoughCurrency(*this, type);
}

void UIManager::ShowSettings() {
    CountOpening(GetWorld(), SavedKeys::SettingsButtonClicks, AnalyticsEvents::OpenSettings);
    ScreenPattern::Open(settings, ScreenMotions::Settings(), [this] { HideMenu(); });
}

void UIManager::HideSettings() {
    const Ref<UIManager> self(this);
    ScreenPattern::Close(settings, ScreenMotions::Settings(), [self] {
        if (self) self->ShowMenu();
    });
}

void UIManager::ShowFeedback() {
    OverlayPattern::Open(feedback, ScreenMotions::Feedback());
}

void UIManager::HideFeedback() {
    OverlayPattern::Close(feedback, ScreenMotions::Feedback());
}

void UIManager::HideReview() {
    OverlayPattern::Close(review, ScreenMotions::Review());
}

void UIManager::HideNameSelection() {
    OverlayPattern::Close(nameSelection, ScreenMotions::NameEntry());
}

void UIManager::ShowInternetPrompt() {
    OverlayPattern::Open(internet, ScreenMotions::Internet());
}

void UIManager::HideInternetPrompt() {
    OverlayPattern::Close(internet, ScreenMotions::Internet());
}

void UIManager::ShowIAPPopup() {
    OverlayPattern::Open(iapPopup, ScreenMotions::CoinPack());
}

void UIManager::HideIAPPopup() {
    OverlayPattern::Close(iapPopup, ScreenMotions::CoinPack());
}

// Grants what was paid for, then shows it, then reports it. The coins and the removal of the
// pending record are collected in one batch, and only Apply makes them real. A product that is not
// a coin pack still has its pending record removed and is still reported, but there are no coins,
// no counting label and no sound.
void UIManager::OnPurchaseComplete(const PurchaseProduct& product) {
    World& world = GetWorld();
    KeyValueStore& store = Store(world);
    const CoinPack* pack = CoinPacks::Find(product.id);
    if (pack && !GameManager::Instance(world)) {
        // Nobody to credit: the pending record stays for the next start.
        Log::Error("Coin pack {} was paid with no game state; it is granted at the next start.",
                   product.id);
        return;
    }
    StoreBatch batch;
    // The grant and the end of its pending record commit together.
    if (!product.purchase.empty()) batch.DeleteKey(PurchaseService::PendingKey(product.purchase));
    if (pack) {
        GameManager::AddCoins(world, pack->gutos, batch);
    }
    // Read before Apply, while the balance is still the old one, to give the label its starting
    // number. With 200 in hand and a pack of 500, the label counts from 200 to 700.
    const int before = GameManager::Gutos(world);
    store.Apply(batch);
    if (pack) {
        const Ref<UIManager> self(this);
        // Only the label is animated; the full amount is already in the store when the counting
        // begins, so leaving the menu halfway loses nothing.
        Tweens(world)
            .Count(before, GameManager::Gutos(world), CoinCountSeconds,
                   [self](int value) {
                       if (self) self->UpdateGutosUI(value);
                   })
            .SetTarget(*this);
    }
    if (pack) {
        if (SoundManager* sound = SoundManager::Instance(world)) {
            // Two sounds play together: the one belonging to this pack and the one shared by all
            // packs.
            sound->PlayOneshot(std::string(pack->cue));
            sound->PlayOneshot(SoundCues::IAPPurchase);
        }
    }
    if (AdsManager* ads = AdsManager::Instance(world))
        ads->LogFBEvent(AnalyticsEvents::IapPurchase(product.id));
    if (AnalyticsSystem* analytics = world.GetSystem<AnalyticsSystem>()) {
        const AppEvent purchase = AnalyticsEvents::AttributionPurchase(
            product.isoCurrencyCode, PriceText(product.localizedPrice), product.id);
        std::map<std::string, std::string> values;
        // The attribution service takes text values only, so parameters of other types are left
        // out. A number that should arrive there has to be turned into text first, as the price is
        // above.
        for (const auto& [key, value] : purchase.parameters)
            if (const auto* text = std::get_if<std::string>(&value)) values[key] = *text;
        analytics->Attribution().SendEvent(purchase.name, values);
    }
}

// Writes a log line and changes nothing else: no balance, no pending record and no message on
// screen.
void UIManager::OnPurchaseFailed(const PurchaseProduct& product, PurchaseFailureReason reason) {
    const std::string line = "Purchase Failed: " + product.id +
                             "    Reason: " + std::string(PurchaseFailureReasonName(reason));
    Log::Info(std::string_view(line));
}

void UIManager::AddUnlockToQueue(const std::string& itemId) {
    // Added at the back with no check for duplicates, so an item added twice is queued twice.
    unlockQueue.push_back(itemId);
}

void UIManager::UpdateCrownsUI(int amount) {
    if (crownsTMP) crownsTMP->SetText(std::to_string(amount));
}

// Writes the given number and does not read the balance, which lets the counting after a purchase
// pass in values between the old and the new one.
void UIManager::UpdateGutosUI(int amount) {
    if (gutosTMP) gutosTMP->SetText(std::to_string(amount));
}

void UIManager::PressPlay() {
    World& world = GetWorld();
    const Platform* platform = Platform::Of(world);
    // Only a platform that reports no network stops the player here. Without a platform the check
    // is skipped and play goes ahead.
    if (platform && platform->GetWindow().Reachability() == NetworkReachability::NotReachable) {
        ShowInternetPrompt();
        return;
    }
    const Ref<UIManager> self(this);
    // Play runs through a chain of callbacks: the menu leaves as the loading screen opens, then
    // the loading screen takes input and the matchmaking show begins, and the end of the show
    // calls GameStart. Each later step checks the manager again, because time passes between them.
    ScreenPattern::Open(
        loading, ScreenMotions::Loading(), [this] { HideMenu(); },
        [self] {
            if (!self) return;
            self->loading.SetInteractable(true);
            MatchmakingShow::Begin(self->GetWorld(), self->loading, [self] {
                if (self) self->GameStart();
            });
        });
}

void UIManager::CancelPlay() {
    // Stopped before the screen starts to close, since the end of the show leads to GameStart and
    // would load a round the player has just cancelled.
    MatchmakingShow::Stop(GetWorld(), loading);
    const Ref<UIManager> self(this);
    ScreenPattern::Close(loading, ScreenMotions::Loading(), [self] {
        if (self) self->ShowMenu();
    });
}

// Without a LevelManager only the error is logged and the loading screen stays open; CancelPlay
// still leads back to the menu.
void UIManager::GameStart() {
    if (LevelManager* chooser = LevelManager::Instance(GetWorld())) {
        chooser->LoadPlayLevel();
        return;
    }
    Log::Error("The menu has no arena chooser; the round cannot be loaded.");
}

} // namespace pombel
