/*
 * Assembles the whole menu as one canvas of screens and overlays, then connects their buttons to
 * the managers that act on them. BuildMenuScene works in three passes: it builds the views and
 * keeps their handles, copies those handles into UIManager, LevelManager and AchievementManager,
 * and last adds the click listeners. Layout and wording come from the single MenuSceneDef that
 * MenuScene returns. Creation order matters throughout, since it sets what is drawn on top and
 * which components exist when others refer to them. RegisterMenuScene offers the result under
 * several scene names, some of which open a screen at once.
 */
#include "scenes/menu/MenuScene.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/settings/ConfigService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/game_state/GameManager.h"
#include "game/menus/ArenaPicture.h"
#include "game/menus/BattlePass.h"
#include "game/menus/LevelManager.h"
#include "game/menus/LevelPanel.h"
#include "game/menus/MenuIcons.h"
#include "game/menus/OpenScreenWhenReady.h"
#include "game/menus/PlayerNameLabel.h"
#include "game/menus/UIManager.h"
#include "game/outreach/FeedbackPanel.h"
#include "game/outreach/FeedbackToggle.h"
#include "game/outreach/NameSelection.h"
#include "game/outreach/ReviewPanel.h"
#include "game/outreach/Star.h"
#include "game/progression/Achievement.h"
#include "game/progression/AchievementManager.h"
#include "game/progression/AchievementPicture.h"
#include "game/progression/SkinManager.h"
#include "game/services/CoinPacks.h"
#include "game/services/PurchaseService.h"
#include "scenes/arena/ArenaCatalog.h"
#include "scenes/arena/ArenaLoader.h"
#include "scenes/common/GameStateObjects.h"

namespace pombel {

namespace {

constexpr glm::vec2 Centre{0.5f, 0.5f};
// The season's last day, "YYYY-MM-DD".
constexpr const char* BattlePassSeasonEndSetting = "battle_pass_season_end";

// Adds a listener without replacing earlier ones, so one button can be wired several times. A
// handle with no button is skipped, which lets callers wire optional buttons unchecked.
void Wire(const MenuButton& button, std::function<void()> action) {
    if (button.button) button.button->OnClick().AddListener(std::move(action));
}

// One button per coin pack on the popup's face; each starts its purchase.
void BuildCoinPacks(World& world, const OverlayView::Handles& popup, const MenuLook& look,
                    const MenuSceneDef& def) {
    if (!popup.face) return;
    // Positions are measured from the middle of the face's top edge, so y is negative and falls by
    // packStep for each pack. Nothing wraps or scrolls: a longer pack list needs a taller panel or
    // a smaller step.
    float y = -def.packTop;
    for (const CoinPack& pack : CoinPacks::All()) {
        MenuButtonDef made = def.packButton;
        made.label = std::to_string(pack.gutos);
        const MenuButton button = MenuWidgets::RaisedButton(
            *popup.face, look, made, MenuWidgets::At({0.5f, 1.0f}, Centre, {0.0f, y}, made.size));
        // Copied into a string that the listener owns, because the listener outlives this loop.
        const std::string id(pack.productId);
        World* where = &world;
        Wire(button, [where, id] { PurchaseService::Of(*where).Buy(id); });
        y -= def.packStep;
    }
}

} // namespace

// Default member initializers have already run here, so the shared button style, colors and pairX
// can be read. They are copied into each overlay: changing a color on a finished def does not
// reach its buttons.
MenuSceneDef::MenuSceneDef() {
    auto button = [this](const char* name, const char* label, bool confirm) {
        MenuButtonDef made = overlayButton;
        made.name = name;
        made.label = label;
        made.faceColor = confirm ? confirmFace : cancelFace;
        made.lipColor = confirm ? confirmLip : cancelLip;
        return made;
    };
    // Offsets of -pairX and pairX put the cancelling button left of the middle and the confirming
    // one right of it.
    internet = {.name = "Internet Prompt",
                .title = "NO INTERNET",
                .message = "Connect to the internet to find players for a round.",
                .panelSize = {860.0f, 500.0f},
                .buttons = {{button("Cancel", "CANCEL", false), -pairX},
                            {button("Continue", "OK", true), pairX}}};
    // The order of the buttons is a contract: BuildMenuScene takes index 0 as the cancelling
    // button and index 1 as the sending one, and wires neither unless there are exactly two.
    feedback = {.name = "Feedback Form",
                .title = "FEEDBACK",
                .panelSize = {900.0f, 640.0f},
                .buttons = {{button("Cancel", "CLOSE", false), -pairX},
                            {button("Submit", "SEND", true), pairX}}};
    // Index 1 must stay the rating button, because BuildMenuScene submits the stars from that
    // position.
    review = {.name = "Rating Prompt",
              .title = "ENJOYING POMBEL?",
              .panelSize = {860.0f, 290.0f},
              .titleTop = 24.0f,
              .buttons = {{button("Cancel", "LATER", false), -pairX},
                          {button("Submit", "RATE", true), pairX}}};
    // There is no cancel button; the panel is hidden through the naming component's onNamed
    // callback, not by the button itself.
    nameEntry = {.name = "Name Panel",
                 .title = "NAME YOUR FIGHTER",
                 .panelSize = {920.0f, 420.0f},
                 .buttons = {{button("Ok", "OK", true), 0.0f}}};
    // These two start from popupButton instead of overlayButton, so the lambda above does not
    // serve them.
    MenuButtonDef equip = popupButton;
    equip.name = "Equip";
    equip.label = "EQUIP";
    equip.faceColor = equipFace;
    equip.lipColor = equipLip;
    MenuButtonDef ok = popupButton;
    ok.name = "Ok";
    ok.label = "OK";
    ok.faceColor = confirmFace;
    ok.lipColor = confirmLip;
    // Placed by the popup for each reward (UnlockPopupMotion).
    unlockPopup = {.name = "Unlock Popup",
                   .title = "NEW REWARD",
                   .panelSize = {760.0f, 560.0f}, // the buttons come out just under it
                   .buttons = {{ok, 0.0f}, {equip, 0.0f}}};
    coinPacks = {.name = "Coin Packs",
                 .title = "COIN PACKS",
                 .panelSize = {860.0f, 900.0f},
                 .buttons = {{button("Close", "CLOSE", false), 0.0f}}};
}

// Built on the first call and shared from then on, so the references handed out stay valid for the
// rest of the run.
const MenuSceneDef& MenuScene() {
    static const MenuSceneDef def;
    return def;
}

// Describes one chooser panel per entry of ArenaNames, in that order. Pictures are offered under
// their names along the way, and since this runs as an argument of LevelsView::Build, they are
// known before any panel is built.
std::vector<LevelPanelDef> MenuArenas(World& world,
                                      const AchievementManager::Records& achievements) {
    for (const auto& achievement : achievements)
        AchievementPicture::Offer(*achievement);
    std::vector<LevelPanelDef> arenas;
    for (const char* arena : ArenaNames) {
        // An arena whose data cannot be loaded still gets a panel, drawn with the default colors
        // of ArenaDef.
        const ArenaDef def = ArenaLoader::Load(world, arena).value_or(ArenaDef{});
        // The same key goes to the picture's offer and to the panel, so the two must match: an
        // arena "Desert" gives "menu/arena/Desert".
        const std::string picture = "menu/arena/" + std::string(arena);
        ArenaPicture::Offer(picture, {.skyTop = def.air.skyTop,
                                      .skyHorizon = def.air.skyHorizon,
                                      .hills = def.ground.accent,
                                      .ground = def.ground.top});
        // Stays null for an arena with no entry in arenaAchievements, and also when the named
        // achievement is not found; the panel then carries no lock.
        std::shared_ptr<const Achievement> unlock;
        const auto& locks = MenuScene().arenaAchievements;
        if (const auto it = locks.find(arena); it != locks.end()) {
            unlock = AchievementManager::Find(achievements, it->second);
            if (!unlock)
                Log::Error("Arena {} is opened by the achievement \"{}\", which does not exist; "
                           "it is open",
                           arena, it->second);
        }
        // Two scene names travel with the panel: levelName is the backdrop shown behind the menu,
        // playLevelName the arena a round is played in.
        arenas.push_back({.title = arena,
                          .levelName = BackdropSceneName(arena),
                          .playLevelName = arena,
                          .picture = picture,
                          .fog = true,
                          .fogColor = def.air.fogColor,
                          .achievement = unlock});
    }
    return arenas;
}

void BuildMenuScene(Scene& scene) {
    World& world = scene.GetWorld();
    World::BuildScope build(world);
    const MenuSceneDef& def = MenuScene();
    // The shared game objects come before any part of the menu is made.
    BuildGameStateObjects(scene);
    MenuIcons::Register();
    const MenuLook look = MenuLook::Make(world, def.look);

    SceneObject& root = scene.CreateObject("Menu Canvas");
    root.AddComponent<Canvas>();
    RectTransform& canvas = root.AddComponent<RectTransform>();
    canvas.Stretch();

    // In drawing order: the main menu, the full screens, the currencies over
    // them, the loading screen, the overlays, the fade from black.
    MainMenuView::Handles main = MainMenuView::Build(canvas, look, def.mainMenu);
    // The label component goes on the name text's own object; NameSelection is later given the
    // same text.
    if (main.nameTMP) main.nameTMP->Object().AddComponent<PlayerNameLabel>();
    FullScreenView::Handles levels = FullScreenView::Build(canvas, look, def.levels);
    // Read once: the chooser's locks and the manager share the records.
    const AchievementManager::Records records = AchievementManager::Load(
        Config(world).paths.ResourceDir(), AchievementManager::DefaultFolder);
    const std::vector<Ref<LevelPanel>> panels =
        LevelsView::Build(*levels.content, look, def.levelPanels, MenuArenas(world, records));
    const Ref<AchievementPanel> nextAchievement =
        LevelsView::BuildAchievementPanel(*levels.content, look, def.levelPanels);
    BattlePassView::Handles battlePass = BattlePassView::Build(canvas, look, def.battlePass);
    if (battlePass.battlePass)
        battlePass.battlePass->seasonEnd =
            Config(world).settings.GetString(BattlePassSeasonEndSetting);
    WardrobeView::Handles wardrobe = WardrobeView::Build(canvas, look, def.wardrobe);
    // The reference is empty if the model's template failed, and the wardrobe screen is built all
    // the same.
    if (wardrobe.skinManager)
        wardrobe.skinManager->equipment = BuildMenuDisplayModel(scene, def.displayModel);
    ShopView::Handles shop = ShopView::Build(canvas, look, def.shop);
    FullScreenView::Handles settings = FullScreenView::Build(canvas, look, def.settings);
    SettingsScreen& settingsScreen =
        SettingsScreen::Build(*settings.content, look, def.settingsContent);
    MainMenuView::Counters counters = MainMenuView::BuildCounters(canvas, look, def.currencies);
    LoadingView::Handles loading = LoadingView::Build(canvas, look, def.loading);
    OverlayView::Handles internet = OverlayView::Build(canvas, look, def.internet);
    OverlayView::Handles feedback = OverlayView::Build(canvas, look, def.feedback);
    // Stays null when the overlay has no face to put fields on. The reference made from it further
    // down is then empty, and the listeners that check it do nothing.
    FeedbackPanel* form = nullptr;
    if (feedback.face) {
        const OutreachView::Form fields =
            OutreachView::BuildFeedbackForm(*feedback.face, look, def.outreach);
        form = &feedback.widgets.canvasGameobject->AddComponent<FeedbackPanel>();
        form->email = fields.email.input;
        form->message = fields.message.input;
        form->canvasGroup = feedback.widgets.canvasGroup;
        form->statusTMP = fields.status;
        // The links run from toggle to form, so they can be set only once the form component
        // exists.
        for (const Ref<FeedbackToggle>& toggle : fields.toggles) {
            if (toggle) toggle->feedbackPanel = Ref<FeedbackPanel>(form);
        }
    }
    OverlayView::Handles review = OverlayView::Build(canvas, look, def.review);
    // Added even when the overlay has no face; the stars are then an empty list and the loop below
    // does nothing.
    ReviewPanel& rating = review.widgets.canvasGameobject->AddComponent<ReviewPanel>();
    if (review.face) rating.stars = OutreachView::BuildStars(*review.face, def.outreach);
    for (const Ref<Star>& star : rating.stars) {
        if (star) star->reviewPanel = Ref<ReviewPanel>(&rating);
    }
    OverlayView::Handles names = OverlayView::Build(canvas, look, def.nameEntry);
    NameSelection& naming = names.widgets.canvasGameobject->AddComponent<NameSelection>();
    naming.canvasGameobject = names.widgets.canvasGameobject;
    naming.nameSelectionCanvasGroup = names.widgets.canvasGroup;
    naming.nameLabel = main.nameTMP;
    if (names.face)
        naming.nameInput = OutreachView::BuildNameField(*names.face, look, def.outreach).input;
    UnlockPopupView::Handles unlock =
        UnlockPopupView::Build(canvas, look, def.unlockPopup, def.unlockContent);
    OverlayView::Handles coins = OverlayView::Build(canvas, look, def.coinPacks);
    BuildCoinPacks(world, coins, look, def);
    // Made with the menu, not at the first purchase: a pack paid for when the
    // game was killed before its grant is granted at this start.
    PurchaseService::Of(world);
    // The last child added to the canvas, so it covers all the screens, and it starts fully
    // opaque.
    RectTransform& fade = MenuWidgets::Fill(canvas, "Fade");
    Image& black = MenuWidgets::Plain(fade, {0.0f, 0.0f, 0.0f, 1.0f});

    // Made after every screen, so that what the screens hold (the arenas'
    // panels, the settings) wakes with the scene before the menu puts the
    // screens away; the chooser comes last and finds the menu awake.
    UIManager& ui = root.AddComponent<UIManager>();
    ui.menu = main.widgets;
    // Must follow the assignment above, which would overwrite the image with the one from the main
    // menu's handles.
    ui.menu.blackImage = black;
    ui.levels = levels.widgets;
    ui.battlePass = battlePass.widgets;
    ui.battlePassContentRectTransform = battlePass.content;
    ui.wardrobe = wardrobe.widgets;
    ui.shop = shop.widgets;
    ui.shopShell = shop.shell;
    ui.settings = settings.widgets;
    ui.gutosTMP = counters.gutosTMP;
    ui.crownsTMP = counters.crownsTMP;
    ui.loading = loading.widgets;
    ui.internet = internet.widgets;
    ui.feedback = feedback.widgets;
    ui.review = review.widgets;
    ui.nameSelection = names.widgets;
    // Holds a checked reference, so a name confirmed after the menu is gone has no effect.
    naming.onNamed = [menu = Ref<UIManager>(&ui)] {
        if (menu) menu->HideNameSelection();
    };
    ui.unlockPopup = unlock.overlay.widgets;
    ui.unlockContent = unlock.content;
    ui.iapPopup = coins.widgets;
    const Ref<UIManager> menu(&ui);
    // Made before the menu, which it queues uncollected rewards with.
    if (battlePass.battlePass) battlePass.battlePass->uiManager = menu;

    LevelManager& chooser = scene.CreateObject("Level Manager").AddComponent<LevelManager>();
    chooser.uiManager = menu;
    chooser.levelPanels = panels;
    const Ref<LevelManager> arenas(&chooser);
    for (const Ref<LevelPanel>& panel : panels) {
        // A panel without a button cannot be chosen and gets no listener.
        if (!panel || !panel->levelButton) continue;
        // Both names are copied when the button is wired, so changing them on the panel later does
        // not alter what a press loads.
        const std::string levelName = panel->levelName;
        const std::string playLevelName = panel->playLevelName;
        panel->levelButton->OnClick().AddListener([arenas, levelName, playLevelName] {
            if (!arenas) return;
            arenas->LoadLevel(levelName);
            arenas->SetPlayLevelName(playLevelName);
        });
    }

    AchievementManager& achievements =
        scene.CreateObject("Achievement Manager").AddComponent<AchievementManager>();
    achievements.nextAchievementPanel = nextAchievement;
    // The same records the panels' locks came from, so a lock and the manager look at one
    // Achievement object, not at two copies.
    achievements.allAchievements = records;
    const Ref<AchievementManager> achievementManager(&achievements);

    // What every button does.
    auto call = [menu](void (UIManager::*operation)()) {
        // Turns a UIManager method into a listener. The reference is tested at each press and not
        // when the button is wired, so a press after the menu is destroyed is ignored.
        return [menu, operation] {
            if (menu) (menu.Get()->*operation)();
        };
    };
    Wire(main.play, call(&UIManager::PressPlay));
    Wire(main.arena, call(&UIManager::ShowLevels));
    // A second listener on the arena button: besides showing the chooser, a press has the
    // achievement manager run its Setup.
    Wire(main.arena, [achievementManager] {
        if (achievementManager) achievementManager->Setup();
    });
    Wire(main.wardrobe, call(&UIManager::ShowWardrobe));
    Wire(main.battlePass, call(&UIManager::ShowBattlePass));
    Wire(main.shop, call(&UIManager::ShowShop));
    Wire(main.settings, call(&UIManager::ShowSettings));
    Wire(levels.back, call(&UIManager::HideLevels));
    Wire(battlePass.back, call(&UIManager::HideBattlePass));
    Wire(wardrobe.back, call(&UIManager::HideWardrobe));
    Wire(shop.back, call(&UIManager::HideShop));
    Wire(settings.back, call(&UIManager::HideSettings));
    if (settingsScreen.feedbackButton)
        settingsScreen.feedbackButton->OnClick().AddListener(call(&UIManager::ShowFeedback));
    Wire(loading.cancel, call(&UIManager::CancelPlay));
    // Both choices just close the prompt; neither tries to connect or starts a round.
    for (const MenuButton& button : internet.buttons)
        Wire(button, call(&UIManager::HideInternetPrompt));
    const Ref<FeedbackPanel> formRef(form);
    // Also a second listener on its button, clearing the status text that an earlier message may
    // have left in the form.
    if (settingsScreen.feedbackButton)
        settingsScreen.feedbackButton->OnClick().AddListener([formRef] {
            if (formRef) formRef->SetStatus("");
        });
    // The form stays open after sending, to say what became of it.
    if (feedback.buttons.size() == 2) {
        // Cancelling takes two listeners, one for the form's own state and one that hides the
        // overlay.
        Wire(feedback.buttons[0], [formRef] {
            if (formRef) formRef->Cancel();
        });
        Wire(feedback.buttons[0], call(&UIManager::HideFeedback));
        Wire(feedback.buttons[1], [formRef] {
            if (formRef) formRef->Send();
        });
    }
    const Ref<ReviewPanel> ratingRef(&rating);
    // Just the rating button submits, while the loop below makes both buttons hide the prompt, so
    // a submit closes it too.
    if (review.buttons.size() == 2)
        Wire(review.buttons[1], [ratingRef] {
            if (ratingRef) ratingRef->Submit();
        });
    for (const MenuButton& button : review.buttons)
        Wire(button, call(&UIManager::HideReview));
    const Ref<NameSelection> namingRef(&naming);
    // SetName is all the button calls. Closing the panel is left to onNamed, which was set to hide
    // it.
    for (const MenuButton& button : names.buttons)
        Wire(button, [namingRef] {
            if (namingRef) namingRef->SetName();
        });
    Wire(unlock.ok, call(&UIManager::HideBattlePassUnlock));
    Wire(unlock.equip, call(&UIManager::OnEquipClick));
    Wire(shop.ok, call(&UIManager::HideShopInternet));
    for (const MenuButton& button : coins.buttons)
        Wire(button, call(&UIManager::HideIAPPopup));
}

// The plain menu and the menu after a round are the same scene under two names, so a change to
// BuildMenuScene reaches both.
void RegisterMenuScene(SceneManager& scenes) {
    scenes.Register(MenuSceneName, BuildMenuScene);
    scenes.Register(MenuSceneAfterRoundName, BuildMenuScene);
    // The menu opening one of its screens by itself, for screenshots.
    auto opening = [](void (UIManager::*show)()) {
        // The method pointer is captured by value in both lambdas, because they run long after
        // this function has returned.
        return [show](Scene& scene) {
            BuildMenuScene(scene);
            // The scope inside BuildMenuScene ended when it returned, so the extra object needs
            // one of its own.
            World::BuildScope build(scene.GetWorld());
            scene.CreateObject("Open Screen").AddComponent<OpenScreenWhenReady>().open =
                [show](UIManager& ui) { (ui.*show)(); };
        };
    };
    scenes.Register(MenuWardrobeSceneName, opening(&UIManager::ShowWardrobe));
    scenes.Register(MenuBattlePassSceneName, opening(&UIManager::ShowBattlePass));
    scenes.Register(MenuShopSceneName, opening(&UIManager::ShowShop));
    scenes.Register(MenuArenasSceneName, opening(&UIManager::ShowLevels));
    scenes.Register(MenuFeedbackSceneName, opening(&UIManager::ShowFeedback));
}

} // namespace pombel
